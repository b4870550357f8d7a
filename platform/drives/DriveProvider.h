#pragma once

#include <cstdint>
#include <string>

// What the removable-drive scan asks of the computer's drives, by letter
// ('A' to 'Z'): which letters are in use, each drive's type, the bus of a
// fixed drive, its volume and where its root is in the host's file system.

// The drive types, numbered as the drive services number them.
enum class DriveType : uint32_t {
    Unknown = 0,
    NoRootDir = 1,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
    RamDisk = 6,
};

constexpr uint32_t kBusTypeUnknown = 0;
constexpr uint32_t kBusTypeUsb = 7;

struct VolumeInfo {
    std::string label;
    uint32_t fileSystemFlags = 0; // 0: no medium
};

class DriveProvider {
public:
    virtual ~DriveProvider() = default;

    // Bit 0 for A, bit 1 for B, and so on.
    virtual uint32_t LogicalDriveMask() const = 0;
    virtual DriveType TypeOf(char16_t letter) const = 0;
    // The bus the drive's storage device reports; false when its volume
    // does not open or the query fails.
    virtual bool QueryStorageDeviceDescriptor(char16_t letter, uint32_t& busType) const = 0;
    // False when the drive has no volume to ask.
    virtual bool GetVolumeInformation(char16_t letter, VolumeInfo& volume) const = 0;
    // The host path of the drive's root folder, empty for a letter not in use.
    virtual std::string RootOf(char16_t letter) const = 0;
};
