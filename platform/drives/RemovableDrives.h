#pragma once

#include "platform/drives/DriveProvider.h"

#include <cstdint>

// The removable-drive scan: the letters of removable drives, fixed drives
// on the USB bus and (unless left out) network drives, in letter order,
// optionally only those that hold the maker's folder.

constexpr uint32_t kDriveLetterCount = 26;

// Word 0 the count, then the letters found; shared and rewritten by every scan.
struct DriveTable {
    uint16_t count;
    char16_t letters[kDriveLetterCount];
};
static_assert(sizeof(DriveTable) == 2 * (1 + kDriveLetterCount), "count and 26 letters");

const DriveTable& FindRemovableDrives(bool makerFolderOnly, bool leaveOutNetwork = false);

// Whether the scan takes the drive of that letter, the maker's folder aside.
bool IsRemovableDrive(const DriveProvider& drives, char16_t letter, bool leaveOutNetwork);

// True when the drive's root holds the folder "Tarvek", in any case.
bool HasMakerFolder(char16_t letter);

// The letter of the lowest bit set among bits 0 to 25 (A to Z), else 0.
char16_t DriveLetterFromMask(uint32_t mask);

// The drives the scan asks; null (the start) asks the host's, as HostDrives
// finds them at each call.
void SetDriveProvider(const DriveProvider* provider);
