#pragma once

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/SettingsHooks.h"
#include "datastore/system/SystemData.h"

#include <cstdint>

// What the device-settings access functions share: the live record, the
// store under the lock, the refusal and the event texts.
namespace devsettings {

inline DeviceSettings& live() {
    return GetDeviceSettings();
}

// Runs work under the settings lock and answers its result; the lock's
// refusal is the result instead.
using settingshooks::underLock;

template <class Store> int32_t storeLocked(Store store) {
    return underLock([&]() -> int32_t {
        store();
        return kDevSettingsOk;
    });
}

using settingshooks::refuse;

// A getter's answer: the stored value when valid, else the default with the
// row's error report and result.
inline int32_t handBack(int32_t stored, bool valid, int32_t fallback, int32_t result, int32_t error,
                        int32_t& value) {
    if (valid) {
        value = stored;
        return kDevSettingsOk;
    }
    value = fallback;
    return refuse(result, error);
}

inline bool inRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

void logEvent(int32_t event, int32_t ctxA, int32_t ctxB);
void logInt(int32_t event, int32_t ctxA, int32_t ctxB, int32_t value);
void logText(int32_t event, int32_t ctxA, int32_t ctxB, const char16_t* text);
// An 8-bit text widened for the log.
void logAscii(int32_t event, int32_t ctxA, int32_t ctxB, const char* text);
// The current language's text of sid (SID 1251 "On", SID 1249 "Off" ...).
void logSid(int32_t event, int32_t ctxA, int32_t ctxB, uint16_t sid);
void logOnOff(int32_t event, int32_t ctxA, int32_t ctxB, uint8_t flag);

} // namespace devsettings
