/*
 * Reads, changes and logs settings in the device-settings record that live() gives access to. A
 * typical getter tests the stored value and lets handBack return it or a fallback; a typical
 * setter refuses a bad value, stores a good one and logs an event. The startup inspection, the
 * display response setter, the sensor name and the whole-record copies do their work in callbacks
 * run by storeLocked or underLock. The log helpers at the top give their entries the same
 * kDeviceSettingsEvent tag.
 */
#include "datastore/settings/DevSettingsAccess.h"

#include "datastore/inspections/InspectionList.h"
#include "datastore/settings/DevSettingsStore.h"
#include "datastore/system/PlatformBasics.h"
#include "datastore/texts/SidTexts.h"
#include "inspection/DeviceModel.h"
#include "inspection/Inspection.h"
#include "inspection/ProductDefaults.h"

#include <cstring>

// The events the device-settings access functions log, and the settings of
// the display, the language, the inspections and their logging, the sensor
// name and the whole record. The other groups have files of their own
// (DevSettingsStore.h lists them).

using namespace devsettings;

namespace devsettings {

void logEvent(int32_t event, int32_t ctxA, int32_t ctxB) {
    LogSystemEvent(event, ctxA, ctxB, kDeviceSettingsEvent);
}

void logInt(int32_t event, int32_t ctxA, int32_t ctxB, int32_t value) {
    LogSystemEventInt(event, ctxA, ctxB, kDeviceSettingsEvent, value);
}

void logText(int32_t event, int32_t ctxA, int32_t ctxB, const char16_t* text) {
    LogSystemEventText(event, ctxA, ctxB, kDeviceSettingsEvent, text);
}

void logAscii(int32_t event, int32_t ctxA, int32_t ctxB, const char* text) {
    // Room for kTokenBytes characters and the terminator.
    char16_t wide[kTokenBytes + 1];
    AsciiToWide(text, wide, kTokenBytes + 1);
    logText(event, ctxA, ctxB, wide);
}

void logSid(int32_t event, int32_t ctxA, int32_t ctxB, uint16_t sid) {
    const char16_t* text = LookupSidText(sid);
    // An id without a text is logged as an empty string, so the entry is still written and no null
    // pointer is passed on.
    logText(event, ctxA, ctxB, text != nullptr ? text : u"");
}

// Any nonzero flag counts as on, not just 1.
void logOnOff(int32_t event, int32_t ctxA, int32_t ctxB, uint8_t flag) {
    constexpr uint16_t kOnSid = 1251;
    constexpr uint16_t kOffSid = 1249;
    logSid(event, ctxA, ctxB, flag != 0 ? kOnSid : kOffSid);
}

} // namespace devsettings

namespace {

constexpr int32_t kMaxFailHoldTime = 3600;
constexpr int32_t kHoldReady = -1;
constexpr int32_t kDoNotHoldReady = 1;

} // namespace

// Scalar settings.

int32_t DevSettingsGetInspLogMode(int32_t& value) {
    // Read once into a local, so the value tested is also the value handed back.
    const int32_t stored = live().InspLogMode;
    // The fallback is the top mode: a stored 4 is out of range and is replaced by 3, not by 0.
    return handBack(stored, inRange(stored, 0, 3), 3, kDevSettingsOk, 32, value);
}

int32_t DevSettingsSetInspLogMode(int32_t value, int32_t ctxA, int32_t ctxB) {
    // One event per mode in order, so 0 logs 1026 and 3 logs 1029. A new mode needs an entry here
    // and a wider range in both functions.
    constexpr int32_t kEvents[] = {1026, 1027, 1028, 1029};
    if (!inRange(value, 0, 3))
        return refuse(kDevSettingsBadArgument, 33);
    live().InspLogMode = value;
    logEvent(eventOfValue(kEvents, value), ctxA, ctxB);
    return kDevSettingsOk;
}

int32_t DevSettingsGetFailHoldTime(int32_t& value) {
    const int32_t stored = live().FailHoldTime;
    return handBack(stored, inRange(stored, 0, kMaxFailHoldTime), 0, kDevSettingsOk, 30, value);
}

int32_t DevSettingsSetFailHoldTime(int32_t value, int32_t ctxA, int32_t ctxB) {
    if (!inRange(value, 0, kMaxFailHoldTime))
        return refuse(kDevSettingsBadArgument, 31);
    live().FailHoldTime = value;
    logInt(1010, ctxA, ctxB, value);
    return kDevSettingsOk;
}

