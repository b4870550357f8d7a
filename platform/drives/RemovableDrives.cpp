/*
 * Finds the letters of removable drives by asking a DriveProvider for the drive mask, each drive's
 * type and bus, and its root folder. The provider set by SetDriveProvider answers when there is
 * one, else a HostDrives built for the call. A scan walks the mask from A upwards, tests the type
 * first and reads a root's entries only when the maker's folder is asked for. The result lives in
 * one shared table, so a caller that needs it past the next scan must copy it.
 */
#include "platform/drives/RemovableDrives.h"

#include "platform/drives/HostDrives.h"

#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace {

constexpr char kMakerFolder[] = "tarvek";

DriveTable gDriveTable;
// Not owned: the provider must stay alive until another one, or null, is set.
const DriveProvider* gDriveProvider = nullptr;

template <typename Ask>
auto askDrives(Ask ask) {
    if (gDriveProvider != nullptr)
        return ask(*gDriveProvider);
    // This HostDrives is gone on return, so what ask hands back must not refer into it.
    const HostDrives host(HostDrives::RootFromEnvironment());
    return ask(host);
}

bool isMakerFolderName(const char* name) {
    // With the lengths equal, the loop below cannot index past the end of name.
    if (std::strlen(name) != sizeof kMakerFolder - 1)
        return false;
    for (size_t i = 0; kMakerFolder[i] != 0; ++i) {
        // Folds ASCII capitals only ('T' 84 becomes 't' 116), whatever the locale, so kMakerFolder
        // itself must stay in lower case.
        const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] + 32) : name[i];
        if (c != kMakerFolder[i])
            return false;
    }
    return true;
}

bool isFolder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Drive folders are matched without regard to case, as on the sensor's
// drives, whatever the host's file system does.
bool hasMakerFolderIn(const std::string& root) {
    if (root.empty())
        return false;
    DIR* folder = opendir(root.c_str());
    if (folder == nullptr)
        return false;
    bool found = false;
    while (const dirent* entry = readdir(folder)) {
        // A plain file of that name does not end the search, since a folder spelled in another
        // case may still follow.
        if (isMakerFolderName(entry->d_name) && isFolder(root + "/" + entry->d_name)) {
            found = true;
            break;
        }
    }
    closedir(folder);
    return found;
}

} // namespace

bool IsRemovableDrive(const DriveProvider& drives, char16_t letter, bool leaveOutNetwork) {
    uint32_t busType = kBusTypeUnknown;
    switch (drives.TypeOf(letter)) {
    case DriveType::Removable:
        return true;
    case DriveType::Fixed:
        // A fixed drive whose descriptor cannot be read does not count as removable.
        return drives.QueryStorageDeviceDescriptor(letter, busType) && busType == kBusTypeUsb;
    case DriveType::Remote:
        return !leaveOutNetwork;
    default:
        return false;
    }
}

char16_t DriveLetterFromMask(uint32_t mask) {
    for (uint32_t bit = 0; bit < kDriveLetterCount; ++bit) {
        if ((mask & (1u << bit)) != 0)
            return static_cast<char16_t>(u'A' + bit);
    }
    return 0;
}

// Bits above Z name no drive letter and are not looked at.
const DriveTable& FindRemovableDrives(bool makerFolderOnly, bool leaveOutNetwork) {
    gDriveTable = DriveTable{};
    askDrives([&](const DriveProvider& drives) {
        const uint32_t mask = drives.LogicalDriveMask();
        for (uint32_t bit = 0; bit < kDriveLetterCount; ++bit) {
            // The mask is cut to one bit, giving that bit's letter or 0: with mask 0x14, bit 2
            // gives 'C', bit 3 gives 0 and bit 4 gives 'E'.
            const char16_t letter = DriveLetterFromMask(mask & (1u << bit));
            if (letter == 0 || !IsRemovableDrive(drives, letter, leaveOutNetwork))
                continue;
            if (!makerFolderOnly || hasMakerFolderIn(drives.RootOf(letter)))
                gDriveTable.letters[gDriveTable.count++] = letter;
        }
        return 0;
    });
    return gDriveTable;
}

bool HasMakerFolder(char16_t letter) {
    return askDrives([&](const DriveProvider& drives) {
        return hasMakerFolderIn(drives.RootOf(letter));
    });
}

void SetDriveProvider(const DriveProvider* provider) {
    gDriveProvider = provider;
}
