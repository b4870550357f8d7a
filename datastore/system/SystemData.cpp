#include "datastore/system/SystemData.h"

#include <cstdlib>
#include <new>

namespace {

// Static storage that no destructor runs over at exit: only the stored
// inspections are given back then.
alignas(SystemData) unsigned char gStorage[sizeof(SystemData)];
bool gConstructionStarted = false;

SystemData& system() {
    return *std::launder(reinterpret_cast<SystemData*>(gStorage));
}

void destroyInspectionList() {
    system().inspectionList.~InspectionList();
}

} // namespace

SystemData& GetSystemData() {
    if (!gConstructionStarted) {
        // Set first: the members' constructors may reach the settings built
        // before them.
        gConstructionStarted = true;
        new (gStorage) SystemData;
        std::atexit(destroyInspectionList);
    }
    return system();
}

DeviceSettings& GetDeviceSettings() {
    return GetSystemData().deviceSettings;
}

InspectionList& GetInspectionList() {
    return GetSystemData().inspectionList;
}

ProfinetModuleTable& GetProfinetModuleTable() {
    return GetSystemData().profinetModuleTable;
}
