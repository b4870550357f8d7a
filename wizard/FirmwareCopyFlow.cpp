#include "wizard/FirmwareCopyFlow.h"

#include "wizard/FirmwareCopy.h"

#include <algorithm>

CopyOutcome CopyFirmwareToRow(const std::optional<std::string>& selectedText,
                              const std::vector<DriveRow>& rows, const std::string& commandLine) {
    if (selectedText && *selectedText == kNoDriveRow)
        return CopyOutcome::NoDriveDetected;
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const DriveRow& r) {
        return selectedText && r.text == *selectedText;
    });
    if (row == rows.end())
        return CopyOutcome::NoDriveSelected;
    const std::string firmwareFolder = MakeFirmwareFolder(row->root);
    std::string sourceFolder;
    if (!GetSearchFolder(commandLine, sourceFolder))
        return CopyOutcome::NoBasePath;
    const std::string name = FindFirmwareFile(commandLine);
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
