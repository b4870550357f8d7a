// The mount table is read as text from under a root folder that a setting
// names: any bytes give drives only among D to Z, each answering every
// query, and never a read outside what the file holds.
#include "platform/drives/HostDrives.h"
#include "tests/fuzz/FuzzHarness.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string gRoot;

// A tree with a disk of each kind that the mount lines may name.
void makeTree() {
    const fs::path root = fuzz::subfolder("drives");
    const fs::path usb = root / "sys/devices/pci0/usb1/1-1/block/sdb";
    const fs::path sata = root / "sys/devices/pci0/ata1/block/sda";
    fs::create_directories(root / "proc/self");
    fs::create_directories(root / "sys/class/block");
    fs::create_directories(usb / "sdb1");
    fs::create_directories(sata);
    const uint8_t one[] = {'1', '\n'};
    const uint8_t zero[] = {'0', '\n'};
    fuzz::writeFile((usb / "removable").string(), one, sizeof one);
    fuzz::writeFile((usb / "sdb1/partition").string(), one, sizeof one);
    fuzz::writeFile((sata / "removable").string(), zero, sizeof zero);
    fs::create_directory_symlink("../../devices/pci0/usb1/1-1/block/sdb/sdb1",
                                 root / "sys/class/block/sdb1");
    fs::create_directory_symlink("../../devices/pci0/ata1/block/sda", root / "sys/class/block/sda");
    gRoot = root.string();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    makeTree();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile(gRoot + "/proc/self/mountinfo", data, size);
    const HostDrives drives(gRoot);
    const uint32_t mask = drives.LogicalDriveMask();
    fuzz::check((mask & ~0x03FFFFF8u) == 0);
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
        const bool inUse = (mask & (1u << (letter - u'A'))) != 0;
        uint32_t bus = 0;
        VolumeInfo volume;
        fuzz::check(drives.QueryStorageDeviceDescriptor(letter, bus) == inUse);
        fuzz::check(drives.GetVolumeInformation(letter, volume) == inUse);
        fuzz::check(drives.RootOf(letter).empty() != inUse);
        fuzz::check((drives.TypeOf(letter) == DriveType::NoRootDir) != inUse);
    }
    return 0;
}
