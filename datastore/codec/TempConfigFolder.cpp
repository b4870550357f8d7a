#include "datastore/codec/TempConfigFolder.h"

#include "platform/host/HostFiles.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace {

constexpr const char* kTempFolderPrefix = ".TempConfig_delete.";
constexpr size_t kRandomCharacters = 6;
// The names a configuration's members have.
constexpr const char* kMemberPatterns[] = {"DevConf.xml", "Insp????.bin"};

HostLockedFolder gTempFolder;

} // namespace

int32_t GetTempConfigFolder(char* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity <= 0)
        return 1;
    const size_t fits = size_t(std::min(capacity, kTempFolderUnits));
    if (gTempFolder.Path().empty()) {
        const std::string parent = HostCurrentFolder();
        if (parent.empty() ||
            parent.size() + 1 + std::strlen(kTempFolderPrefix) + kRandomCharacters + 1 > fits ||
            !gTempFolder.Make(parent, kTempFolderPrefix))
            return 1;
    }
    const std::string& folder = gTempFolder.Path();
    if (folder.size() + 1 > fits)
        return 1;
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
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
    gTempFolder.Remove();
}

void RemoveLeftTempConfigFolders() {
    for (const std::string& folder : HostLeftFolders(HostCurrentFolder(), kTempFolderPrefix)) {
        for (const char* pattern : kMemberPatterns) {
            for (const std::string& name : HostListFiles(folder, pattern))
                unlink((folder + "/" + name).c_str());
        }
        rmdir(folder.c_str());
    }
}
