/*
 * Turns the removable drives that have a usable volume into list rows. The given provider is
 * installed just for the scan and taken out again, while volumes and roots are asked of it
 * directly.
 */
#include "wizard/DriveRows.h"

#include "platform/drives/RemovableDrives.h"

std::vector<DriveRow> ListDriveRows(const DriveProvider& drives) {
    SetDriveProvider(&drives);
    const DriveTable& table = FindRemovableDrives(false, true);
    SetDriveProvider(nullptr);
    std::vector<DriveRow> rows;
    for (uint16_t i = 0; i < table.count; ++i) {
        const char16_t letter = table.letters[i];
        VolumeInfo volume;
        // A drive without a medium answers no volume, or zero flags.
        if (!drives.GetVolumeInformation(letter, volume) || volume.fileSystemFlags == 0)
            continue;
        // Root "/media/e" with label "STICK" reads "/media/e  (STICK)".
        const std::string root = drives.RootOf(letter);
        if (!root.empty())
            rows.push_back({volume.label.empty() ? root : root + "  (" + volume.label + ")", root});
    }
    return rows;
}
