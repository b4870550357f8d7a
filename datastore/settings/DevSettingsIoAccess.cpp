/*
 * Validates, stores and logs the electrical settings of the input and the outputs, and reads them
 * back with defaults in place of unusable values. The output setters share one path: setOutput
 * checks the arguments, finds the field through a table of member pointers and runs both the store
 * and the event inside storeLocked. DevSettingsGetOutput uses the same table to copy the values of
 * an output under one lock, then repairs the copies. The width and function validators serve both
 * directions, so a value the setters accept is not repaired on reading.
 */
#include "datastore/settings/DevSettingsAccess.h"

#include "datastore/settings/DevSettingsStore.h"

// The device settings of the input and the outputs 1 to 3, and their
// validators.

using namespace devsettings;

// Input and output drive.

int32_t DevSettingsGetInputPolarity(int32_t& value) {
    const int32_t stored = live().InputPolarity;
    return handBack(stored, DevSettingsIsValidBinary(stored), 0, kDevSettingsOk, 42, value);
}

int32_t DevSettingsSetInputPolarity(int32_t value, int32_t ctxA, int32_t ctxB) {
    // The check runs under the lock too, because here even a refusal writes to the record.
    return underLock([&]() -> int32_t {
        // The sensor stores the inactive polarity in place of a refused value.
        if (!DevSettingsIsValidBinary(value)) {
            live().InputPolarity = 0;
            return refuse(kDevSettingsBadArgument, 43);
        }
        // Here the event is logged before the store. Both happen inside the same lock.
        logEvent(value == 0 ? 1035 : 1036, ctxA, ctxB);
        live().InputPolarity = value;
        return kDevSettingsOk;
    });
}

int32_t DevSettingsGetActivePullup(int32_t& value) {
    const int32_t stored = live().ActivePullup;
    // Passes 1 to handBack where the polarity and NPN/PNP getters pass 0.
    return handBack(stored, DevSettingsIsValidBinary(stored), 1, kDevSettingsOk, 44, value);
}

int32_t DevSettingsSetActivePullup(int32_t value, int32_t ctxA, int32_t ctxB) {
    return underLock([&]() -> int32_t {
        // Unlike the input polarity, a refused pull-up value leaves the stored one untouched.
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
    // The check needs no lock because a refusal changes nothing in the settings.
    if (!DevSettingsIsValidBinary(value))
        return refuse(kDevSettingsBadArgument, 47);
    live().OutputNPNPNP = value;
    logEvent(value == 0 ? 1638 : 1637, ctxA, ctxB);
    return kDevSettingsOk;
}

// Outputs.

namespace {

// Describes where the settings of one output live in DeviceSettings, which has separate fields for
// each output. The member pointers let one setter and one getter handle them all.
struct OutputSettings {
    int32_t DeviceSettings::*mode;
    int32_t DeviceSettings::*function;
    int32_t DeviceSettings::*map;
    int32_t DeviceSettings::*mapFunction;
    int32_t DeviceSettings::*patternNumber;
    int32_t DeviceSettings::*patternSort;
    int32_t DeviceSettings::*width;
    // Replaces an invalid stored map in DevSettingsGetOutput. It is the only default that differs
    // between outputs.
    int32_t defaultMap;
};

// Rows are in output order, and output n is found at index n - 1. The default maps 1, 2 and 4 each
// have a single, different bit set.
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

// One error number covers all output setters, so it does not tell which field was refused. The
// getter has its own number below.
constexpr int32_t kOutputSetterError = 41;
constexpr int32_t kOutputGetterError = 40;
// The largest value of seven bits, so every combination of bits 0 to 6 is accepted.
constexpr int32_t kMaxOutputMap = 127;
constexpr int32_t kMaxPatternNumber = 10;
constexpr int32_t kMaxPatternSort = 3;
constexpr int32_t kDefaultOutputWidth = 50;
constexpr int32_t kTriggerOverrunFunction = 16; // logged without a text

// Must pass before kOutputs is indexed with output - 1.
bool isOutputNumber(int32_t output) {
    return output >= 1 && output <= kOutputCount;
}

// Finds the log text by exact match. 16 has no row because DevSettingsSetOutputFunction logs it as
// a separate event, and every other function the validator accepts is listed.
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
    // The caller works out the validity beforehand, so a bad output number and a bad value end in
    // the same refusal, before the lock is taken.
    if (!isOutputNumber(output) || !valid)
        return refuse(kDevSettingsBadArgument, kOutputSetterError);
    const OutputSettings& settings = kOutputs[output - 1];
    return storeLocked([&] {
        // Two steps: settings.*field picks the member pointer from the row of this output, and
        // applying that to live() reaches the integer to write.
        live().*(settings.*field) = value;
        // The callback receives the zero-based index, which fits the event arrays of the setters.
        // It runs inside the lock, so it should stay short.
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

// The unsigned comparison covers both ends at once: -1 becomes 4294967295 and is above any limit
// used here, so negative numbers are caught without a second test.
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
                         // The overrun function has its own event numbers and no text, so it must
                         // be told apart before the name lookup.
                         if (function == kTriggerOverrunFunction)
                             logEvent(kOverrunEvents[i], ctxA, ctxB);
                         else
                             logAscii(kTextEvents[i], ctxA, ctxB, outputFunctionName(function));
                     });
}

int32_t DevSettingsSetOutputMap(int32_t output, int32_t map, int32_t ctxA, int32_t ctxB) {
    // The event of output 3 breaks the step of ten, so the numbers are listed and not calculated.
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
                         // The value selects the event and is also logged as its number.
                         logInt(mapFunction == 0 ? kAnyEvents[i] : kAllEvents[i], ctxA, ctxB,
                                mapFunction);
                     });
}

