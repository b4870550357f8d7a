/*
 * Carries out one press of the Copy button without touching any window. The chosen text is matched
 * to a row, the drive is looked for again, its firmware folder is prepared and the image is
 * searched afresh and copied. The first step that fails decides the outcome, which a second
 * function turns into message text.
 */
#include "wizard/FirmwareCopyFlow.h"

#include "wizard/FirmwareCopy.h"

#include <algorithm>

namespace {

// A drive unmounted since the list was filled may leave its mount point
// behind, a folder of the host's own disk: the copy must not go there.
bool isStillListed(const DriveRow& row, const DriveProvider& drives) {
    const std::vector<DriveRow> now = ListDriveRows(drives);
    // Compared by root, so a drive whose label changed since the list was filled still counts.
    return std::any_of(now.begin(), now.end(),
                       [&](const DriveRow& r) { return r.root == row.root; });
}

} // namespace

CopyOutcome CopyFirmwareToRow(const std::optional<std::string>& selectedText,
                              const std::vector<DriveRow>& rows, const DriveProvider& drives,
                              const std::string& commandLine) {
    // The placeholder is shown in the list but has no entry in rows, so without this test it would
    // end as NoDriveSelected.
    if (selectedText && *selectedText == kNoDriveRow)
        return CopyOutcome::NoDriveDetected;
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const DriveRow& r) {
        return selectedText && r.text == *selectedText;
    });
    if (row == rows.end())
        return CopyOutcome::NoDriveSelected;
    if (!isStillListed(*row, drives))
        return CopyOutcome::CopyFailed;
    const std::string firmwareFolder = MakeFirmwareFolder(row->root);
    std::string sourceFolder;
    if (!GetSearchFolder(commandLine, sourceFolder))
        return CopyOutcome::NoBasePath;
    const std::string name = FindFirmwareFile(commandLine);
    // A missing image or firmware folder arrives here as an empty string, which CopyFirmwareImage
    // refuses, giving CopyFailed.
    return CopyFirmwareImage(sourceFolder, name, firmwareFolder) ? CopyOutcome::Copied
                                                                 : CopyOutcome::CopyFailed;
}

std::string CopyOutcomeMessage(CopyOutcome outcome, const std::string& rowText) {
    switch (outcome) {
    case CopyOutcome::NoDriveDetected:
        return "No USB flash drive has been detected, please make sure USB flash drive is "
               "inserted correctly and try again.";
    case CopyOutcome::NoDriveSelected:
        return "No USB flash drive has been selected.";
    case CopyOutcome::NoBasePath:
        return "Collect base path failed.";
    case CopyOutcome::CopyFailed:
        return "File copy failed, please make sure the selected drive \"" + rowText +
               "\" is not write-protected.";
    case CopyOutcome::Copied:
        break;
    }
    return std::string();
}
