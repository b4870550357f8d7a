#pragma once

#include "datastore/system/SettingsHooks.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Stands in for the platform's settings lock and event log and writes down
// every call in order: "lock", "unlock", "event 1035", "int 1010=5",
// "float 1643=2.5", "text 1017 'name'", "error 43". An event logged while the
// lock is held is marked " locked"; the probe, when set, adds the value it
// reads at that moment (" @0"), which shows whether the store came before.
// The context values and inspection number of every event are kept apart.
class RecordingSettingsHooks {
public:
    struct Context {
        int32_t ctxA;
        int32_t ctxB;
        int32_t inspection;
    };

    RecordingSettingsHooks() {
        active() = this;
        SettingsHooks hooks;
        hooks.lockSettings = [] { return active()->lock(); };
        hooks.unlockSettings = [] { active()->unlock(); };
        hooks.logSystemEvent = [](int32_t e, int32_t a, int32_t b, int32_t i) {
            active()->record("event " + std::to_string(e), {a, b, i});
        };
        hooks.logSystemEventInt = [](int32_t e, int32_t a, int32_t b, int32_t i, int32_t v) {
            active()->record("int " + std::to_string(e) + "=" + std::to_string(v), {a, b, i});
        };
        hooks.logSystemEventFloat = [](int32_t e, int32_t a, int32_t b, int32_t i, float v) {
            char value[32];
            std::snprintf(value, sizeof value, "%g", static_cast<double>(v));
            active()->record("float " + std::to_string(e) + "=" + value, {a, b, i});
        };
        hooks.logSystemEventText = [](int32_t e, int32_t a, int32_t b, int32_t i,
                                      const char16_t* t) {
            active()->record("text " + std::to_string(e) + " '" + narrow(t) + "'", {a, b, i});
        };
        hooks.reportApiError = [](int32_t error) {
            active()->calls.push_back("error " + std::to_string(error));
        };
        SetSettingsHooks(hooks);
    }
    ~RecordingSettingsHooks() {
        SetSettingsHooks(SettingsHooks());
        active() = nullptr;
    }
    RecordingSettingsHooks(const RecordingSettingsHooks&) = delete;
    RecordingSettingsHooks& operator=(const RecordingSettingsHooks&) = delete;

    // The calls so far, then forgets them.
    std::vector<std::string> take() {
        std::vector<std::string> taken;
        taken.swap(calls);
        contexts.clear();
        return taken;
    }

    // Non-zero: the lock refuses with this answer.
    int32_t lockAnswer = 0;
    std::function<int64_t()> probe;
    std::vector<std::string> calls;
    std::vector<Context> contexts;
    int32_t held = 0;

private:
    static RecordingSettingsHooks*& active() {
        static RecordingSettingsHooks* hooks = nullptr;
        return hooks;
    }

    static std::string narrow(const char16_t* text) {
        std::string s;
        for (; text != nullptr && *text != u'\0'; ++text)
            s += *text < 0x80 ? static_cast<char>(*text) : '?';
        return s;
    }

    int32_t lock() {
        calls.push_back(lockAnswer == 0 ? "lock" : "lock refused");
        if (lockAnswer == 0)
            ++held;
        return lockAnswer;
    }

    void unlock() {
        calls.push_back(held > 0 ? "unlock" : "unlock without lock");
        --held;
    }

    void record(std::string call, Context context) {
        if (held > 0)
            call += " locked";
        if (probe)
            call += " @" + std::to_string(probe());
        calls.push_back(call);
        contexts.push_back(context);
    }
};
