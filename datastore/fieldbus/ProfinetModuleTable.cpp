/*
 * Works out which PROFINET submodules the running edition offers and what each one costs in bytes,
 * and changes the settings behind them. Two constant tables give each item a slot, a subslot and
 * three functions that derive ident number, input bytes and output bytes from the module map. The
 * row methods call through those functions, and the free-space methods call the same size
 * functions directly, so both agree on the cost of a module. Setters write through one locked
 * store and send their notification only after the lock is released.
 */
#include "datastore/fieldbus/ProfinetModuleTable.h"

#include "datastore/settings/DeviceSettings.h"
#include "datastore/system/SettingsHooks.h"
#include "datastore/texts/SidTexts.h"
#include "inspection/DeviceModel.h"

#include <climits>
#include <cstddef>

namespace {

// Sizes come unchecked from the configuration: added in 64 bits and brought
// back into range.
int32_t saturated(int64_t bytes) {
    // Both limits are tested while the value is still 64 bits wide, so the final cast cannot lose
    // bits: 2147483665 comes back as 2147483647.
    return bytes < INT32_MIN   ? INT32_MIN
           : bytes > INT32_MAX ? INT32_MAX
                               : static_cast<int32_t>(bytes);
}

// Every size function below except none() ends here, so a disabled item costs 0 bytes whatever
// size is stored for it.
int32_t enabledSize(uint8_t enabled, int64_t bytes) {
    return enabled != 0 ? saturated(bytes) : 0;
}

struct SizeIdent {
    int32_t size;
    int32_t ident;
};

// Matches exactly and never rounds: a stored size of 48 does not fall into a 64 row but gives 0.
// No table here uses 0 as an ident number, so 0 can only mean that the size has no row.
template <size_t N> int32_t identBySize(const SizeIdent (&table)[N], int32_t size) {
    for (const SizeIdent& row : table)
        if (row.size == size)
            return row.ident;
    return 0;
}

// Controller input and output sizes of each item.
constexpr int32_t kInspectionResultInput = 30;
constexpr int32_t kDeviceControlBytes = 6;
constexpr int32_t kMarqControlInput = 6;
constexpr int32_t kMarqControlOutputHead = 8;
constexpr int32_t kCommandChannelHead = 18;
constexpr int32_t kSensorOutputHead = 16;
constexpr int32_t kTolvSensorOutputHead = 4;
constexpr int32_t kMultiBarcodeMapBytes = 408;

int32_t inspectionResultInput(const ProfinetModuleMapSettings& s) {
    return enabledSize(s.Profinet_InspRst_Enabled, kInspectionResultInput);
}
int32_t deviceControlBytes(const ProfinetModuleMapSettings& s) {
    return enabledSize(s.Profinet_DevCtrl_Enabled, kDeviceControlBytes);
}
// The Tolv edition is tested before the multi-barcode flag, here and in sensorOutputIdent, so the
// flag has no effect there. In the other case the flag replaces head and module size by one fixed
// map: module size 64 costs 80 bytes without it and 408 with it.
int32_t sensorOutputInput(const ProfinetModuleMapSettings& s) {
    // The cast comes before the addition, because a stored size near the 32-bit limit would
    // overflow if the head were added in 32 bits.
    int64_t bytes = static_cast<int64_t>(s.Profinet_SenOut_ModuleSize) + kSensorOutputHead;
    if (IsTolvEdition())
        bytes = static_cast<int64_t>(s.Profinet_SenOut_ModuleSize) + kTolvSensorOutputHead;
    else if (s.Profinet_MarqMultiEnabled != 0)
        bytes = kMultiBarcodeMapBytes;
    return enabledSize(s.Profinet_SenOut_Enabled, bytes);
}
int32_t marqControlInput(const ProfinetModuleMapSettings& s) {
    return enabledSize(s.Profinet_MarqCtrl_Enabled, kMarqControlInput);
}
// A string size of 128 gives 136 output bytes, while the input side stays at 6 for any string
// size. The product line is not looked at here; the free-space methods test it before they add
// this item.
int32_t marqControlOutput(const ProfinetModuleMapSettings& s) {
    return enabledSize(s.Profinet_MarqCtrl_Enabled,
                       static_cast<int64_t>(s.Profinet_MARQCTRL_StringSize) +
                           kMarqControlOutputHead);
}
int32_t commandRequestOutput(const ProfinetModuleMapSettings& s) {
    return enabledSize(s.Profinet_CCReq_Enabled,
                       static_cast<int64_t>(s.Profinet_CCReq_StringSize) + kCommandChannelHead);
}
int32_t commandResponseInput(const ProfinetModuleMapSettings& s) {
    return enabledSize(s.Profinet_CCResp_Enabled,
                       static_cast<int64_t>(s.Profinet_CCResp_StringSize) + kCommandChannelHead);
}
// Stands in for the direction an item does not use, so InputSize and OutputSize can call through
// any item's row without a null test.
int32_t none(const ProfinetModuleMapSettings&) {
    return 0;
}

// None of the ident functions looks at the enable flag, so a disabled item keeps its ident number
// while its sizes drop to 0.
int32_t inspectionResultIdent(const ProfinetModuleMapSettings&) {
    return IsTolvEdition() ? 0x101 : 0x102;
}
int32_t deviceControlIdent(const ProfinetModuleMapSettings&) {
    return IsTolvEdition() ? 0x01 : 0x02;
}
int32_t sensorOutputIdent(const ProfinetModuleMapSettings& s) {
    constexpr SizeIdent kTolv[] = {{200, 0x27}, {16, 0x28},  {32, 0x29},  {64, 0x30},
                                   {128, 0x31}, {256, 0x32}, {512, 0x33}, {1024, 0x34}};
    constexpr SizeIdent kMarq[] = {{16, 0x19},  {32, 0x20},  {64, 0x21},  {128, 0x22},
                                   {256, 0x23}, {512, 0x24}, {1024, 0x25}};
    constexpr int32_t kMultiBarcodeIdent = 0x26;
    if (IsTolvEdition())
        return identBySize(kTolv, s.Profinet_SenOut_ModuleSize);
    // The multi-barcode map has one fixed length, so its ident number does not depend on the
    // stored module size either.
    if (s.Profinet_MarqMultiEnabled != 0)
        return kMultiBarcodeIdent;
    return identBySize(kMarq, s.Profinet_SenOut_ModuleSize);
}
int32_t marqControlIdent(const ProfinetModuleMapSettings& s) {
    constexpr SizeIdent kIdents[] = {{16, 0x04},  {32, 0x05},  {64, 0x06},  {128, 0x07},
                                     {256, 0x08}, {512, 0x09}, {1024, 0x10}};
    return IsMarqProductLine() ? identBySize(kIdents, s.Profinet_MARQCTRL_StringSize) : 0;
}
// Size 0 has a row of its own: the module is then just the 18-byte head and still has an ident
// number. The response table follows the same pattern.
int32_t commandRequestIdent(const ProfinetModuleMapSettings& s) {
    constexpr SizeIdent kIdents[] = {{0, 0x12}, {32, 0x13}, {64, 0x14}, {128, 0x15}};
    return identBySize(kIdents, s.Profinet_CCReq_StringSize);
}
int32_t commandResponseIdent(const ProfinetModuleMapSettings& s) {
    constexpr SizeIdent kIdents[] = {{0, 0x50}, {32, 0x51}, {64, 0x52}, {128, 0x53}};
    return identBySize(kIdents, s.Profinet_CCResp_StringSize);
}

// The last row, with item id 0, ends every walk over the table and must stay last. Its function
// pointers are null, so it must never be handed to IdentNumber, InputSize or OutputSize.
constexpr ProfinetModuleRow kMarqRows[] = {
    {kProfinetInspectionResult, 1, 1, inspectionResultIdent, inspectionResultInput, none},
    {kProfinetDeviceControl, 1, 2, deviceControlIdent, deviceControlBytes, deviceControlBytes},
    {kProfinetSensorOutput, 2, 1, sensorOutputIdent, sensorOutputInput, none},
    {kProfinetMarqControl, 3, 1, marqControlIdent, marqControlInput, marqControlOutput},
    {kProfinetCommandRequest, 4, 1, commandRequestIdent, none, commandRequestOutput},
    {kProfinetCommandResponse, 4, 2, commandResponseIdent, commandResponseInput, none},
    {0, 0, 0, nullptr, nullptr, nullptr},
};

// The general-inspection edition has no compare control; the command
// channel moves up to slot 3.
constexpr ProfinetModuleRow kTolvRows[] = {
    {kProfinetInspectionResult, 1, 1, inspectionResultIdent, inspectionResultInput, none},
    {kProfinetDeviceControl, 1, 2, deviceControlIdent, deviceControlBytes, deviceControlBytes},
    {kProfinetSensorOutput, 2, 1, sensorOutputIdent, sensorOutputInput, none},
    {kProfinetCommandRequest, 3, 1, commandRequestIdent, none, commandRequestOutput},
    {kProfinetCommandResponse, 3, 2, commandResponseIdent, commandResponseInput, none},
    {0, 0, 0, nullptr, nullptr, nullptr},
};

const ProfinetModuleRow* rows() {
    return GetEdition() == Edition::Tolv ? kTolvRows : kMarqRows;
}

// The field is chosen by a member pointer, so flags and sizes share one locking path. When the
// lock is not obtained, its code goes back to the caller and the map stays as it was.
template <class Value>
int32_t store(ProfinetModuleMapSettings& map, Value ProfinetModuleMapSettings::*field,
              Value value) {
    const int32_t lock = LockSettings();
    if (lock != kSettingsLockHeld)
        return lock;
    map.*field = value;
    UnlockSettings();
    return 0;
}

// Stores first and notifies second, so a failed lock produces no notification. The store has
// already released the lock when the handler runs.
int32_t setEnabled(ProfinetModuleMapSettings& map, uint8_t ProfinetModuleMapSettings::*field,
                   int32_t event, uint8_t value, int32_t ctxA, int32_t ctxB) {
    constexpr uint16_t kEnabledSid = 628;
    constexpr uint16_t kDisabledSid = 590;
    const int32_t lock = store(map, field, value);
    if (lock != 0)
        return lock;
    // Any non-zero value is reported as enabled, although the map keeps the value exactly as
    // given: 2 is stored as 2.
    const char16_t* text = LookupSidText(value != 0 ? kEnabledSid : kDisabledSid);
    OnConfigurationChanged(event, ctxA, ctxB, kDeviceSettingsEvent, text != nullptr ? text : u"");
    return 0;
}

} // namespace

