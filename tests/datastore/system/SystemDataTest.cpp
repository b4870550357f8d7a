#include "datastore/system/SystemData.h"

#include "inspection/DeviceModel.h"
#include "inspection/ProductDefaults.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// This program's first call of an accessor builds the singleton.
TEST(SystemData, FirstAccessorBuildsEverythingOnce) {
    GetDeviceModelInfo().SetFields(2, 0, 2, 1, 1, 1, 0, 2);
    ASSERT_NE(GetInspectionDefaults().exposure.maximum, 1048533) << "not filled before";

    InspectionList& list = GetInspectionList();
    EXPECT_EQ(GetInspectionDefaults().exposure.maximum, 1048533)
        << "the inspection list fills the product defaults";
    EXPECT_EQ(GetDeviceSettings().TriggerMode, 48) << "settings built with the model's defaults";

    SystemData& system = GetSystemData();
    EXPECT_EQ(&list, &system.inspectionList);
    EXPECT_EQ(&GetDeviceSettings(), &system.deviceSettings);
    EXPECT_EQ(&GetProfinetModuleTable(), &system.profinetModuleTable);

    GetDeviceSettings().FailHoldTime = 17;
    EXPECT_EQ(GetSystemData().deviceSettings.FailHoldTime, 17) << "never built again";
    EXPECT_EQ(GetInspectionList().FindBySlot(1), nullptr) << "no inspection stored yet";
}

// The settings come first, then the stored inspections (which may read
// them), then the module table over the settings' map: laid out, and so
// built, in that order.
TEST(SystemData, BuildsTheSettingsThenTheListThenTheModuleTable) {
    SystemData& system = GetSystemData();
    const auto at = [](const void* p) { return reinterpret_cast<uintptr_t>(p); };
    EXPECT_LT(at(&system.deviceSettings), at(&system.inspectionList));
    EXPECT_LT(at(&system.inspectionList), at(&system.profinetModuleTable));
}

} // namespace
