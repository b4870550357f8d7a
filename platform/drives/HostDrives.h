#pragma once

#include "platform/drives/DriveProvider.h"

#include <cstdint>
#include <string>
#include <vector>

// The drives of a Linux host, read once when made: every mount of a whole
// block device in /proc/self/mountinfo gets a letter from D on, in the
// order of the mount points. Its type and bus come from sysfs: an iso9660
// or udf file system is a CD-ROM, a device whose disk says `removable` 1 is
// removable, any other is fixed, on the USB bus when its resolved
// /sys/class/block path passes through a usb component. Network and memory
// file systems get no letter. Only /proc and /sys are read (and the label
// links of /dev/disk/by-label); no device is opened.
//
// Every path is taken under a root folder, "/" on a real host, so tests
// give a tree of their own.
class HostDrives : public DriveProvider {
public:
    explicit HostDrives(const std::string& root);

    // QUELO_DRIVES_ROOT, or "/" when it is not set.
    static std::string RootFromEnvironment();
    // The mount table the drives are read from under that root.
    static std::string MountTable(const std::string& root);

    uint32_t LogicalDriveMask() const override;
    DriveType TypeOf(char16_t letter) const override;
    bool QueryStorageDeviceDescriptor(char16_t letter, uint32_t& busType) const override;
    bool GetVolumeInformation(char16_t letter, VolumeInfo& volume) const override;
    std::string RootOf(char16_t letter) const override;

private:
    struct Drive {
        std::string mountPoint;
        std::string deviceName; // the kernel's, as sdb1
        std::string device;     // major:minor
        DriveType type = DriveType::Unknown;
        bool usb = false;
    };

    const Drive* driveOf(char16_t letter) const;
    void readMounts();
    bool describe(const std::string& fileSystem, const std::string& source, Drive& drive) const;
    std::string labelOf(const std::string& deviceName) const;

    std::string root; // without a trailing slash; empty for "/"
    std::string resolvedRoot; // the same with its links followed, for sysfs paths
    std::vector<Drive> drives; // from D on
};
