/*
 * Gives access to four groups of live device settings: the custom Ethernet map, the export flags,
 * the industrial Ethernet options and the PROFINET module sizes. Getters read the live record
 * directly. Setters for the map, the export flags and the module sizes write inside storeLocked
 * and log their event only after it has returned kDevSettingsOk, while the industrial Ethernet
 * setters write the record themselves and then log. The map flags and tool counts also feed a size
 * calculation in two-byte registers, which is compared with the byte size of the PROFINET Sensor
 * Output module.
 */
#include "datastore/settings/DevSettingsAccess.h"

#include "datastore/fieldbus/IEPublishCustomizableSpace.h"
#include "datastore/fieldbus/ProfinetModuleTable.h"
#include "datastore/settings/DevSettingsStore.h"
#include "inspection/DeviceModel.h"

#include <cstdio>

using namespace devsettings;

namespace {

// A byte flag stored under the lock and logged as "On" or "Off".
template <class Record>
int32_t setFlag(Record& record, uint8_t Record::*field, int32_t event, int32_t value, int32_t ctxA,
                int32_t ctxB) {
    // The cast keeps only the low byte, so 1 stays 1 and 256 is stored as 0. The same byte goes to
    // the log, so the event reports what was stored and not what was passed in.
    const uint8_t flag = static_cast<uint8_t>(value);
    const int32_t lock = storeLocked([&] { record.*field = flag; });
    // A failed lock is returned as it came and nothing is logged. The log therefore gains no entry
    // for a call that did not end in kDevSettingsOk.
    if (lock != kDevSettingsOk)
        return lock;
    logOnOff(event, ctxA, ctxB, flag);
    return kDevSettingsOk;
}

// Returns a reference into the live record, so an assignment through it changes the setting
// itself. Code that writes through it belongs inside storeLocked.
CustomIEMap& customMap() {
    return live().CustomIEMap;
}

// The member pointer selects the flag, so one body serves all the map flags. The map reference is
// taken before setFlag enters the lock, which relies on live() naming the same record inside it.
int32_t setMapFlag(uint8_t CustomIEMap::*field, int32_t event, int32_t value, int32_t ctxA,
                   int32_t ctxB) {
    return setFlag(customMap(), field, event, value, ctxA, ctxB);
}

// Stores the full 32-bit count without a range check. DevSettingsGetCustomMapSize later uses only
// its low byte, so a count above 255 reads back whole but weighs less in the map size.
int32_t setToolCount(int32_t CustomIEMap::*field, int32_t event, int32_t count, int32_t ctxA,
                     int32_t ctxB) {
    const int32_t lock = storeLocked([&] { customMap().*field = count; });
    if (lock != kDevSettingsOk)
        return lock;
    // The longest int32_t text, -2147483648, has 11 characters and fits with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", count);
    logAscii(event, ctxA, ctxB, text);
    return kDevSettingsOk;
}

// The export counterpart of customMap, with the same rule that writes through the reference go
// under the lock.
DataToExport& exported() {
    return live().DataToExport;
}

// Hands the export record to setFlag, so export flags share the low-byte cast, the locking and the
// log order of the map flags.
int32_t setExportFlag(uint8_t DataToExport::*field, int32_t event, int32_t value, int32_t ctxA,
                      int32_t ctxB) {
    return setFlag(exported(), field, event, value, ctxA, ctxB);
}

// Guards the array of pattern flags for both its getter and its setter. Valid indexes start at 0,
// and kSortPatternCountFlags itself is already out of range.
bool isSortPatternIndex(int32_t index) {
    return index >= 0 && index < kSortPatternCountFlags;
}

// A set flag counts 1, whatever its byte.
int32_t counted(uint8_t flag) {
    // setFlag can store a byte such as 2 or 255. Adding the raw byte would inflate the register
    // count, so it is reduced to 0 or 1 here.
    return flag != 0 ? 1 : 0;
}

// Registers taken by an enabled sensor name, in the unit of DevSettingsGetCustomMapSize. At two
// bytes a register this is 22 bytes for each tool.
constexpr int32_t kSensorNameRegisters = 11;

} // namespace

// Custom industrial Ethernet map.