// Only the address is kept, so the map must outlive the table.
ProfinetModuleTable::ProfinetModuleTable(ProfinetModuleMapSettings& map) : mMap(&map) {}

int32_t ProfinetModuleTable::IdentNumber(const ProfinetModuleRow& row) const {
    return row.identNumber(*mMap);
}

int32_t ProfinetModuleTable::InputSize(const ProfinetModuleRow& row) const {
    return row.inputSize(*mMap);
}

int32_t ProfinetModuleTable::OutputSize(const ProfinetModuleRow& row) const {
    return row.outputSize(*mMap);
}

// The count leaves out the ending row, so a search for id 0 gives null rather than that row. The
// compare control item gives null in the Tolv edition, whose table lacks it.
const ProfinetModuleRow* ProfinetModuleTable::FindItem(int32_t itemId) const {
    const ProfinetModuleRow* table = rows();
    for (int32_t i = 0; i < GetItemCount(); ++i)
        if (table[i].itemId == itemId)
            return &table[i];
    return nullptr;
}

int32_t ProfinetModuleTable::GetItemCount() const {
    int32_t count = 0;
    for (const ProfinetModuleRow* row = rows(); row->itemId != 0; ++row)
        ++count;
    return count;
}

// Answers from the stored flag alone, without asking whether this edition's table has a row for
// the item.
bool ProfinetModuleTable::IsItemEnabled(int32_t itemId) const {
    const ProfinetModuleMapSettings& s = *mMap;
    switch (itemId) {
    case kProfinetInspectionResult:
        return s.Profinet_InspRst_Enabled != 0;
    case kProfinetDeviceControl:
        return s.Profinet_DevCtrl_Enabled != 0;
    case kProfinetMarqControl:
        return s.Profinet_MarqCtrl_Enabled != 0;
    case kProfinetCommandRequest:
        return s.Profinet_CCReq_Enabled != 0;
    case kProfinetCommandResponse:
        return s.Profinet_CCResp_Enabled != 0;
    case kProfinetSensorOutput:
        return s.Profinet_SenOut_Enabled != 0;
    default:
        return false;
    }
}