int32_t DevSettingsSetOutputPatternNumber(int32_t output, int32_t number, int32_t ctxA,
                                          int32_t ctxB) {
    constexpr OutputEvents kEvents = {1613, 1623, 1633};
    // Refuses 0, although DevSettingsGetOutput accepts a stored 0 and reports it as 1.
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
    // These defaults match the later repairs except for the map, which is 0 here because no row of
    // kOutputs is known yet.
    function = 1;
    map = 0;
    mapFunction = 0;
    patternNumber = 1;
    patternSort = 1;
    width = kDefaultOutputWidth;
    if (!isOutputNumber(output))
        return refuse(kDevSettingsBadArgument, kOutputGetterError);
    const OutputSettings& fields = kOutputs[output - 1];
    // All values are copied under one lock, so they belong to the same state of the settings.
    // Checking and error reporting work on the copies afterwards.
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
    // Each value is repaired on its own and reports its own error. A stored map of 200 on output 3
    // comes back as 4. Only the copies change, and the stored settings keep the bad value.
    bool repaired = repairOutput(map, !above(map, kMaxOutputMap), fields.defaultMap);
    repaired |= repairOutput(mapFunction, !above(mapFunction, 1), 0);
    repaired |= repairOutput(mode, !above(mode, 1), 0);
    repaired |= repairOutput(function, DevSettingsIsValidOutputFunction(function), 1);
    // The upper limit alone would let 0 through, so this relies on 0 having been turned into 1
    // above.
    repaired |= repairOutput(patternNumber, !above(patternNumber, kMaxPatternNumber), 1);
    repaired |= repairOutput(patternSort, !above(patternSort, kMaxPatternSort), 1);
    repaired |= repairOutput(width, DevSettingsIsValidOutputWidth(width), kDefaultOutputWidth);
    // Even with this error result the out-parameters hold usable values.
    return repaired ? kDevSettingsTextTooLong : kDevSettingsOk;
}

// Validators.

bool DevSettingsIsValidOutputWidth(int32_t width) {
    // Used by the width setter and by the repair in DevSettingsGetOutput, so both follow the same
    // limits.
    return inRange(width, kMinPeriodMs, kMaxPeriodMs);
}

bool DevSettingsIsValidOutputFunction(int32_t function) {
    constexpr int32_t kLastFunction = 1024;
    // Accepts exactly one set bit up to 1024. For 64 the bit test gives 64 & 63 = 0, while 96 & 95
    // = 64 is rejected. The test for a positive number is needed because 0 would pass the bit
    // test.
    return function > 0 && function <= kLastFunction && (function & (function - 1)) == 0;
}
