/*
 * Keeps one temporary folder for the whole process and makes it lazily: GetTempConfigFolder
 * creates it when gTempFolder has no path yet. GetTempConfigPath goes through that call, so merely
 * asking for a file's path can create the folder. Removal of leftovers searches the same parent
 * folders that creation tries.
 */
#include "datastore/codec/TempConfigFolder.h"

#include "platform/host/HostFiles.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kTempFolderPrefix = ".TempConfig_delete.";
constexpr size_t kRandomCharacters = 6;
// The names a configuration's members have.
constexpr const char* kMemberPatterns[] = {"DevConf.xml", "Insp????.bin"};

HostLockedFolder gTempFolder;

// The path's length is checked before the folder is made, so none is created whose path could not
// be returned. With a limit of 512, the slash, 19 prefix characters, six random ones and the
// terminator leave 485 bytes for the parent.
bool makeIn(const std::string& parent, size_t fits) {
    return !parent.empty() &&
           parent.size() + 1 + std::strlen(kTempFolderPrefix) + kRandomCharacters + 1 <= fits &&
           gTempFolder.Make(parent, kTempFolderPrefix);
}

// Beside the file; a drive that cannot be written to is still read, through
// the system's temporary folder.
std::vector<std::string> parentFolders() {
    return {HostCurrentFolder(), HostTempFolder()};
}

} // namespace

int32_t GetTempConfigFolder(char* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity <= 0)
        return 1;
    const size_t fits = size_t(std::min(capacity, kTempFolderUnits));
    if (gTempFolder.Path().empty()) {
        const std::vector<std::string> parents = parentFolders();
        // The search stops at the first parent that works, so the order of parentFolders is the
        // order of preference.
        if (std::none_of(parents.begin(), parents.end(),
                         [fits](const std::string& parent) { return makeIn(parent, fits); }))
            return 1;
    }
    const std::string& folder = gTempFolder.Path();
    // The folder may have been made by an earlier call with a larger buffer.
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
    for (const std::string& parent : parentFolders()) {
        for (const std::string& folder : HostLeftFolders(parent, kTempFolderPrefix)) {
            for (const char* pattern : kMemberPatterns) {
                for (const std::string& name : HostListFiles(folder, pattern))
                    unlink((folder + "/" + name).c_str());
            }
            // rmdir removes only an empty folder, so one that holds other files survives.
            rmdir(folder.c_str());
        }
    }
}
