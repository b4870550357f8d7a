#include "datastore/codec/TempConfigFolder.h"

#include "platform/host/HostFiles.h"

#include <algorithm>
#include <cstring>

namespace {

std::string gTempFolder;

} // namespace

int32_t GetTempConfigFolder(char* buffer, int32_t capacity) {
    if (gTempFolder.empty())
        gTempFolder = HostMakePrivateFolder("TempConfig_delete.");
    if (gTempFolder.empty() || buffer == nullptr || capacity <= 0 ||
        gTempFolder.size() + 1 > size_t(std::min(capacity, kTempFolderUnits)))
        return 1;
    std::memcpy(buffer, gTempFolder.c_str(), gTempFolder.size() + 1);
    return 0;
}

bool GetTempConfigPath(const char* name, std::string& path) {
    char folder[kTempFolderUnits];
    if (GetTempConfigFolder(folder, sizeof folder) != 0)
        return false;
    path = std::string(folder) + "/" + name;
    return true;
}

void DeleteTempConfigFolder() {
    if (!gTempFolder.empty())
        HostRemoveFolder(gTempFolder);
    gTempFolder.clear();
}