int32_t DevSettingsGetDisplayTimeout(int32_t& value) {
    constexpr int32_t kDefaultDisplayTimeout = 300;
    const int32_t stored = live().DisplayTimeout;
    // The limit is asked for at each call, so a stored timeout that was once accepted reads as 300
    // if the limit has since dropped below it.
    return handBack(stored, stored <= GetMaxDisplayTimeout(), kDefaultDisplayTimeout,
                    kDevSettingsOk, 34, value);
}

int32_t DevSettingsSetDisplayTimeout(int32_t value, int32_t ctxA, int32_t ctxB) {
    if (!inRange(value, 0, GetMaxDisplayTimeout()))
        return refuse(kDevSettingsBadArgument, 35);
    live().DisplayTimeout = value;
    logInt(1012, ctxA, ctxB, value);
    return kDevSettingsOk;
}

int32_t DevSettingsGetLanguageIndex(int32_t& value) {
    const int32_t stored = live().LanguageIndex;
    return handBack(stored, inRange(stored, 0, kLanguageCount - 1), 0, kDevSettingsOk, 36, value);
}

int32_t DevSettingsSetLanguageIndex(int32_t value, int32_t ctxA, int32_t ctxB) {
    // Russian, the last language, has no event of its own.
    constexpr int32_t kEvents[] = {1536, 1537, 1538, 1539, 1540, 1544, 1542, 1543, 1541, 1545};
    if (!inRange(value, 0, kLanguageCount - 1))
        return refuse(kDevSettingsBadArgument, 37);
    live().LanguageIndex = value;
    // The events do not follow the index: 5 logs 1544 and 8 logs 1541, so the table cannot be
    // replaced by adding the index to 1536.
    const int32_t event = eventOfValue(kEvents, value);
    // The table covers indexes 0 to 9. A language beyond them is stored all the same and the call
    // succeeds, just without a log entry.
    if (event >= 0)
        logInt(event, ctxA, ctxB, value);
    return kDevSettingsOk;
}

namespace {

// The name of the slot's stored inspection, read as InspGetNameBySlot reads
// it: empty, with error 2 reported, when the slot holds none.
void inspectionNameOfSlot(char16_t (&name)[kInspNameUnits], int32_t slot) {
    constexpr int32_t kNameError = 2;
    // Gives the caller a terminated string to log even when the slot has no inspection.
    name[0] = u'\0';
    const Inspection* inspection = GetInspectionList().FindBySlot(slot);
    int32_t capacity = kInspNameUnits;
    // The null test comes first and skips getName. Neither failure is returned: the error is
    // reported and the caller goes on to log the name.
    if (inspection == nullptr || inspection->getName(name, capacity) != kInspOk)
        ReportApiError(kNameError);
}

} // namespace

int32_t DevSettingsGetStartupInspection(int32_t& slot) {
    // slot is assigned inside the callback, so it keeps its former value if the callback is not
    // run.
    return storeLocked([&] { slot = live().StartupInspection; });
}

int32_t DevSettingsSetStartupInspection(int32_t slot, int32_t ctxA, int32_t ctxB) {
    // The slot is stored without asking whether it holds an inspection; an empty slot shows up
    // later as an empty name in the log.
    const int32_t lock = storeLocked([&] { live().StartupInspection = slot; });
    if (lock != kDevSettingsOk)
        return lock;
    // The name is looked up after storeLocked has returned, so the inspection list is not searched
    // from inside the callback.
    char16_t name[kInspNameUnits];
    inspectionNameOfSlot(name, slot);
    logText(1763, ctxA, ctxB, name);
    return kDevSettingsOk;
}

int32_t DevSettingsGetOptimizeDisplayResponse(int32_t& value) {
    const int32_t stored = live().OptimizeDisplayResponse;
    // Valid values start at 1, so a stored 0 is treated as bad and falls back on 1.
    return handBack(stored, inRange(stored, 1, 2), 1, kDevSettingsOk, 103, value);
}

int32_t DevSettingsSetOptimizeDisplayResponse(int32_t value, int32_t ctxA, int32_t ctxB) {
    return underLock([&]() -> int32_t {
        // The sensor falls back to the optimised response for a refused value.
        if (!inRange(value, 1, 2)) {
            // A refused call still changes the record: passing 3 stores 1, returns
            // kDevSettingsBadArgument and logs nothing.
            live().OptimizeDisplayResponse = 1;
            return refuse(kDevSettingsBadArgument, 104);
        }
        logEvent(value == 1 ? 1523 : 1524, ctxA, ctxB);
        live().OptimizeDisplayResponse = value;
        return kDevSettingsOk;
    });
}

