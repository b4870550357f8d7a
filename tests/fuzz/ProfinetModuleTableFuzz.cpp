// The PROFINET module map and every other setting reach the module table and
// the access functions unchecked from "DevConf.xml". Whatever a document
// holds, the table's sizes, idents and free space and every getter must be
// worked out without overflow or a read outside a record, a disabled item
// adds nothing, each getter hands back a value its setter would take, and
// no getter changes the stored settings.
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/SystemData.h"
#include "inspection/DeviceModel.h"
#include "vision/base/BlockHeap.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kWorkHeapBytes = 400000;
constexpr uint32_t kDocumentCapacity = 200000;

struct FuzzState {
    std::vector<uint8_t> workStorage = std::vector<uint8_t>(kWorkHeapBytes);
    BlockHeap work;
    std::vector<char> before = std::vector<char>(kDocumentCapacity);
    std::vector<char> after = std::vector<char>(kDocumentCapacity);

    FuzzState() { work.init(workStorage.data(), kWorkHeapBytes); }
};

FuzzState& state() {
    static FuzzState fuzzState;
    return fuzzState;
}

void check(bool holds) {
    if (!holds)
        std::abort();
}

void exerciseTable() {
    const ProfinetModuleTable& table = GetProfinetModuleTable();
    for (int32_t item = 0; item <= 8; ++item) {
        const ProfinetModuleRow* row = table.FindItem(item);
        if (row == nullptr)
            continue;
        const int32_t in = table.InputSize(*row);
        const int32_t out = table.OutputSize(*row);
        table.IdentNumber(*row);
        if (!table.IsItemEnabled(item))
            check(in == 0 && out == 0);
    }
    table.GetFreeInputSpace();
    table.GetFreeOutputSpace();
    DevSettingsGetCustomMapSize();
    DevSettingsGetIndustrialEthMapLimit();
    DevSettingsIsSenOutModuleSizeEnough(-1);
}

void exerciseGetters() {
    int32_t value = 0;
    check(DevSettingsGetInputPolarity(value) >= 0 && DevSettingsIsValidBinary(value));
    DevSettingsGetActivePullup(value);
    check(DevSettingsIsValidBinary(value));
    DevSettingsGetInspLogMode(value);
    check(value >= 0 && value <= 3);
    DevSettingsGetTriggerMode(value);
    check(DevSettingsIsTriggerModeAllowed(value));
    DevSettingsGetInternalTriggerPeriod(value);
    check(DevSettingsIsValidTriggerPeriod(value));
    DevSettingsGetInternalStrobeMode(value);
    check(DevSettingsIsValidStrobeMode(value));
    DevSettingsGetSameCodeTimeout(value);
    DevSettingsGetExportTimeout(value);
    check(value == -1 || value == 1);
    DevSettingsGetLanguageIndex(value);
    check(value >= 0 && value <= 10);
    for (int32_t output = 1; output <= kOutputCount; ++output) {
        int32_t mode, function, map, mapFunction, number, sort, width;
        DevSettingsGetOutput(output, mode, function, map, mapFunction, number, sort, width);
        check(DevSettingsIsValidOutputFunction(function) && DevSettingsIsValidOutputWidth(width));
        check(map >= 0 && map <= 127 && number >= 1 && number <= 10 && sort >= 1 && sort <= 3);
    }
    char16_t name[kSensorNameUnits];
    DevSettingsGetSensorName(name, kSensorNameUnits);
    CommToolToken token;
    DevSettingsGetCommandFieldDelim(token);
    check(token.Length >= 0 && token.Length <= kTokenBytes);
}

bool print(std::vector<char>& buffer, uint32_t& length) {
    return GetDeviceSettings().ToXml(buffer.data(), kDocumentCapacity, &state().work, length);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The readers' messages would only slow the run.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 1;
    GetSystemData();
    state();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > kDocumentCapacity)
        return 0;
    FuzzState& s = state();
    std::vector<char> text(data, data + size);
    DeviceSettings settings;
    if (!settings.FromXml(text.data(), static_cast<uint32_t>(size), &s.work))
        return 0;
    // Both editions, each on a model of its own line and on one of the other.
    const struct {
        Edition edition;
        uint32_t productLine;
    } models[] = {{Edition::Marq, 2}, {Edition::Marq, 1}, {Edition::Tolv, 1}, {Edition::Tolv, 2}};
    for (const auto& m : models) {
        SetEdition(m.edition);
        GetDeviceModelInfo().SetFields(2, 0, m.productLine, 1, 1, 1, 0, 2);
        check(DevSettingsCopyIn(settings) == kDevSettingsOk);
        uint32_t beforeLength = 0;
        check(print(s.before, beforeLength));
        exerciseTable();
        exerciseGetters();
        uint32_t afterLength = 0;
        check(print(s.after, afterLength));
        check(beforeLength == afterLength &&
              std::memcmp(s.before.data(), s.after.data(), beforeLength) == 0);
    }
    check(s.work.checkEmpty());
    return 0;
}
