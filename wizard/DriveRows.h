#pragma once

#include "platform/drives/DriveProvider.h"

#include <string>
#include <vector>

// The rows of the wizard's drive list: USB flash drives with a medium,
// network drives left out.

constexpr char kNoDriveRow[] = "No USB drive found.";

struct DriveRow {
    std::string text; // the drive's root, then "  (label)" when it has one
    std::string root; // where the drive's files are on this host
};

// Scans the given drives (the scan asks its default, the host, again
// afterwards) and asks each found drive for its volume.
std::vector<DriveRow> ListDriveRows(const DriveProvider& drives);