int32_t DevSettingsGetExportTimeout(int32_t& value) {
    const int32_t stored = live().ExportTimeout;
    // Tests for the two values and not for a range, because 0 lies between -1 and 1 but is not
    // valid.
    return handBack(stored, stored == kHoldReady || stored == kDoNotHoldReady, kDoNotHoldReady,
                    kDevSettingsOk, 107, value);
}

int32_t DevSettingsSetExportTimeout(int32_t value, int32_t ctxA, int32_t ctxB) {
    constexpr uint16_t kHoldReadySid = 670;
    constexpr uint16_t kDoNotHoldReadySid = 667;
    if (value != kHoldReady && value != kDoNotHoldReady)
        return refuse(kDevSettingsBadArgument, 108);
    live().ExportTimeout = value;
    logSid(1789, ctxA, ctxB, value == kHoldReady ? kHoldReadySid : kDoNotHoldReadySid);
    return kDevSettingsOk;
}

// Sensor name.

namespace {

// Units before the terminator, counted up to limit + 1 so that a longer
// text shows as too long without being read to its end.
int32_t boundedLength(const char16_t* text, int32_t limit) {
    int32_t length = 0;
    // With limit 5, a text of nine units gives 6 after units 0 to 5 have been read. A result above
    // limit therefore means too long, not the true length.
    while (length <= limit && text[length] != u'\0')
        ++length;
    return length;
}

} // namespace

int32_t DevSettingsGetSensorName(char16_t* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity <= 0)
        return kDevSettingsBadArgument;
    // From here on a failing call leaves the caller an empty string, since the name is copied only
    // after both length tests have passed.
    buffer[0] = u'\0';
    return underLock([&]() -> int32_t {
        const char16_t* name = live().SensorName;
        const int32_t length = boundedLength(name, kSensorNameLength);
        // A stored name over the access length is refused with error number 1. A buffer too small
        // for a good name gives the same code below, but without an error number.
        if (length > kSensorNameAccessLength)
            return refuse(kDevSettingsTextTooLong, 1);
        // length leaves out the terminator: a name of 10 units needs a capacity of 11, and a
        // capacity of 10 is turned down.
        if (length >= capacity)
            return kDevSettingsTextTooLong;
        std::memcpy(buffer, name, sizeof(char16_t) * static_cast<size_t>(length + 1));
        return kDevSettingsOk;
    });
}

int32_t DevSettingsSetSensorName(const char16_t* name, int32_t ctxA, int32_t ctxB) {
    if (name == nullptr)
        return kDevSettingsBadArgument;
    // Tells the code after underLock that a new name was stored, so the logging happens outside
    // the callback and an unchanged name is not logged.
    bool changed = false;
    const int32_t result = underLock([&]() -> int32_t {
        // Counted one past what the record holds, so a longer text never
        // passes for the stored name.
        const int32_t length = boundedLength(name, kSensorNameLength);
        const char16_t* stored = live().SensorName;
        // Equal lengths are required before memcmp, so it does not read past the end of the
        // shorter text. The test precedes the length check: setting the name already stored
        // succeeds even if it exceeds kSensorNameAccessLength.
        if (boundedLength(stored, kSensorNameLength) == length &&
            std::memcmp(stored, name, sizeof(char16_t) * static_cast<size_t>(length)) == 0)
            return kDevSettingsOk;
        if (length > kSensorNameAccessLength)
            return refuse(kDevSettingsTextTooLong, 1);
        live().SetSensorName(name);
        changed = true;
        return kDevSettingsOk;
    });
    if (changed)
        logText(1017, ctxA, ctxB, name);
    return result;
}

int32_t DevSettingsSetSensorNameA(const char* name, int32_t ctxA, int32_t ctxB) {
    if (name == nullptr)
        return kDevSettingsBadArgument;
    // One unit more than a name may hold, so that a longer text is refused.
    char16_t wide[kSensorNameAccessLength + 2];
    AsciiToWide(name, wide, kSensorNameAccessLength + 2);
    return DevSettingsSetSensorName(wide, ctxA, ctxB);
}

// The whole record.

int32_t DevSettingsCopyOut(DeviceSettings& settings) {
    // One callback covers the whole copy, so the fields belong together as far as other users of
    // the same lock are concerned.
    return storeLocked([&] { settings.CopyFrom(live()); });
}

int32_t DevSettingsCopyIn(const DeviceSettings& settings) {
    // Copies the fields as they are and logs no event. Getters such as DevSettingsGetFailHoldTime
    // test the stored value again when it is read.
    return storeLocked([&] { live().CopyFrom(settings); });
}

void DevSettingsNoOp() {}

// Validators.

bool DevSettingsIsValidBinary(int32_t value) {
    return value == 0 || value == 1;
}