uint8_t DevSettingsGetCustomMapSensorNameEnabled() {
    // The map getters return the stored byte as it is, without reducing it to 0 or 1. Callers
    // should test for non-zero and not compare with 1.
    return customMap().SensorNameEnabled;
}
uint8_t DevSettingsGetCustomMapSensorTypeIdEnabled() {
    return customMap().SensorTypeIdEnabled;
}
uint8_t DevSettingsGetCustomMapAreaCountEnabled() {
    return customMap().AreaCountEnabled;
}
uint8_t DevSettingsGetCustomMapAreaRangeMinEnabled() {
    return customMap().AreaRangeMinEnabled;
}
uint8_t DevSettingsGetCustomMapAreaRangeMaxEnabled() {
    return customMap().AreaRangeMaxEnabled;
}
uint8_t DevSettingsGetCustomMapBlemishCountEnabled() {
    return customMap().BlemishCountEnabled;
}
uint8_t DevSettingsGetCustomMapBlemishMinEdgeLengthEnabled() {
    return customMap().BlemishMinEdgeLengthEnabled;
}
uint8_t DevSettingsGetCustomMapBlemishMaxEdgeLengthEnabled() {
    return customMap().BlemishMaxEdgeLengthEnabled;
}
uint8_t DevSettingsGetCustomMapMatchCountEnabled() {
    return customMap().MatchCountEnabled;
}
uint8_t DevSettingsGetCustomMapMatchMinPercentEnabled() {
    return customMap().MatchMinPercentEnabled;
}
uint8_t DevSettingsGetCustomMapMatchMaxPercentEnabled() {
    return customMap().MatchMaxPercentEnabled;
}
uint8_t DevSettingsGetCustomMapSortPatternMapEnabled() {
    return customMap().SortPatternMapEnabled;
}
uint8_t DevSettingsGetCustomMapSortMinPercentEnabled() {
    return customMap().SortMinPercentEnabled;
}
uint8_t DevSettingsGetCustomMapSortMaxPercentEnabled() {
    return customMap().SortMaxPercentEnabled;
}

// Each map setter ties one field to one event number. Both must be changed together, since a
// mismatched pair would still compile and would log the change of one field under the event of
// another.
int32_t DevSettingsSetCustomMapSensorNameEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setMapFlag(&CustomIEMap::SensorNameEnabled, 2200, value, ctxA, ctxB);
}
int32_t DevSettingsSetCustomMapSensorTypeIdEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setMapFlag(&CustomIEMap::SensorTypeIdEnabled, 2201, value, ctxA, ctxB);
}
int32_t DevSettingsSetCustomMapAreaCountEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setMapFlag(&CustomIEMap::AreaCountEnabled, 2210, value, ctxA, ctxB);
}
int32_t DevSettingsSetCustomMapAreaRangeMinEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setMapFlag(&CustomIEMap::AreaRangeMinEnabled, 2211, value, ctxA, ctxB);
}
int32_t DevSettingsSetCustomMapAreaRangeMaxEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setMapFlag(&CustomIEMap::AreaRangeMaxEnabled, 2212, value, ctxA, ctxB);
}
int32_t DevSettingsSetCustomMapBlemishCountEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setMapFlag(&CustomIEMap::BlemishCountEnabled, 2220, value, ctxA, ctxB);
}
int32_t DevSettingsSetCustomMapBlemishMinEdgeLengthEnabled(int32_t value, int32_t ctxA,
                                                           int32_t ctxB) {
    return setMapFlag(&CustomIEMap::BlemishMinEdgeLengthEnabled, 2221, value, ctxA, ctxB);
}
int32_t DevSettingsSetCustomMapBlemishMaxEdgeLengthEnabled(int32_t value, int32_t ctxA,
                                                           int32_t ctxB) {
    return setMapFlag(&CustomIEMap::BlemishMaxEdgeLengthEnabled, 2222, value, ctxA, ctxB);
}
int32_t DevSettingsSetCustomMapMatchCountEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setMapFlag(&CustomIEMap::MatchCountEnabled, 2230, value, ctxA, ctxB);
}
int32_t DevSettingsSetCustomMapMatchMinPercentEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setMapFlag(&CustomIEMap::MatchMinPercentEnabled, 2231, value, ctxA, ctxB);
}
int32_t DevSettingsSetCustomMapMatchMaxPercentEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setMapFlag(&CustomIEMap::MatchMaxPercentEnabled, 2232, value, ctxA, ctxB);
}
int32_t DevSettingsSetCustomMapSortPatternMapEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setMapFlag(&CustomIEMap::SortPatternMapEnabled, 2240, value, ctxA, ctxB);
}
int32_t DevSettingsSetCustomMapSortMinPercentEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setMapFlag(&CustomIEMap::SortMinPercentEnabled, 2241, value, ctxA, ctxB);
}
int32_t DevSettingsSetCustomMapSortMaxPercentEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setMapFlag(&CustomIEMap::SortMaxPercentEnabled, 2242, value, ctxA, ctxB);
}

