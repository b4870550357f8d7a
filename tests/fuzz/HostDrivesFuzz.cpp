// The mount table is read as text from under a root folder that a setting
// names: any bytes give drives only among D to Z, each answering every
// query, and never a read outside what the file holds.
#include "platform/drives/HostDrives.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string gRoot;

void check(bool holds) {
    if (!holds)
        std::abort();
}

void removeTree() {
    std::system(("rm -rf '" + gRoot + "'").c_str());
}

// A tree with a disk of each kind that the mount lines may name.
void makeTree() {
    char name[] = "/tmp/quelo_drives_fuzzXXXXXX";
    gRoot = mkdtemp(name);
    const std::string usb = "sys/devices/pci0/usb1/1-1/block/sdb";
    const std::string sata = "sys/devices/pci0/ata1/block/sda";
    const std::string script = "cd '" + gRoot + "' && mkdir -p proc/self sys/class/block " + usb +
                               "/sdb1 " + sata + " && echo 1 > " + usb + "/removable && echo 1 > " +
                               usb + "/sdb1/partition && echo 0 > " + sata +
                               "/removable && ln -s ../../devices/pci0/usb1/1-1/block/sdb/sdb1 "
                               "sys/class/block/sdb1 && ln -s ../../devices/pci0/ata1/block/sda "
                               "sys/class/block/sda";
    check(std::system(script.c_str()) == 0);
    std::atexit(removeTree);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    makeTree();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream mountinfo(gRoot + "/proc/self/mountinfo", std::ios::binary | std::ios::trunc);
        mountinfo.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const HostDrives drives(gRoot);
    const uint32_t mask = drives.LogicalDriveMask();
    check((mask & ~0x03FFFFF8u) == 0);
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
        const bool inUse = (mask & (1u << (letter - u'A'))) != 0;
        uint32_t bus = 0;
        VolumeInfo volume;
        check(drives.QueryStorageDeviceDescriptor(letter, bus) == inUse);
        check(drives.GetVolumeInformation(letter, volume) == inUse);
        check(drives.RootOf(letter).empty() != inUse);
        check((drives.TypeOf(letter) == DriveType::NoRootDir) != inUse);
    }
    return 0;
}