// The answer is a text id, not a text; 0 marks an id without a name, kProfinetNoItem among them.
uint16_t ProfinetModuleTable::GetItemNameSid(int32_t itemId) const {
    switch (itemId) {
    case kProfinetInspectionResult:
        return 1065;
    case kProfinetDeviceControl:
        return 578;
    case kProfinetMarqControl:
        return 69;
    case kProfinetCommandRequest:
        return 131;
    case kProfinetCommandResponse:
        return 132;
    case kProfinetSensorOutput:
        return 1452;
    default:
        return 0;
    }
}

uint8_t ProfinetModuleTable::GetInspectionResultEnabled() const {
    return mMap->Profinet_InspRst_Enabled;
}
uint8_t ProfinetModuleTable::GetDeviceControlEnabled() const {
    return mMap->Profinet_DevCtrl_Enabled;
}
uint8_t ProfinetModuleTable::GetMarqControlEnabled() const {
    return mMap->Profinet_MarqCtrl_Enabled;
}
uint8_t ProfinetModuleTable::GetCommandRequestEnabled() const {
    return mMap->Profinet_CCReq_Enabled;
}
uint8_t ProfinetModuleTable::GetCommandResponseEnabled() const {
    return mMap->Profinet_CCResp_Enabled;
}
uint8_t ProfinetModuleTable::GetSensorOutputEnabled() const {
    return mMap->Profinet_SenOut_Enabled;
}
// This flag alters the sensor output item instead of enabling an item of its own, so it has no row
// and no id.
uint8_t ProfinetModuleTable::GetMultiBarcodeEnabled() const {
    return mMap->Profinet_MarqMultiEnabled;
}
int32_t ProfinetModuleTable::GetMarqControlStringSize() const {
    return mMap->Profinet_MARQCTRL_StringSize;
}
int32_t ProfinetModuleTable::GetCommandRequestStringSize() const {
    return mMap->Profinet_CCReq_StringSize;
}
int32_t ProfinetModuleTable::GetCommandResponseStringSize() const {
    return mMap->Profinet_CCResp_StringSize;
}
int32_t ProfinetModuleTable::GetSensorOutputModuleSize() const {
    return mMap->Profinet_SenOut_ModuleSize;
}