// An index outside the array gives 0, the same answer as a disabled pattern, so the caller cannot
// tell the two apart.
uint8_t DevSettingsGetCustomMapSortPatternEnabled(int32_t index) {
    return isSortPatternIndex(index) ? customMap().SortPatternCountEnabled[index] : 0;
}

int32_t DevSettingsSetCustomMapSortPatternEnabled(int32_t index, int32_t value, int32_t ctxA,
                                                  int32_t ctxB) {
    // The index is checked before the lock is taken, because the lambda below uses it directly as
    // an array subscript.
    if (!isSortPatternIndex(index))
        return kDevSettingsBadArgument;
    // Low byte only, as in setFlag. This setter does not go through setFlag because the target is
    // an array element and its event text also names the pattern.
    const uint8_t flag = static_cast<uint8_t>(value);
    const int32_t lock = storeLocked([&] { customMap().SortPatternCountEnabled[index] = flag; });
    if (lock != kDevSettingsOk)
        return lock;
    // The fixed words and the longest possible number need 24 bytes with the terminator, so 32
    // leaves room.
    char text[32];
    std::snprintf(text, sizeof text, "Pattern %d %s", index, flag != 0 ? "ON" : "OFF");
    logAscii(2243, ctxA, ctxB, text);
    return kDevSettingsOk;
}

// The tool count getters return the whole stored number, not the low byte that enters the map
// size.
int32_t DevSettingsGetCustomMapAreaToolCount() {
    return customMap().AreaToolCount;
}
int32_t DevSettingsGetCustomMapBlemishToolCount() {
    return customMap().BlemishToolCount;
}
int32_t DevSettingsGetCustomMapMatchToolCount() {
    return customMap().MatchToolCount;
}
int32_t DevSettingsGetCustomMapSortToolCount() {
    return customMap().SortToolCount;
}

// The tool count setters pass 0 through like any other count. A count of 0 removes that tool type
// from the map size whatever its flags are.
int32_t DevSettingsSetCustomMapAreaToolCount(int32_t count, int32_t ctxA, int32_t ctxB) {
    return setToolCount(&CustomIEMap::AreaToolCount, 2213, count, ctxA, ctxB);
}
int32_t DevSettingsSetCustomMapBlemishToolCount(int32_t count, int32_t ctxA, int32_t ctxB) {
    return setToolCount(&CustomIEMap::BlemishToolCount, 2223, count, ctxA, ctxB);
}
int32_t DevSettingsSetCustomMapMatchToolCount(int32_t count, int32_t ctxA, int32_t ctxB) {
    return setToolCount(&CustomIEMap::MatchToolCount, 2233, count, ctxA, ctxB);
}
int32_t DevSettingsSetCustomMapSortToolCount(int32_t count, int32_t ctxA, int32_t ctxB) {
    return setToolCount(&CustomIEMap::SortToolCount, 2244, count, ctxA, ctxB);
}

