#include "datastore/settings/DevSettingsAccess.h"

#include "datastore/inspections/InspectionList.h"
#include "datastore/settings/DevSettingsStore.h"
#include "datastore/system/PlatformBasics.h"
#include "datastore/texts/SidTexts.h"
#include "inspection/DeviceModel.h"
#include "inspection/Inspection.h"
#include "inspection/ProductDefaults.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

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
    char16_t wide[kTokenBytes + 1];
    AsciiToWide(text, wide, kTokenBytes + 1);
    logText(event, ctxA, ctxB, wide);
}

void logSid(int32_t event, int32_t ctxA, int32_t ctxB, uint16_t sid) {
    const char16_t* text = LookupSidText(sid);
    logText(event, ctxA, ctxB, text != nullptr ? text : u"");
}

void logOnOff(int32_t event, int32_t ctxA, int32_t ctxB, uint8_t flag) {
    constexpr uint16_t kOnSid = 1251;
    constexpr uint16_t kOffSid = 1249;
    logSid(event, ctxA, ctxB, flag != 0 ? kOnSid : kOffSid);
}

} // namespace devsettings

namespace {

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

constexpr ValueEvent kTriggerModeEvents[] = {{0, 1014},  {1, 1015},  {2, 1016},   {16, 1640},
                                             {32, 1641}, {48, 1642}, {256, 1040}, {512, 1042}};
constexpr int32_t kAllowedTriggerModes = 5;
constexpr int32_t kMarqTriggerModes[kAllowedTriggerModes] = {16, 32, 48, 256, 512};
constexpr int32_t kOtherTriggerModes[kAllowedTriggerModes] = {0, 1, 2, 256, 512};

constexpr int32_t kMinPeriodMs = 10; // trigger period and output width
constexpr int32_t kMaxPeriodMs = 10000;
constexpr int32_t kMaxFailHoldTime = 3600;
constexpr int32_t kMaxSameCodeTimeoutMs = 3600000;
constexpr int32_t kHoldReady = -1;
constexpr int32_t kDoNotHoldReady = 1;

} // namespace

// Scalar settings.

int32_t DevSettingsGetInputPolarity(int32_t& value) {
    const int32_t stored = live().InputPolarity;
    return handBack(stored, DevSettingsIsValidBinary(stored), 0, kDevSettingsOk, 42, value);
}

int32_t DevSettingsSetInputPolarity(int32_t value, int32_t ctxA, int32_t ctxB) {
    return underLock([&]() -> int32_t {
        // The sensor stores the inactive polarity in place of a refused value.
        if (!DevSettingsIsValidBinary(value)) {
            live().InputPolarity = 0;
            return refuse(kDevSettingsBadArgument, 43);
        }
        logEvent(value == 0 ? 1035 : 1036, ctxA, ctxB);
        live().InputPolarity = value;
        return kDevSettingsOk;
    });
}

int32_t DevSettingsGetActivePullup(int32_t& value) {
    const int32_t stored = live().ActivePullup;
    return handBack(stored, DevSettingsIsValidBinary(stored), 1, kDevSettingsOk, 44, value);
}

int32_t DevSettingsSetActivePullup(int32_t value, int32_t ctxA, int32_t ctxB) {
    return underLock([&]() -> int32_t {
        if (!DevSettingsIsValidBinary(value))
            return refuse(kDevSettingsBadArgument, 45);
        live().ActivePullup = value;
        logEvent(value == 0 ? 1033 : 1032, ctxA, ctxB);
        return kDevSettingsOk;
    });
}

int32_t DevSettingsGetOutputNpnPnp(int32_t& value) {
    const int32_t stored = live().OutputNPNPNP;
    return handBack(stored, DevSettingsIsValidBinary(stored), 0, kDevSettingsOk, 46, value);
}

int32_t DevSettingsSetOutputNpnPnp(int32_t value, int32_t ctxA, int32_t ctxB) {
    if (!DevSettingsIsValidBinary(value))
        return refuse(kDevSettingsBadArgument, 47);
    live().OutputNPNPNP = value;
    logEvent(value == 0 ? 1638 : 1637, ctxA, ctxB);
    return kDevSettingsOk;
}

