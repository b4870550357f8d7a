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

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// What one input made under the root, removed name by name in reverse
// before the next: walking the folders to clear them costs most of a run.
// The skeleton every input shares is made once.
class MadeTree {
public:
    // A folder whose parent is there; one already there is left as it is.
    void folder(const std::string& path) {
        if (mkdir(path.c_str(), 0755) == 0)
            made.push_back({path, true});
        else
            fuzz::check(errno == EEXIST);
    }

    void file(const std::string& path, const std::string& text) {
        int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (file >= 0)
            made.push_back({path, false});
        else
            file = open(path.c_str(), O_WRONLY | O_TRUNC);
        fuzz::check(file >= 0);
        fuzz::check(text.empty() || write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size()));
        fuzz::check(close(file) == 0);
    }

    // A name already taken is left as it is.
    void link(const std::string& target, const std::string& path) {
        if (symlink(target.c_str(), path.c_str()) == 0)
            made.push_back({path, false});
        else
            fuzz::check(errno == EEXIST);
    }

    void clear() {
        for (auto entry = made.rbegin(); entry != made.rend(); ++entry)
            fuzz::check((entry->second ? rmdir(entry->first.c_str()) : unlink(entry->first.c_str())) == 0);
        made.clear();
    }

private:
    std::vector<std::pair<std::string, bool>> made;  // path, and whether a folder
};

struct Device {
    std::string name;
    std::string fileSystem;
    std::string bus;
    std::string label;
    bool hasLabel = false;
};

// The disk's folder under sys/devices, its link in sys/class/block, its
// label link and its mount point with whatever the bytes put in its root.
Device makeDevice(FuzzedDataProvider& bytes, const std::string& root, int index, std::string& mounts,
                  MadeTree& tree) {
    const uint8_t flags = bytes.ConsumeIntegral<uint8_t>();
    const bool partition = flags & 1;
    Device device;
    const std::string diskName = std::string("sd") + char('a' + index);
    device.name = diskName + (partition ? "1" : "");
    device.fileSystem = kFileSystems[flags >> 5];
    device.bus = (flags & 2) ? "usb" + component(bytes, 4, "1") : component(bytes, 6, "pci0");
    // The node as seen from sys/class/block, where its link lies.
    const std::string fromClass =
        "../../devices/" + device.bus + "/" + diskName + (partition ? "/" + device.name : "");
    const std::string disk = root + "/sys/devices/" + device.bus + "/" + diskName;
    const std::string node = partition ? disk + "/" + device.name : disk;
    tree.folder(root + "/sys/devices/" + device.bus);
    tree.folder(disk);
    if (partition)
        tree.folder(node);
    tree.file(disk + "/removable", bytes.ConsumeRandomLengthString(8));
    if (partition) {
        tree.file(node + "/partition", "1\n");
        if (flags & 4)
            tree.file(node + "/removable", bytes.ConsumeRandomLengthString(8));
    }
    tree.link(fromClass, root + "/sys/class/block/" + device.name);
    device.hasLabel = flags & 8;
    if (device.hasLabel) {
        device.label = component(bytes, 20, "L");
        tree.link("../../" + (flags & 16 ? device.name : component(bytes, 6, "sdz")),
                  root + "/dev/disk/by-label/" + device.label);
    }
    const std::string mountPoint = "/media/d" + std::to_string(index);
    const std::string drive = root + mountPoint;
    tree.folder(drive);
    const std::string maker = component(bytes, 8, "Tarvek");
    if (bytes.ConsumeBool())
        tree.folder(drive + "/" + maker);
    else
        tree.file(drive + "/" + maker, "");
    mounts += std::to_string(30 + index) + " 1 8:" + std::to_string(bytes.ConsumeIntegral<uint8_t>() % 8) +
              " / " + mountPoint + " rw - " + device.fileSystem + " /dev/" + device.name + " rw\n";
    return device;
}

// The folders every input has: the mount table's, the block class's, the
// label links' and the parents of the disks and mount points.
std::string skeleton() {
    const fs::path root = fuzz::subfolder("drives");
    for (const char* folder : {"proc/self", "sys/class/block", "sys/devices", "dev/disk/by-label", "media"})
        fs::create_directories(root / folder);
    return root.string();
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
    static const std::string root = skeleton();
    static MadeTree tree;
    tree.clear();
    FuzzedDataProvider bytes(data, size);
    std::string mounts;
    Device devices[kMostDevices];
    int count = 0;
    while (count < kMostDevices && bytes.remaining_bytes() > 0) {
        devices[count] = makeDevice(bytes, root, count, mounts, tree);
        ++count;
    }
    const std::string table = root + "/proc/self/mountinfo";
    fuzz::writeFile(table, reinterpret_cast<const uint8_t*>(mounts.data()), mounts.size());

    const HostDrives drives(root);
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
        fuzz::check(drives.RootOf(letter).compare(0, root.size(), root) == 0);
    }
    SetDriveProvider(&drives);
    checkScan(drives, false);
    checkScan(drives, true);
    SetDriveProvider(nullptr);
    return 0;
}