// Sets the four tool counts to 0 through their public setters, so each count is stored and logged
// as if it had been set singly. The lock is taken once for each count, so another thread may see
// some counts cleared and others not yet.
bool DevSettingsClearCustomMapToolCounts() {
    // The setters share one signature, which lets the loop call them through this table. A new
    // tool type needs its setter added here to be cleared with the rest.
    int32_t (*const kSetters[])(int32_t, int32_t, int32_t) = {
        DevSettingsSetCustomMapAreaToolCount, DevSettingsSetCustomMapBlemishToolCount,
        DevSettingsSetCustomMapMatchToolCount, DevSettingsSetCustomMapSortToolCount};
    bool cleared = true;
    // The compound assignment has no short circuit, so a failed setter does not keep the later
    // ones from running. One failure is enough to make the result false.
    for (auto setter : kSetters)
        cleared &= setter(0, 1, 1) == kDevSettingsOk;
    return cleared;
}

// Returns the map size in registers: for each tool type, the registers one tool needs times the
// number of tools. With name, type id and area count enabled, one area tool needs 11 + 1 + 2 = 14
// registers. Two area tools and no others give 28 registers, or 56 bytes.
int32_t DevSettingsGetCustomMapSize() {
    const CustomIEMap& m = customMap();
    // The name and type id are repeated for every tool, so this part is added to each of the four
    // per-tool sizes. It is 12 when both are enabled and 0 when neither is.
    const int32_t head =
        (m.SensorNameEnabled != 0 ? kSensorNameRegisters : 0) + counted(m.SensorTypeIdEnabled);
    // Each enabled area value takes two registers. With all three on, an area tool needs the head
    // plus 6.
    const int32_t area = head + 2 * (counted(m.AreaCountEnabled) + counted(m.AreaRangeMinEnabled) +
                                     counted(m.AreaRangeMaxEnabled));
    // Blemish values are also two registers wide, so the formula mirrors the one for area tools.
    const int32_t blemish =
        head + 2 * (counted(m.BlemishCountEnabled) + counted(m.BlemishMinEdgeLengthEnabled) +
                    counted(m.BlemishMaxEdgeLengthEnabled));
    // The match count takes two registers but each percentage only one, so the percentages stay
    // outside the doubling. All three together add 4.
    const int32_t match = head + 2 * counted(m.MatchCountEnabled) +
                          counted(m.MatchMinPercentEnabled) + counted(m.MatchMaxPercentEnabled);
    // The pattern map and both percentages take one register each.
    int32_t sort = head + counted(m.SortPatternMapEnabled) + counted(m.SortMinPercentEnabled) +
                   counted(m.SortMaxPercentEnabled);
    // Every enabled pattern adds one more register to each sort tool. With the map, both
    // percentages and three patterns on, a sort tool needs the head plus 6.
    for (uint8_t pattern : m.SortPatternCountEnabled)
        sort += counted(pattern);
    // Each count is taken as its low byte.
    const auto count = [](int32_t stored) { return static_cast<int32_t>(stored & 0xFF); };
    // Because of the low byte, a stored 256 counts as 0 tools, 257 as 1 and -1 as 255. This also
    // bounds the products: the largest area tool, 18 registers, gives at most 4590.
    return area * count(m.AreaToolCount) + blemish * count(m.BlemishToolCount) +
           match * count(m.MatchToolCount) + sort * count(m.SortToolCount);
}

// Gives the room for the map. Outside PROFINET mode it is a fixed count. In PROFINET mode it is
// half the module size, which matches the two bytes per register used by
// DevSettingsIsSenOutModuleSizeEnough. The division rounds down, so an odd last byte gives no
// register.
int32_t DevSettingsGetIndustrialEthMapLimit() {
    if (live().IndustrialEthSettings.IndustrialEthMode != kIndustrialEthProfinet)
        return kCustomSpaceDefaultCount;
    return GetProfinetModuleTable().GetSensorOutputModuleSize() / 2;
}

// Tells whether a Sensor Output module of the given byte size can hold the current map. A size of
// -1 selects the stored module size. For a map of 64 registers, 128 bytes are enough and 127 are
// not.
bool DevSettingsIsSenOutModuleSizeEnough(int32_t size) {
    // Only -1 is special. Any other negative size is compared as it stands and fails, since the
    // map size is never below 0.
    const int64_t bytes =
        size == -1 ? live().ProfinetModuleMapSettings.Profinet_SenOut_ModuleSize : size;
    // Registers are doubled to bytes in 64 bits, so the multiplication cannot overflow. An exact
    // fit counts as enough.
    return bytes >= 2 * static_cast<int64_t>(DevSettingsGetCustomMapSize());
}