int32_t DevSettingsGetInspLogMode(int32_t& value) {
    const int32_t stored = live().InspLogMode;
    return handBack(stored, inRange(stored, 0, 3), 3, kDevSettingsOk, 32, value);
}

int32_t DevSettingsSetInspLogMode(int32_t value, int32_t ctxA, int32_t ctxB) {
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
    const int32_t event = eventOfValue(kEvents, value);
    if (event >= 0)
        logInt(event, ctxA, ctxB, value);
    return kDevSettingsOk;
}

namespace {

// The name of the slot's stored inspection, read as InspGetNameBySlot reads
// it: empty, with error 2 reported, when the slot holds none.
void inspectionNameOfSlot(char16_t (&name)[kInspNameUnits], int32_t slot) {
    constexpr int32_t kNameError = 2;
    name[0] = u'\0';
    const Inspection* inspection = GetInspectionList().FindBySlot(slot);
    int32_t capacity = kInspNameUnits;
    if (inspection == nullptr || inspection->getName(name, capacity) != kInspOk)
        ReportApiError(kNameError);
}

} // namespace

int32_t DevSettingsGetStartupInspection(int32_t& slot) {
    return storeLocked([&] { slot = live().StartupInspection; });
}

int32_t DevSettingsSetStartupInspection(int32_t slot, int32_t ctxA, int32_t ctxB) {
    const int32_t lock = storeLocked([&] { live().StartupInspection = slot; });
    if (lock != kDevSettingsOk)
        return lock;
    char16_t name[kInspNameUnits];
    inspectionNameOfSlot(name, slot);
    logText(1763, ctxA, ctxB, name);
    return kDevSettingsOk;
}

int32_t DevSettingsGetOptimizeDisplayResponse(int32_t& value) {
    const int32_t stored = live().OptimizeDisplayResponse;
    return handBack(stored, inRange(stored, 1, 2), 1, kDevSettingsOk, 103, value);
}

