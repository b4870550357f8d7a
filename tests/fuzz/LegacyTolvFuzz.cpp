// The first-generation record of a general-inspection "CONFIG.CFG" comes
// from a USB drive: any record is converted or refused, without a read
// outside the file, and a refused one leaves the settings and the empty
// list as they were. The input is the record; the header before it is not
// read by the converters.
#include "datastore/files/LegacyConfigTolv.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/settings/DeviceSettings.h"
#include "datastore/system/SystemData.h"
#include "inspection/DeviceModel.h"
#include "inspection/ProductDefaults.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void check(bool holds) {
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 1;
    SetEdition(Edition::Tolv);
    // A first-generation model of the general-inspection line.
    GetDeviceModelInfo().SetFromLegacyCode(1);
    SetProductDefaults();
    GetInspectionList();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(kLegacyRecordStart, 0);
    file.insert(file.end(), data, data + size);
    GetDeviceSettings().SetDefaults();
    InspectionList& list = GetInspectionList();
    list.Clear();
    int32_t settings = -1, inspections = -1;
    ImportLegacyTolvConfig(LegacyConfigReader(file.data(), file.size()), settings, inspections);
    if (settings == 0 && inspections == 0) {
        check(list.Count() == 3);
    } else {
        check(list.Count() == 0);
        static const DeviceSettings defaults;
        check(std::u16string(GetDeviceSettings().SensorName) == defaults.SensorName);
    }
    list.Clear();
    return 0;
}