// Data to export.

uint8_t DevSettingsGetExportPassFailEnabled() {
    // Like the map getters, the export getters return the raw stored byte, so any non-zero value
    // means enabled.
    return exported().PassFailEnabled;
}
uint8_t DevSettingsGetExportInspNameEnabled() {
    return exported().InspNameEnabled;
}
uint8_t DevSettingsGetExportToolResultEnabled() {
    return exported().ToolResultEnabled;
}
uint8_t DevSettingsGetExportSensorResultNameEnabled() {
    return exported().SensorResultNameEnabled;
}
uint8_t DevSettingsGetExportSensorResultPassFailEnabled() {
    return exported().SensorResultPassFailEnabled;
}
uint8_t DevSettingsGetExportSensorResultExecTimeEnabled() {
    return exported().SensorResultExecTimeEnabled;
}
uint8_t DevSettingsGetExportFrameNumberEnabled() {
    return exported().FrameNumberEnabled;
}
uint8_t DevSettingsGetExportInspTimeEnabled() {
    return exported().InspTimeEnabled;
}
uint8_t DevSettingsGetExportAreaCountEnabled() {
    return exported().AreaCountEnabled;
}
uint8_t DevSettingsGetExportAreaRangeEnabled() {
    return exported().AreaRangeEnabled;
}
uint8_t DevSettingsGetExportBlemishCountEnabled() {
    return exported().BlemishCountEnabled;
}
uint8_t DevSettingsGetExportBlemishEdgeLenRangeEnabled() {
    return exported().BlemishEdgeLenRangeEnabled;
}
uint8_t DevSettingsGetExportMatchCountEnabled() {
    return exported().MatchCountEnabled;
}
uint8_t DevSettingsGetExportMatchPercentEnabled() {
    return exported().MatchPercentEnabled;
}
uint8_t DevSettingsGetExportSortCountEnabled() {
    return exported().SortCountEnabled;
}
uint8_t DevSettingsGetExportSortPercentMatchEnabled() {
    return exported().SortPercentMatchEnabled;
}
uint8_t DevSettingsGetExportSortNumbersEnabled() {
    return exported().SortNumbersEnabled;
}
uint8_t DevSettingsGetExportSortNamesEnabled() {
    return exported().SortNamesEnabled;
}
uint8_t DevSettingsGetExportBarcodeCountEnabled() {
    return exported().BarcodeCountEnabled;
}
uint8_t DevSettingsGetExportBarcodeTypeEnabled() {
    return exported().BarcodeTypeEnabled;
}
uint8_t DevSettingsGetExportBarcodeDataEnabled() {
    return exported().BarcodeDataEnabled;
}
uint8_t DevSettingsGetExportBarcodeDataLengthEnabled() {
    return exported().BarcodeDataLengthEnabled;
}

