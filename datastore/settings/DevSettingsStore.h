#pragma once

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/SettingsHooks.h"
#include "datastore/system/SystemData.h"

#include <cstddef>
#include <cstdint>

// What the device-settings access functions share: the live record, the
// store under the lock, the refusal, the events and their texts. The
// functions are split by concern: DevSettingsAccess.cpp (display, language,
// inspections and logging, the sensor name, the whole record),
// DevSettingsTriggerAccess.cpp (trigger and strobes), DevSettingsIoAccess.cpp
// (input and outputs), DevSettingsChannelAccess.cpp (serial port,
// delimiters, channels, Ethernet addresses) and DevSettingsCommsAccess.cpp
// (industrial Ethernet, the custom map, data export, PROFINET).
namespace devsettings {

inline DeviceSettings& live() {
    return GetDeviceSettings();
}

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

// Events of a setting whose values are numbered 0, 1, 2, ...; -1 logs nothing.
template <size_t N> int32_t eventOfValue(const int32_t (&events)[N], int32_t value) {
    return value >= 0 && static_cast<size_t>(value) < N ? events[value] : -1;
}

// A setting of a few values, each logged with its own event.
struct ValueEvent {
    int32_t value;
    int32_t event;
};

template <size_t N> int32_t eventOf(const ValueEvent (&table)[N], int32_t value) {
    for (const ValueEvent& row : table)
        if (row.value == value)
            return row.event;
    return -1;
}

// The range of the trigger period and of an output's width.
constexpr int32_t kMinPeriodMs = 10;
constexpr int32_t kMaxPeriodMs = 10000;

void logEvent(int32_t event, int32_t ctxA, int32_t ctxB);
void logInt(int32_t event, int32_t ctxA, int32_t ctxB, int32_t value);
void logText(int32_t event, int32_t ctxA, int32_t ctxB, const char16_t* text);
// An 8-bit text widened for the log.
void logAscii(int32_t event, int32_t ctxA, int32_t ctxB, const char* text);
// The current language's text of sid (SID 1251 "On", SID 1249 "Off" ...).
void logSid(int32_t event, int32_t ctxA, int32_t ctxB, uint16_t sid);
void logOnOff(int32_t event, int32_t ctxA, int32_t ctxB, uint8_t flag);

} // namespace devsettings
