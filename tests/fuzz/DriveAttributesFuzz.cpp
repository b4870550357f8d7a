// The drive scan reads what sysfs and /dev say of each mounted disk: the
// `removable` mark of the disk or its partition, the bus its device path
// passes through, the label links and the maker's folder on the drive. Any
// of these, with a well-formed mount table, give drives that answer every
// query and a scan that lists only removable drives and fixed drives on the
// USB bus, in letter order, never anything outside the tree.
#include "platform/drives/HostDrives.h"
#include "platform/drives/RemovableDrives.h"
#include "tests/fuzz/FuzzHarness.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kMostDevices = 4;
const char* const kFileSystems[] = {"vfat", "ext4", "iso9660", "udf", "tmpfs", "nfs", "exfat", "ntfs"};

// One component of a path, from any bytes.
std::string component(FuzzedDataProvider& bytes, size_t most, const char* otherwise) {
    std::string name = bytes.ConsumeRandomLengthString(most);
    for (char& c : name)
        c = c == '/' || c == '\0' ? '_' : c;
    return name.empty() || name == "." || name == ".." ? otherwise : name;
}

void writeText(const fs::path& path, const std::string& text) {
    fuzz::writeFile(path.string(), reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

struct Device {
    std::string name;
    std::string fileSystem;
    std::string bus;
    std::string label;
    bool hasLabel = false;
};

// The disk's folder under sys/devices, its link in sys/class/block, its
// label link and its mount point with whatever the bytes put in its root.
Device makeDevice(FuzzedDataProvider& bytes, const fs::path& root, int index, std::string& mounts) {
    const uint8_t flags = bytes.ConsumeIntegral<uint8_t>();
    const bool partition = flags & 1;
    Device device;
    device.name = std::string("sd") + char('a' + index) + (partition ? "1" : "");
    device.fileSystem = kFileSystems[flags >> 5];
    device.bus = (flags & 2) ? "usb" + component(bytes, 4, "1") : component(bytes, 6, "pci0");
    const fs::path disk = root / "sys/devices" / device.bus / ("sd" + std::string(1, char('a' + index)));
    const fs::path node = partition ? disk / device.name : disk;
    fs::create_directories(node);
    writeText(disk / "removable", bytes.ConsumeRandomLengthString(8));
    if (partition) {
        writeText(node / "partition", "1\n");
        if (flags & 4)
            writeText(node / "removable", bytes.ConsumeRandomLengthString(8));
    }
    fs::create_directory_symlink(fs::relative(node, root / "sys/class/block"),
                                 root / "sys/class/block" / device.name);
    device.hasLabel = flags & 8;
    if (device.hasLabel) {
        device.label = component(bytes, 20, "L");
        std::error_code taken;
        fs::create_symlink("../../" + (flags & 16 ? device.name : component(bytes, 6, "sdz")),
                           root / "dev/disk/by-label" / device.label, taken);
    }
    const std::string mountPoint = "/media/d" + std::to_string(index);
    const fs::path drive = root / mountPoint.substr(1);
    fs::create_directories(drive);
    const std::string maker = component(bytes, 8, "Tarvek");
    if (bytes.ConsumeBool())
        fs::create_directory(drive / maker);
    else
        writeText(drive / maker, "");
    mounts += std::to_string(30 + index) + " 1 8:" + std::to_string(bytes.ConsumeIntegral<uint8_t>() % 8) +
              " / " + mountPoint + " rw - " + device.fileSystem + " /dev/" + device.name + " rw\n";
    return device;
}

void checkScan(const HostDrives& drives, bool makerFolderOnly) {
    const DriveTable& table = FindRemovableDrives(makerFolderOnly);
    fuzz::check(table.count <= kDriveLetterCount);
    for (uint16_t i = 0; i < table.count; ++i) {
        const char16_t letter = table.letters[i];
        fuzz::check(i == 0 || table.letters[i - 1] < letter);
        fuzz::check((drives.LogicalDriveMask() >> (letter - u'A') & 1) != 0);
        uint32_t bus = kBusTypeUnknown;
        const DriveType type = drives.TypeOf(letter);
        fuzz::check(type == DriveType::Removable ||
                    (type == DriveType::Fixed && drives.QueryStorageDeviceDescriptor(letter, bus) &&
                     bus == kBusTypeUsb));
        fuzz::check(!makerFolderOnly || HasMakerFolder(letter));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path root = fuzz::subfolder("drives");
    for (const char* top : {"proc", "sys", "dev", "media"})
        fs::remove_all(root / top);
    fs::create_directories(root / "proc/self");
    fs::create_directories(root / "sys/class/block");
    fs::create_directories(root / "dev/disk/by-label");
    FuzzedDataProvider bytes(data, size);
    std::string mounts;
    Device devices[kMostDevices];
    int count = 0;
    while (count < kMostDevices && bytes.remaining_bytes() > 0) {
        devices[count] = makeDevice(bytes, root, count, mounts);
        ++count;
    }
    writeText(root / "proc/self/mountinfo", mounts);

    const HostDrives drives(root.string());
    const uint32_t mask = drives.LogicalDriveMask();
    fuzz::check((mask & ~0x03FFFFF8u) == 0);
    for (char16_t letter = u'D'; letter < u'D' + count; ++letter) {
        if ((mask >> (letter - u'A') & 1) == 0)
            continue;
        // The mount points sort as the devices were made; a device number
        // met again gives no letter, so only a drive's kind is checked.
        const DriveType type = drives.TypeOf(letter);
        fuzz::check(type == DriveType::Removable || type == DriveType::Fixed ||
                    type == DriveType::CdRom);
        VolumeInfo volume;
        fuzz::check(drives.GetVolumeInformation(letter, volume));
        fuzz::check(volume.label.size() <= 20 && volume.label.find('\0') == std::string::npos);
        fuzz::check(drives.RootOf(letter).compare(0, root.string().size(), root.string()) == 0);
    }
    SetDriveProvider(&drives);
    checkScan(drives, false);
    checkScan(drives, true);
    SetDriveProvider(nullptr);
    return 0;
}