// The export event numbers do not follow the order of these setters: 1801 is followed by 1808 and
// then 1819. Look a number up at its setter and do not derive it from the position.
int32_t DevSettingsSetExportPassFailEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setExportFlag(&DataToExport::PassFailEnabled, 1800, value, ctxA, ctxB);
}
int32_t DevSettingsSetExportInspNameEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setExportFlag(&DataToExport::InspNameEnabled, 1801, value, ctxA, ctxB);
}
int32_t DevSettingsSetExportToolResultEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setExportFlag(&DataToExport::ToolResultEnabled, 1808, value, ctxA, ctxB);
}
int32_t DevSettingsSetExportSensorResultNameEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setExportFlag(&DataToExport::SensorResultNameEnabled, 1819, value, ctxA, ctxB);
}
int32_t DevSettingsSetExportSensorResultPassFailEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setExportFlag(&DataToExport::SensorResultPassFailEnabled, 1820, value, ctxA, ctxB);
}
int32_t DevSettingsSetExportSensorResultExecTimeEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setExportFlag(&DataToExport::SensorResultExecTimeEnabled, 1821, value, ctxA, ctxB);
}
int32_t DevSettingsSetExportFrameNumberEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setExportFlag(&DataToExport::FrameNumberEnabled, 1810, value, ctxA, ctxB);
}
int32_t DevSettingsSetExportInspTimeEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setExportFlag(&DataToExport::InspTimeEnabled, 1809, value, ctxA, ctxB);
}
int32_t DevSettingsSetExportAreaCountEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setExportFlag(&DataToExport::AreaCountEnabled, 1802, value, ctxA, ctxB);
}
int32_t DevSettingsSetExportAreaRangeEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setExportFlag(&DataToExport::AreaRangeEnabled, 1811, value, ctxA, ctxB);
}
int32_t DevSettingsSetExportBlemishCountEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setExportFlag(&DataToExport::BlemishCountEnabled, 1804, value, ctxA, ctxB);
}
int32_t DevSettingsSetExportBlemishEdgeLenRangeEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setExportFlag(&DataToExport::BlemishEdgeLenRangeEnabled, 1812, value, ctxA, ctxB);
}
int32_t DevSettingsSetExportMatchCountEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setExportFlag(&DataToExport::MatchCountEnabled, 1805, value, ctxA, ctxB);
}
int32_t DevSettingsSetExportMatchPercentEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setExportFlag(&DataToExport::MatchPercentEnabled, 1813, value, ctxA, ctxB);
}
int32_t DevSettingsSetExportSortCountEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setExportFlag(&DataToExport::SortCountEnabled, 1814, value, ctxA, ctxB);
}
int32_t DevSettingsSetExportSortPercentMatchEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setExportFlag(&DataToExport::SortPercentMatchEnabled, 1815, value, ctxA, ctxB);
}
int32_t DevSettingsSetExportSortNumbersEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setExportFlag(&DataToExport::SortNumbersEnabled, 1806, value, ctxA, ctxB);
}
int32_t DevSettingsSetExportSortNamesEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setExportFlag(&DataToExport::SortNamesEnabled, 1807, value, ctxA, ctxB);
}
int32_t DevSettingsSetExportBarcodeCountEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setExportFlag(&DataToExport::BarcodeCountEnabled, 1817, value, ctxA, ctxB);
}
int32_t DevSettingsSetExportBarcodeTypeEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setExportFlag(&DataToExport::BarcodeTypeEnabled, 1816, value, ctxA, ctxB);
}
int32_t DevSettingsSetExportBarcodeDataEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setExportFlag(&DataToExport::BarcodeDataEnabled, 1818, value, ctxA, ctxB);
}
// The data and its length share one event.
int32_t DevSettingsSetExportBarcodeDataLengthEnabled(int32_t value, int32_t ctxA, int32_t ctxB) {
    return setExportFlag(&DataToExport::BarcodeDataLengthEnabled, 1818, value, ctxA, ctxB);
}

// Industrial Ethernet.

namespace {

// Returns a reference to the live record. The setters below assign through it directly, without
// storeLocked, so unlike the map setters they have no lock result to return.
IndustrialEthSettings& industrial() {
    return live().IndustrialEthSettings;
}

} // namespace

// Returns the stored mode unchecked, so it can be a number outside 0 to 4 if one was set.
int32_t DevSettingsGetIndustrialEthMode() {
    return industrial().IndustrialEthMode;
}

// Any non-zero mode counts as enabled, including one that has no protocol name in
// DevSettingsSetIndustrialEthMode.
bool DevSettingsIsIndustrialEthEnabled() {
    return industrial().IndustrialEthMode != 0;
}

// Stores the mode without validating it and has no result to report. Mode 0 logs its own event
// without a text, and a named protocol logs its name.
void DevSettingsSetIndustrialEthMode(int32_t mode, int32_t ctxA, int32_t ctxB) {
    constexpr const char* kProtocols[] = {"MODBUS", "EIP", "PCCC", "PROFINET"}; // modes 1 to 4
    // The store comes before the range test, which decides only about logging. A mode of 9, for
    // example, is kept but leaves no event.
    industrial().IndustrialEthMode = mode;
    // Mode 0 must be split off because the names start at mode 1. Mode 3 logs kProtocols[2], which
    // is PCCC. The upper bound has to stay in step with the length of the table.
    if (mode == 0)
        logEvent(1901, ctxA, ctxB);
    else if (mode >= 1 && mode <= kIndustrialEthProfinet)
        logAscii(1902, ctxA, ctxB, kProtocols[mode - 1]);
}

