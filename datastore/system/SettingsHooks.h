#pragma once

#include <cstdint>

// Settings lock and event log. Every access function calls these; a platform
// (or a test) installs its own, a null member keeps the emulator's answer:
// the lock always held, the log and the error report empty. They stand below
// the rest of the data store and include nothing of it.
constexpr int32_t kSettingsLockHeld = 0;
constexpr int32_t kDeviceSettingsEvent = -1; // inspection number of a device-settings event

struct SettingsHooks {
    int32_t (*lockSettings)() = nullptr;
    void (*unlockSettings)() = nullptr;
    void (*logSystemEvent)(int32_t event, int32_t ctxA, int32_t ctxB, int32_t inspection) = nullptr;
    void (*logSystemEventInt)(int32_t event, int32_t ctxA, int32_t ctxB, int32_t inspection,
                              int32_t value) = nullptr;
    void (*logSystemEventFloat)(int32_t event, int32_t ctxA, int32_t ctxB, int32_t inspection,
                                float value) = nullptr;
    // The text is only read during the call.
    void (*logSystemEventText)(int32_t event, int32_t ctxA, int32_t ctxB, int32_t inspection,
                               const char16_t* text) = nullptr;
    void (*reportApiError)(int32_t error) = nullptr;
};
void SetSettingsHooks(const SettingsHooks& hooks);

// 0 when the lock is held; any other answer is the caller's result, with
// nothing stored.
int32_t LockSettings();
// Once for every LockSettings that answered 0.
void UnlockSettings();
void LogSystemEvent(int32_t event, int32_t ctxA, int32_t ctxB, int32_t inspection);
void LogSystemEventInt(int32_t event, int32_t ctxA, int32_t ctxB, int32_t inspection,
                       int32_t value);
void LogSystemEventFloat(int32_t event, int32_t ctxA, int32_t ctxB, int32_t inspection,
                         float value);
void LogSystemEventText(int32_t event, int32_t ctxA, int32_t ctxB, int32_t inspection,
                        const char16_t* text);
// The failed check, 1 to 161.
void ReportApiError(int32_t error);

// The two notifications of the fieldbus screens, carried by the event log.
inline void OnConfigurationChanged(int32_t event, int32_t ctxA, int32_t ctxB, int32_t inspection,
                                   const char16_t* text) {
    LogSystemEventText(event, ctxA, ctxB, inspection, text);
}
inline void OnParameterChanged(int32_t event, int32_t ctxA, int32_t ctxB, int32_t inspection,
                               int32_t value) {
    LogSystemEventInt(event, ctxA, ctxB, inspection, value);
}

// What the stores of the settings and of the inspections share.
namespace settingshooks {

// Runs work under the settings lock and answers its result; the lock's
// refusal is the result instead.
template <class Work> int32_t underLock(Work work) {
    const int32_t lock = LockSettings();
    if (lock != kSettingsLockHeld)
        return lock;
    const int32_t result = work();
    UnlockSettings();
    return result;
}

// A refusal: the error reported, the result answered.
inline int32_t refuse(int32_t result, int32_t error) {
    ReportApiError(error);
    return result;
}

} // namespace settingshooks
