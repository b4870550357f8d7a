#pragma once

#include "wizard/DriveRows.h"

#include <optional>
#include <string>
#include <vector>

// What the Copy button does with the chosen row, apart from the dialog.

enum class CopyOutcome {
    Copied,
    NoDriveDetected, // the placeholder row was chosen
    NoDriveSelected,
    NoBasePath,
    CopyFailed,
};

// selectedText: the chosen row's text, none when no row is chosen; rows:
// the list shown; drives: the drives as they are now.
CopyOutcome CopyFirmwareToRow(const std::optional<std::string>& selectedText,
                              const std::vector<DriveRow>& rows, const DriveProvider& drives,
                              const std::string& commandLine);

// The message box text of an outcome other than Copied.
std::string CopyOutcomeMessage(CopyOutcome outcome, const std::string& rowText);