int32_t DevSettingsGetIndustrialEthMap() {
    return industrial().IndustrialEthMap;
}

// Stores any number but logs only the two known choices, 0 as event 1915 and 1 as event 1916.
void DevSettingsSetIndustrialEthMap(int32_t map, int32_t ctxA, int32_t ctxB) {
    industrial().IndustrialEthMap = map;
    if (map == 0 || map == 1)
        logEvent(map == 0 ? 1915 : 1916, ctxA, ctxB);
}

// Passes the stored number and its validity to handBack, which fills the out-parameter and
// supplies the result.
int32_t DevSettingsGetIndustrialEth32BitFormat(int32_t& value) {
    const int32_t stored = industrial().IndustrialEth32BitFormat;
    return handBack(stored, DevSettingsIsValidBinary(stored), 0, kDevSettingsBadArgument, 133,
                    value);
}

int32_t DevSettingsSetIndustrialEth32BitFormat(int32_t value, int32_t ctxA, int32_t ctxB) {
    // The check comes before the store, so a refused value leaves the setting as it was.
    if (!DevSettingsIsValidBinary(value))
        return refuse(kDevSettingsBadArgument, 134);
    industrial().IndustrialEth32BitFormat = value;
    // The event numbers run against the values: 0 logs 1905 and 1 logs 1904.
    logEvent(value == 0 ? 1905 : 1904, ctxA, ctxB);
    return kDevSettingsOk;
}

int32_t DevSettingsGetIndustrialEthStringByteLength(int32_t& value) {
    const int32_t stored = industrial().IndustrialEthStringByteLength;
    return handBack(stored, DevSettingsIsValidBinary(stored), 0, kDevSettingsBadArgument, 133,
                    value);
}

// The value is a choice and not a length: 0 is logged as 2 Bytes and the other accepted value as 4
// Bytes.
int32_t DevSettingsSetIndustrialEthStringByteLength(int32_t value, int32_t ctxA, int32_t ctxB) {
    if (!DevSettingsIsValidBinary(value))
        return refuse(kDevSettingsBadArgument, 136);
    industrial().IndustrialEthStringByteLength = value;
    logAscii(1906, ctxA, ctxB, value == 0 ? "2 Bytes" : "4 Bytes");
    return kDevSettingsOk;
}

// Passes 1 to handBack where the getters of the two previous settings pass 0. Keep this difference
// when copying one of them.
int32_t DevSettingsGetIndustrialEthStringFormat(int32_t& value) {
    const int32_t stored = industrial().IndustrialEthStringFormat;
    return handBack(stored, DevSettingsIsValidBinary(stored), 1, kDevSettingsBadArgument, 135,
                    value);
}

// Refuses before storing, as the other checked setters do. The log shows 0 as L|H and 1 as H|L.
int32_t DevSettingsSetIndustrialEthStringFormat(int32_t value, int32_t ctxA, int32_t ctxB) {
    if (!DevSettingsIsValidBinary(value))
        return refuse(kDevSettingsBadArgument, 136);
    industrial().IndustrialEthStringFormat = value;
    logAscii(1907, ctxA, ctxB, value == 0 ? "L|H" : "H|L");
    return kDevSettingsOk;
}

int32_t DevSettingsGetIndustrialEthDetailedLogging(uint8_t& flag) {
    const uint8_t stored = industrial().IndustrialEthEnableDetailedLogging;
    // handBack fills an int32_t, while this getter returns a byte, so the value passes through a
    // local variable. It is copied to the flag whatever the result is, so the caller must look at
    // the result as well.
    int32_t value = 0;
    const int32_t result = handBack(stored, stored <= 1, 0, kDevSettingsBadArgument, 137, value);
    flag = static_cast<uint8_t>(value);
    return result;
}