int32_t DevSettingsSetOptimizeDisplayResponse(int32_t value, int32_t ctxA, int32_t ctxB) {
    return underLock([&]() -> int32_t {
        // The sensor falls back to the optimised response for a refused value.
        if (!inRange(value, 1, 2)) {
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

int32_t DevSettingsGetTriggerMode(int32_t& mode) {
    const int32_t stored = live().TriggerMode;
    return handBack(stored, DevSettingsIsTriggerModeAllowed(stored), GetDefaultTriggerMode(),
                    kDevSettingsInvalidValue, 20, mode);
}

int32_t DevSettingsSetTriggerMode(int32_t mode, int32_t ctxA, int32_t ctxB) {
    if (!DevSettingsIsTriggerModeAllowed(mode))
        return refuse(kDevSettingsInvalidValue, 21);
    return storeLocked([&] {
        live().TriggerMode = mode;
        logEvent(eventOf(kTriggerModeEvents, mode), ctxA, ctxB);
    });
}

int32_t DevSettingsGetInternalTriggerPeriod(int32_t& ms) {
    constexpr int32_t kDefaultPeriodMs = 200;
    const int32_t stored = live().InternalTriggerPeriod;
    return handBack(stored, DevSettingsIsValidTriggerPeriod(stored), kDefaultPeriodMs,
                    kDevSettingsInvalidValue, 20, ms);
}

int32_t DevSettingsSetInternalTriggerPeriod(int32_t ms, int32_t ctxA, int32_t ctxB) {
    if (!DevSettingsIsValidTriggerPeriod(ms))
        return refuse(kDevSettingsInvalidValue, 22);
    return storeLocked([&] {
        live().InternalTriggerPeriod = ms;
        logInt(1013, ctxA, ctxB, ms);
    });
}

int32_t DevSettingsGetInternalStrobeMode(int32_t& mode) {
    const int32_t stored = live().InternalStrobeMode;
    return handBack(stored, DevSettingsIsValidStrobeMode(stored), GetDefaultInternalStrobeMode(),
                    kDevSettingsInvalidValue, 23, mode);
}

int32_t DevSettingsSetInternalStrobeMode(int32_t mode, int32_t ctxA, int32_t ctxB) {
    constexpr int32_t kEvents[] = {1020, 1019, 1021};
    if (!DevSettingsIsValidStrobeMode(mode))
        return refuse(kDevSettingsInvalidValue, 24);
    return storeLocked([&] {
        live().InternalStrobeMode = mode;
        logEvent(eventOfValue(kEvents, mode), ctxA, ctxB);
    });
}

int32_t DevSettingsGetExternalStrobeMode(int32_t& mode) {
    const int32_t stored = live().ExternalStrobeMode;
    return handBack(stored, DevSettingsIsValidExternalStrobeMode(stored), 0,
                    kDevSettingsInvalidValue, 25, mode);
}

int32_t DevSettingsSetExternalStrobeMode(int32_t mode, int32_t ctxA, int32_t ctxB) {
    constexpr int32_t kEvents[] = {1023, 1022, 1025};
    if (!DevSettingsIsValidExternalStrobeMode(mode))
        return refuse(kDevSettingsInvalidValue, 26);
    return storeLocked([&] {
        live().ExternalStrobeMode = mode;
        logEvent(eventOfValue(kEvents, mode), ctxA, ctxB);
    });
}

int32_t DevSettingsGetSameCodeTimeout(int32_t& ms) {
    const int32_t stored = live().SameCodeTimeout;
    return handBack(stored, inRange(stored, 0, kMaxSameCodeTimeoutMs), 0, kDevSettingsInvalidValue,
                    131, ms);
}

int32_t DevSettingsSetSameCodeTimeout(int32_t ms, int32_t ctxA, int32_t ctxB) {
    if (!inRange(ms, 0, kMaxSameCodeTimeoutMs))
        return refuse(kDevSettingsInvalidValue, 132);
    live().SameCodeTimeout = ms;
    LogSystemEventFloat(1643, ctxA, ctxB, kDeviceSettingsEvent, static_cast<float>(ms) / 1000.0f);
    return kDevSettingsOk;
}

// Sensor name.

namespace {

// Units before the terminator, counted up to limit + 1 so that a longer
// text shows as too long without being read to its end.
int32_t boundedLength(const char16_t* text, int32_t limit) {
    int32_t length = 0;
    while (length <= limit && text[length] != u'\0')
        ++length;
    return length;
}

} // namespace

int32_t DevSettingsGetSensorName(char16_t* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity <= 0)
        return kDevSettingsBadArgument;
    buffer[0] = u'\0';
    return underLock([&]() -> int32_t {
        const char16_t* name = live().SensorName;
        const int32_t length = boundedLength(name, kSensorNameLength);
        if (length > kSensorNameAccessLength)
            return refuse(kDevSettingsTextTooLong, 1);
        if (length >= capacity)
            return kDevSettingsTextTooLong;
        std::memcpy(buffer, name, sizeof(char16_t) * static_cast<size_t>(length + 1));
        return kDevSettingsOk;
    });
}

int32_t DevSettingsSetSensorName(const char16_t* name, int32_t ctxA, int32_t ctxB) {
    if (name == nullptr)
        return kDevSettingsBadArgument;
    bool changed = false;
    const int32_t result = underLock([&]() -> int32_t {
        // Counted one past what the record holds, so a longer text never
        // passes for the stored name.
        const int32_t length = boundedLength(name, kSensorNameLength);
        const char16_t* stored = live().SensorName;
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

// Outputs.

namespace {

struct OutputSettings {
    int32_t DeviceSettings::*mode;
    int32_t DeviceSettings::*function;
    int32_t DeviceSettings::*map;
    int32_t DeviceSettings::*mapFunction;
    int32_t DeviceSettings::*patternNumber;
    int32_t DeviceSettings::*patternSort;
    int32_t DeviceSettings::*width;
    int32_t defaultMap;
};

constexpr OutputSettings kOutputs[kOutputCount] = {
    {&DeviceSettings::Output1Mode, &DeviceSettings::Output1Function, &DeviceSettings::Output1Map,
     &DeviceSettings::Output1MapFunction, &DeviceSettings::Output1PatternNumber,
     &DeviceSettings::Output1PatternSort, &DeviceSettings::Output1Width, 1},
    {&DeviceSettings::Output2Mode, &DeviceSettings::Output2Function, &DeviceSettings::Output2Map,
     &DeviceSettings::Output2MapFunction, &DeviceSettings::Output2PatternNumber,
     &DeviceSettings::Output2PatternSort, &DeviceSettings::Output2Width, 2},
    {&DeviceSettings::Output3Mode, &DeviceSettings::Output3Function, &DeviceSettings::Output3Map,
     &DeviceSettings::Output3MapFunction, &DeviceSettings::Output3PatternNumber,
     &DeviceSettings::Output3PatternSort, &DeviceSettings::Output3Width, 4},
};

using OutputEvents = int32_t[kOutputCount];

constexpr int32_t kOutputSetterError = 41;
constexpr int32_t kOutputGetterError = 40;
constexpr int32_t kMaxOutputMap = 127;
constexpr int32_t kMaxPatternNumber = 10;
constexpr int32_t kMaxPatternSort = 3;
constexpr int32_t kDefaultOutputWidth = 50;
constexpr int32_t kTriggerOverrunFunction = 16; // logged without a text

bool isOutputNumber(int32_t output) {
    return output >= 1 && output <= kOutputCount;
}

const char* outputFunctionName(int32_t function) {
    constexpr struct {
        int32_t function;
        const char* name;
    } kNames[] = {{1, "PASS"},
                  {2, "FAIL"},
                  {4, "READ"},
                  {8, "NOREAD"},
                  {32, "MISSED TRIGGER"},
                  {64, "SYSTEM ERROR"},
                  {128, "MATCH"},
                  {256, "NO MATCH"},
                  {512, "SENSOR PASS"},
                  {1024, "SENSOR FAIL"}};
    for (const auto& row : kNames)
        if (row.function == function)
            return row.name;
    return "";
}

// The common shape of the output setters: output and value checked first,
// then the store and its event under the lock.
template <class Log>
int32_t setOutput(int32_t output, bool valid, int32_t DeviceSettings::*OutputSettings::*field,
                  int32_t value, Log log) {
    if (!isOutputNumber(output) || !valid)
        return refuse(kDevSettingsBadArgument, kOutputSetterError);
    const OutputSettings& settings = kOutputs[output - 1];
    return storeLocked([&] {
        live().*(settings.*field) = value;
        log(output - 1);
    });
}

// A getter's repair of one output value; true when it reported an error.
bool repairOutput(int32_t& value, bool valid, int32_t fallback) {
    if (valid)
        return false;
    value = fallback;
    ReportApiError(kOutputGetterError);
    return true;
}

bool above(int32_t value, int32_t limit) {
    return static_cast<uint32_t>(value) > static_cast<uint32_t>(limit);
}

} // namespace

int32_t DevSettingsSetOutputMode(int32_t output, int32_t mode, int32_t ctxA, int32_t ctxB) {
    constexpr OutputEvents kEvents = {1612, 1622, 1632};
    return setOutput(
        output, DevSettingsIsValidBinary(mode), &OutputSettings::mode, mode,
        [&](int32_t i) { logAscii(kEvents[i], ctxA, ctxB, mode == 0 ? "LATCHED" : "PULSED"); });
}

int32_t DevSettingsSetOutputFunction(int32_t output, int32_t function, int32_t ctxA, int32_t ctxB) {
    constexpr OutputEvents kTextEvents = {1611, 1621, 1631};
    constexpr OutputEvents kOverrunEvents = {1614, 1624, 1634};
    return setOutput(output, DevSettingsIsValidOutputFunction(function), &OutputSettings::function,
                     function, [&](int32_t i) {
                         if (function == kTriggerOverrunFunction)
                             logEvent(kOverrunEvents[i], ctxA, ctxB);
                         else
                             logAscii(kTextEvents[i], ctxA, ctxB, outputFunctionName(function));
                     });
}

int32_t DevSettingsSetOutputMap(int32_t output, int32_t map, int32_t ctxA, int32_t ctxB) {
    constexpr OutputEvents kEvents = {1616, 1626, 1695};
    return setOutput(output, inRange(map, 0, kMaxOutputMap), &OutputSettings::map, map,
                     [&](int32_t i) { logInt(kEvents[i], ctxA, ctxB, map); });
}

int32_t DevSettingsSetOutputMapFunction(int32_t output, int32_t mapFunction, int32_t ctxA,
                                        int32_t ctxB) {
    constexpr OutputEvents kAnyEvents = {1617, 1627, 1696};
    constexpr OutputEvents kAllEvents = {1618, 1628, 1697};
    return setOutput(output, DevSettingsIsValidBinary(mapFunction), &OutputSettings::mapFunction,
                     mapFunction, [&](int32_t i) {
                         logInt(mapFunction == 0 ? kAnyEvents[i] : kAllEvents[i], ctxA, ctxB,
                                mapFunction);
                     });
}

int32_t DevSettingsSetOutputPatternNumber(int32_t output, int32_t number, int32_t ctxA,
                                          int32_t ctxB) {
    constexpr OutputEvents kEvents = {1613, 1623, 1633};
    return setOutput(output, inRange(number, 1, kMaxPatternNumber), &OutputSettings::patternNumber,
                     number, [&](int32_t i) { logInt(kEvents[i], ctxA, ctxB, number); });
}

int32_t DevSettingsSetOutputPatternSort(int32_t output, int32_t sort, int32_t ctxA, int32_t ctxB) {
    constexpr OutputEvents kEvents = {1615, 1625, 1635};
    return setOutput(output, inRange(sort, 1, kMaxPatternSort), &OutputSettings::patternSort, sort,
                     [&](int32_t i) { logInt(kEvents[i], ctxA, ctxB, sort); });
}

int32_t DevSettingsSetOutputWidth(int32_t output, int32_t width, int32_t ctxA, int32_t ctxB) {
    constexpr OutputEvents kEvents = {1610, 1620, 1630};
    return setOutput(output, DevSettingsIsValidOutputWidth(width), &OutputSettings::width, width,
                     [&](int32_t i) { logInt(kEvents[i], ctxA, ctxB, width); });
}

int32_t DevSettingsGetOutput(int32_t output, int32_t& mode, int32_t& function, int32_t& map,
                             int32_t& mapFunction, int32_t& patternNumber, int32_t& patternSort,
                             int32_t& width) {
    // Every out-parameter holds a default even when the output is refused.
    mode = 0;
    function = 1;
    map = 0;
    mapFunction = 0;
    patternNumber = 1;
    patternSort = 1;
    width = kDefaultOutputWidth;
    if (!isOutputNumber(output))
        return refuse(kDevSettingsBadArgument, kOutputGetterError);
    const OutputSettings& fields = kOutputs[output - 1];
    const int32_t lock = storeLocked([&] {
        const DeviceSettings& s = live();
        mode = s.*fields.mode;
        function = s.*fields.function;
        map = s.*fields.map;
        mapFunction = s.*fields.mapFunction;
        patternNumber = s.*fields.patternNumber;
        patternSort = s.*fields.patternSort;
        width = s.*fields.width;
    });
    if (lock != kDevSettingsOk)
        return lock;
    // A pattern number or sort of 0 stands for "not chosen yet": 1, silently.
    if (patternNumber == 0)
        patternNumber = 1;
    if (patternSort == 0)
        patternSort = 1;
    bool repaired = repairOutput(map, !above(map, kMaxOutputMap), fields.defaultMap);
    repaired |= repairOutput(mapFunction, !above(mapFunction, 1), 0);
    repaired |= repairOutput(mode, !above(mode, 1), 0);
    repaired |= repairOutput(function, DevSettingsIsValidOutputFunction(function), 1);
    repaired |= repairOutput(patternNumber, !above(patternNumber, kMaxPatternNumber), 1);
    repaired |= repairOutput(patternSort, !above(patternSort, kMaxPatternSort), 1);
    repaired |= repairOutput(width, DevSettingsIsValidOutputWidth(width), kDefaultOutputWidth);
    return repaired ? kDevSettingsTextTooLong : kDevSettingsOk;
}

// Serial port.

int32_t DevSettingsGetUartSettings(UartSettings& settings) {
    settings.SetDefaults();
    return storeLocked([&] { settings = live().UartSettings; });
}

namespace {

int32_t setUart(int32_t UartSettings::*field, int32_t event, int32_t value, int32_t ctxA,
                int32_t ctxB) {
    const int32_t lock = storeLocked([&] { live().UartSettings.*field = value; });
    if (lock != kDevSettingsOk)
        return lock;
    logInt(event, ctxA, ctxB, value);
    return kDevSettingsOk;
}

} // namespace

int32_t DevSettingsSetBaudRate(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setUart(&UartSettings::BaudRate, 1600, value, ctxA, ctxB);
}

int32_t DevSettingsSetDataBits(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setUart(&UartSettings::DataBits, 1601, value, ctxA, ctxB);
}

int32_t DevSettingsSetDataParity(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setUart(&UartSettings::DataParity, 1603, value, ctxA, ctxB);
}

int32_t DevSettingsSetStopBits(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setUart(&UartSettings::StopBits, 1602, value, ctxA, ctxB);
}

int32_t DevSettingsSetUartSettings(int32_t baudRate, int32_t dataBits, int32_t parity,
                                   int32_t stopBits) {
    return storeLocked([&] {
        UartSettings& uart = live().UartSettings;
        uart.BaudRate = baudRate;
        uart.DataBits = dataBits;
        uart.DataParity = parity;
        uart.StopBits = stopBits;
    });
}

// Delimiters.

namespace {

struct Delimiter {
    CommToolToken& (*stored)();
    const char* defaultText;
    int32_t event;
};

CommToolToken& commandField() {
    return live().CommandChannel.FieldDelim;
}
CommToolToken& commandEof() {
    return live().CommandChannel.EOFDelim;
}
CommToolToken& commandString() {
    return live().CommandChannel.StringDelim;
}
CommToolToken& exportSof() {
    return live().DataExportChannel.SOFDelim;
}
CommToolToken& exportField() {
    return live().DataExportChannel.FieldDelim;
}
CommToolToken& exportEof() {
    return live().DataExportChannel.EOFDelim;
}

constexpr Delimiter kCommandFieldDelim = {commandField, ",", 1687};
constexpr Delimiter kCommandEofDelim = {commandEof, "\r\n", 1688};
constexpr Delimiter kCommandStringDelim = {commandString, "\"", 1689};
constexpr Delimiter kExportSofDelim = {exportSof, "", 1683};
constexpr Delimiter kExportFieldDelim = {exportField, ",", 1685};
constexpr Delimiter kExportEofDelim = {exportEof, "\r\n", 1684};

int32_t getDelimiter(const Delimiter& delimiter, CommToolToken& token) {
    token.SetText(delimiter.defaultText);
    return storeLocked([&] { token.CopyFrom(delimiter.stored()); });
}

int32_t setDelimiter(const Delimiter& delimiter, const CommToolToken& token, int32_t ctxA,
                     int32_t ctxB) {
    // A negative length would make every reader of the token run wild.
    if (token.Length < 0 || token.Length > kTokenBytes)
        return kDevSettingsInvalidValue;
    const int32_t lock = storeLocked([&] { delimiter.stored().CopyFrom(token); });
    if (lock != kDevSettingsOk)
        return lock;
    char text[kTokenBytes + 1] = {};
    std::memcpy(text, token.TokData, static_cast<size_t>(token.Length));
    logAscii(delimiter.event, ctxA, ctxB, text);
    return kDevSettingsOk;
}

} // namespace

int32_t DevSettingsGetCommandFieldDelim(CommToolToken& token) {
    return getDelimiter(kCommandFieldDelim, token);
}
int32_t DevSettingsGetCommandEOFDelim(CommToolToken& token) {
    return getDelimiter(kCommandEofDelim, token);
}
int32_t DevSettingsGetCommandStringDelim(CommToolToken& token) {
    return getDelimiter(kCommandStringDelim, token);
}
int32_t DevSettingsGetExportSOFDelim(CommToolToken& token) {
    return getDelimiter(kExportSofDelim, token);
}
int32_t DevSettingsGetExportFieldDelim(CommToolToken& token) {
    return getDelimiter(kExportFieldDelim, token);
}
int32_t DevSettingsGetExportEOFDelim(CommToolToken& token) {
    return getDelimiter(kExportEofDelim, token);
}

int32_t DevSettingsSetCommandFieldDelim(CommToolToken token, int32_t ctxA, int32_t ctxB) {
    return setDelimiter(kCommandFieldDelim, token, ctxA, ctxB);
}
int32_t DevSettingsSetCommandEOFDelim(CommToolToken token, int32_t ctxA, int32_t ctxB) {
    return setDelimiter(kCommandEofDelim, token, ctxA, ctxB);
}
int32_t DevSettingsSetCommandStringDelim(CommToolToken token, int32_t ctxA, int32_t ctxB) {
    return setDelimiter(kCommandStringDelim, token, ctxA, ctxB);
}
int32_t DevSettingsSetExportSOFDelim(CommToolToken token, int32_t ctxA, int32_t ctxB) {
    return setDelimiter(kExportSofDelim, token, ctxA, ctxB);
}
int32_t DevSettingsSetExportFieldDelim(CommToolToken token, int32_t ctxA, int32_t ctxB) {
    return setDelimiter(kExportFieldDelim, token, ctxA, ctxB);
}
int32_t DevSettingsSetExportEOFDelim(CommToolToken token, int32_t ctxA, int32_t ctxB) {
    return setDelimiter(kExportEofDelim, token, ctxA, ctxB);
}

// Channels.

namespace {

ChannelSettings* channelOf(int32_t channel) {
    DeviceSettings& s = live();
    switch (channel) {
    case kDataExportChannel:
        return &s.DataExportChannel;
    case kImageExportChannel:
        return &s.ImageExportChannel;
    case kCommandChannel:
        return &s.CommandChannel;
    default:
        return nullptr;
    }
}

// The event of a state a channel may take, -1 for one it may not: the
// image channel cannot use the serial port.
int32_t channelStateEvent(int32_t channel, int32_t state) {
    constexpr ValueEvent kDataExport[] = {
        {kChannelOff, 1780}, {kChannelSerial, 1781}, {kChannelEthernet, 1782}};
    constexpr ValueEvent kImageExport[] = {{kChannelOff, 1783}, {kChannelEthernet, 1784}};
    constexpr ValueEvent kCommand[] = {
        {kChannelOff, 1785}, {kChannelSerial, 1786}, {kChannelEthernet, 1787}};
    switch (channel) {
    case kDataExportChannel:
        return eventOf(kDataExport, state);
    case kImageExportChannel:
        return eventOf(kImageExport, state);
    default:
        return eventOf(kCommand, state);
    }
}

constexpr int32_t kBitmapImage = 1;
constexpr int32_t kJpegImage = 3;

} // namespace

int32_t DevSettingsGetChannelState(int32_t channel) {
    ChannelSettings* settings = channelOf(channel);
    int32_t state = kChannelOff;
    if (settings != nullptr)
        storeLocked([&] { state = settings->ChannelState; });
    return state;
}

int32_t DevSettingsSetChannelState(int32_t channel, int32_t state, int32_t ctxA, int32_t ctxB) {
    ChannelSettings* settings = channelOf(channel);
    if (settings == nullptr)
        return kDevSettingsBadArgument;
    int32_t current = kChannelOff;
    int32_t lock = storeLocked([&] { current = settings->ChannelState; });
    if (lock != kDevSettingsOk)
        return lock;
    if (current == state)
        return kDevSettingsOk;
    const int32_t event = channelStateEvent(channel, state);
    if (event < 0)
        return kDevSettingsBadArgument;
    lock = storeLocked([&] { settings->ChannelState = state; });
    if (lock != kDevSettingsOk)
        return lock;
    logEvent(event, ctxA, ctxB);
    return kDevSettingsOk;
}

int32_t DevSettingsGetChannelTcpPort(int32_t channel) {
    const ChannelSettings* settings = channelOf(channel);
    return settings != nullptr ? settings->TcpPort : 0;
}

int32_t DevSettingsSetChannelTcpPort(int32_t channel, int32_t port, int32_t ctxA, int32_t ctxB) {
    constexpr int32_t kEvents[] = {1925, 1926, 1924}; // by channel number
    ChannelSettings* settings = channelOf(channel);
    if (settings == nullptr)
        return kDevSettingsBadArgument;
    const int32_t lock = storeLocked([&] { settings->TcpPort = port; });
    if (lock != kDevSettingsOk)
        return lock;
    logInt(kEvents[channel], ctxA, ctxB, port);
    return kDevSettingsOk;
}

int32_t DevSettingsGetExpImgType() {
    int32_t type = kBitmapImage;
    storeLocked([&] { type = live().ImageExportChannel.ExpImgType; });
    return type;
}

int32_t DevSettingsSetExpImgType(int32_t type, int32_t ctxA, int32_t ctxB) {
    if (type != kBitmapImage && type != kJpegImage)
        return kDevSettingsBadArgument;
    const int32_t lock = storeLocked([&] { live().ImageExportChannel.ExpImgType = type; });
    if (lock != kDevSettingsOk)
        return lock;
    logAscii(1900, ctxA, ctxB, type == kBitmapImage ? "BMP" : "JPEG");
    return kDevSettingsOk;
}

// Ethernet.

namespace {

int32_t setAddress(int32_t EthernetSettings::*field, int32_t event, uint32_t address, int32_t ctxA,
                   int32_t ctxB) {
    const int32_t lock =
        storeLocked([&] { live().EthernetSettings.*field = static_cast<int32_t>(address); });
    if (lock != kDevSettingsOk)
        return lock;
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFFu,
                  (address >> 8) & 0xFFu, address & 0xFFu);
    logAscii(event, ctxA, ctxB, text);
    return kDevSettingsOk;
}

} // namespace

uint32_t DevSettingsGetIpAddress() {
    return static_cast<uint32_t>(live().EthernetSettings.IpAddress);
}
uint32_t DevSettingsGetIpMask() {
    return static_cast<uint32_t>(live().EthernetSettings.IpMask);
}
uint32_t DevSettingsGetIpGateway() {
    return static_cast<uint32_t>(live().EthernetSettings.IpGWAddress);
}

int32_t DevSettingsSetIpAddress(uint32_t address, int32_t ctxA, int32_t ctxB) {
    return setAddress(&EthernetSettings::IpAddress, 1921, address, ctxA, ctxB);
}
int32_t DevSettingsSetIpMask(uint32_t address, int32_t ctxA, int32_t ctxB) {
    return setAddress(&EthernetSettings::IpMask, 1922, address, ctxA, ctxB);
}
int32_t DevSettingsSetIpGateway(uint32_t address, int32_t ctxA, int32_t ctxB) {
    return setAddress(&EthernetSettings::IpGWAddress, 1923, address, ctxA, ctxB);
}

// The whole record.

int32_t DevSettingsCopyOut(DeviceSettings& settings) {
    return storeLocked([&] { settings.CopyFrom(live()); });
}

int32_t DevSettingsCopyIn(const DeviceSettings& settings) {
    return storeLocked([&] { live().CopyFrom(settings); });
}

void DevSettingsNoOp() {}

// Validators.

bool DevSettingsIsValidOutputWidth(int32_t width) {
    return inRange(width, kMinPeriodMs, kMaxPeriodMs);
}

bool DevSettingsIsValidTriggerPeriod(int32_t ms) {
    return inRange(ms, kMinPeriodMs, kMaxPeriodMs);
}

bool DevSettingsIsValidStrobeMode(int32_t mode) {
    return inRange(mode, 0, 2);
}

bool DevSettingsIsValidExternalStrobeMode(int32_t mode) {
    return inRange(mode, 0, 2);
}

bool DevSettingsIsValidBinary(int32_t value) {
    return value == 0 || value == 1;
}

bool DevSettingsIsValidOutputFunction(int32_t function) {
    constexpr int32_t kLastFunction = 1024;
    return function > 0 && function <= kLastFunction && (function & (function - 1)) == 0;
}

bool DevSettingsIsTriggerModeAllowed(int32_t mode) {
    const int32_t* allowed = IsMarqProductLine() ? kMarqTriggerModes : kOtherTriggerModes;
    return std::find(allowed, allowed + kAllowedTriggerModes, mode) !=
           allowed + kAllowedTriggerModes;
}