// With everything enabled on the Marq product line, no multi-barcode map, module size 64 and
// response size 32, the items take 30 + 6 + 80 + 50 + 6 = 172 bytes, which leaves 1268.
int32_t ProfinetModuleTable::GetFreeInputSpace() const {
    const ProfinetModuleMapSettings& s = *mMap;
    // Widening the first term makes the whole sum 64-bit, so several saturated sizes can be added
    // without overflow.
    int64_t used = static_cast<int64_t>(inspectionResultInput(s)) + deviceControlBytes(s) +
                   sensorOutputInput(s) + commandResponseInput(s);
    if (IsMarqProductLine())
        used += marqControlInput(s);
    return saturated(kProfinetTotalSpace - used);
}

// Device control counts here as well as in the input budget, since its 6 bytes go both ways. With
// request size 32 and compare string size 128 on the Marq product line, 6 + 50 + 136 = 192 bytes
// are used and 1248 remain.
int32_t ProfinetModuleTable::GetFreeOutputSpace() const {
    const ProfinetModuleMapSettings& s = *mMap;
    int64_t used = static_cast<int64_t>(deviceControlBytes(s)) + commandRequestOutput(s);
    if (IsMarqProductLine())
        used += marqControlOutput(s);
    return saturated(kProfinetTotalSpace - used);
}

