#pragma once

#include "datastore/fieldbus/ProfinetModuleTable.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/settings/DeviceSettings.h"

// What lives for the whole program: the live device settings, the stored
// inspections and the PROFINET module table, built in that order on the
// first call of any accessor.
struct SystemData {
    DeviceSettings deviceSettings;
    InspectionList inspectionList;
    ProfinetModuleTable profinetModuleTable{deviceSettings.ProfinetModuleMapSettings};
};

SystemData& GetSystemData();
DeviceSettings& GetDeviceSettings();
InspectionList& GetInspectionList();
ProfinetModuleTable& GetProfinetModuleTable();