int32_t DevSettingsSetIndustrialEthDetailedLogging(int32_t value, int32_t ctxA, int32_t ctxB) {
    constexpr uint16_t kEnableSid = 627;
    constexpr uint16_t kDisableSid = 589;
    // Low byte only, so 256 is stored as 0.
    const uint8_t flag = static_cast<uint8_t>(value);
    industrial().IndustrialEthEnableDetailedLogging = flag;
    // A byte above 1 is stored without an event, and the call still returns kDevSettingsOk.
    // DevSettingsGetIndustrialEthDetailedLogging later treats such a byte as invalid.
    if (flag <= 1)
        logSid(1909, ctxA, ctxB, flag == 0 ? kEnableSid : kDisableSid);
    return kDevSettingsOk;
}

// PROFINET module map sizes.

namespace {

// Stores one module map size under the lock and leaves the logging to the caller, because string
// sizes are logged as numbers and the Sensor Output size as a name. The size is not range checked.
int32_t setProfinetSize(int32_t ProfinetModuleMapSettings::*field, int32_t size) {
    return storeLocked([&] { live().ProfinetModuleMapSettings.*field = size; });
}

// Stores a string size and logs it as a number, but only when the lock result is kDevSettingsOk.
int32_t setStringSize(int32_t ProfinetModuleMapSettings::*field, int32_t event, int32_t size,
                      int32_t ctxA, int32_t ctxB) {
    const int32_t lock = setProfinetSize(field, size);
    if (lock != kDevSettingsOk)
        return lock;
    logInt(event, ctxA, ctxB, size);
    return kDevSettingsOk;
}

// The name the system log gives a Sensor Output module size.
void sensorOutputSizeName(int32_t size, char (&text)[32]) {
    constexpr int32_t kDataSizes[] = {16, 32, 64, 128, 256, 512, 1024};
    constexpr int32_t kMultiBarcodeMap = 408;
    constexpr int32_t kDefaultMap = 200;
    // The edition decides both the wording for the data sizes and which of the two special maps
    // has a name.
    const bool tolv = IsTolvEdition();
    for (int32_t dataSize : kDataSizes)
        if (dataSize == size) {
            // The parameter is a reference to an array, so sizeof yields 32 and not the size of a
            // pointer. A size of 128 becomes Custom 128 Bytes in the Tolv edition and Barcode1 128
            // Bytes otherwise.
            std::snprintf(text, sizeof text, tolv ? "Custom %d Bytes" : "Barcode1 %d Bytes", size);
            return;
        }
    // Each special size is named in one edition only. In the other it falls through to the plain
    // number, so 408 is logged as 408 in the Tolv edition.
    if (!tolv && size == kMultiBarcodeMap)
        std::snprintf(text, sizeof text, "Multi Barcodes Map");
    else if (tolv && size == kDefaultMap)
        std::snprintf(text, sizeof text, "Default Map");
    else
        std::snprintf(text, sizeof text, "%d", size);
}

} // namespace

int32_t DevSettingsSetProfinetCCReqStringSize(int32_t size, int32_t ctxA, int32_t ctxB) {
    return setStringSize(&ProfinetModuleMapSettings::Profinet_CCReq_StringSize, 2256, size, ctxA,
                         ctxB);
}

int32_t DevSettingsSetProfinetCCRespStringSize(int32_t size, int32_t ctxA, int32_t ctxB) {
    return setStringSize(&ProfinetModuleMapSettings::Profinet_CCResp_StringSize, 2257, size, ctxA,
                         ctxB);
}

// Stores the size that DevSettingsIsSenOutModuleSizeEnough uses when it is asked about -1. It does
// not compare the size with the current map.
int32_t DevSettingsSetProfinetSenOutModuleSize(int32_t size, int32_t ctxA, int32_t ctxB) {
    const int32_t lock =
        setProfinetSize(&ProfinetModuleMapSettings::Profinet_SenOut_ModuleSize, size);
    if (lock != kDevSettingsOk)
        return lock;
    // The length must be exactly 32, because sensorOutputSizeName accepts only an array of that
    // size.
    char name[32];
    sensorOutputSizeName(size, name);
    logAscii(2258, ctxA, ctxB, name);
    return kDevSettingsOk;
}