int32_t ProfinetModuleTable::GetTotalSpace() const {
    return kProfinetTotalSpace;
}

// Each of these setters pairs one flag with its own event number; a new one needs both. The result
// is 0 or the code of the failed lock.
int32_t ProfinetModuleTable::SetInspectionResultEnabled(uint8_t value, int32_t ctxA, int32_t ctxB) {
    return setEnabled(*mMap, &ProfinetModuleMapSettings::Profinet_InspRst_Enabled, 2245, value,
                      ctxA, ctxB);
}
int32_t ProfinetModuleTable::SetDeviceControlEnabled(uint8_t value, int32_t ctxA, int32_t ctxB) {
    return setEnabled(*mMap, &ProfinetModuleMapSettings::Profinet_DevCtrl_Enabled, 2246, value,
                      ctxA, ctxB);
}
int32_t ProfinetModuleTable::SetMarqControlEnabled(uint8_t value, int32_t ctxA, int32_t ctxB) {
    return setEnabled(*mMap, &ProfinetModuleMapSettings::Profinet_MarqCtrl_Enabled, 2247, value,
                      ctxA, ctxB);
}
int32_t ProfinetModuleTable::SetCommandRequestEnabled(uint8_t value, int32_t ctxA, int32_t ctxB) {
    return setEnabled(*mMap, &ProfinetModuleMapSettings::Profinet_CCReq_Enabled, 2248, value, ctxA,
                      ctxB);
}
int32_t ProfinetModuleTable::SetCommandResponseEnabled(uint8_t value, int32_t ctxA, int32_t ctxB) {
    return setEnabled(*mMap, &ProfinetModuleMapSettings::Profinet_CCResp_Enabled, 2249, value, ctxA,
                      ctxB);
}
int32_t ProfinetModuleTable::SetSensorOutputEnabled(uint8_t value, int32_t ctxA, int32_t ctxB) {
    return setEnabled(*mMap, &ProfinetModuleMapSettings::Profinet_SenOut_Enabled, 2250, value, ctxA,
                      ctxB);
}
// Outside the Tolv edition this changes the size and the ident number of the sensor output
// together.
int32_t ProfinetModuleTable::SetMultiBarcodeEnabled(uint8_t value, int32_t ctxA, int32_t ctxB) {
    return setEnabled(*mMap, &ProfinetModuleMapSettings::Profinet_MarqMultiEnabled, 2251, value,
                      ctxA, ctxB);
}

// The new size moves both the output bytes and the ident number of the compare control. The
// notification carries the number itself instead of an enabled or disabled text.
int32_t ProfinetModuleTable::SetMarqControlStringSize(int32_t value, int32_t ctxA, int32_t ctxB) {
    const int32_t lock =
        store(*mMap, &ProfinetModuleMapSettings::Profinet_MARQCTRL_StringSize, value);
    if (lock != 0)
        return lock;
    OnParameterChanged(2255, ctxA, ctxB, kDeviceSettingsEvent, value);
    return 0;
}
