#pragma once

// Host trees for the tests of the drive scan and of what lists drives.

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// The sysfs folders of the block devices of a USB stick's disk, of SATA
// disks, of a CD-ROM drive and of a USB hard disk.
constexpr char kStick[] =
    "devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block";
constexpr char kSata[] = "devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block";
constexpr char kCdrom[] = "devices/pci0000:00/0000:00:17.0/ata2/host1/target1:0:0/1:0:0:0/block";
constexpr char kUsbDisk[] =
    "devices/pci0000:00/0000:00:14.0/usb3/3-2/3-2:1.0/host7/target7:0:0/7:0:0:0/block";

// A host's /proc and /sys as a folder tree: mounts, and block devices laid
// out as sysfs lays them (a disk folder with `removable`, its partitions
// inside it, /sys/class/block links to both).
class HostTree {
public:
    HostTree() {
        char name[] = "/tmp/quelo_hostXXXXXX";
        root = mkdtemp(name);
        for (const char* path : {"/proc/self", "/sys/class/block", "/dev/disk/by-label"})
            folder(path);
    }
    ~HostTree() { std::system(("rm -rf '" + root + "'").c_str()); }

    void disk(const std::string& bus, const std::string& name, const std::string& removable) {
        const std::string folder = bus + "/" + name;
        this->folder("/sys/" + folder);
        std::ofstream(root + "/sys/" + folder + "/removable") << removable << "\n";
        link(folder, name);
    }
    void partition(const std::string& bus, const std::string& diskName, const std::string& name) {
        const std::string folder = bus + "/" + diskName + "/" + name;
        this->folder("/sys/" + folder);
        std::ofstream(root + "/sys/" + folder + "/partition") << "1\n";
        link(folder, name);
    }
    // A desktop's disks, none mounted yet: SATA sda (sda2) and sdd (sdd1),
    // the CD-ROM sr0, the stick sdb (sdb1), the USB disk sdc (sdc1).
    void plugDesktopDisks() {
        disk(kSata, "sda", "0");
        partition(kSata, "sda", "sda2");
        disk(kSata, "sdd", "0");
        partition(kSata, "sdd", "sdd1");
        disk(kCdrom, "sr0", "1");
        disk(kStick, "sdb", "1");
        partition(kStick, "sdb", "sdb1");
        disk(kUsbDisk, "sdc", "0");
        partition(kUsbDisk, "sdc", "sdc1");
    }
    void mount(const std::string& line) { mounts += line + "\n"; }
    // Makes the folder and those above it, as mkdir -p.
    void folder(const std::string& path) {
        for (size_t end = path.find('/', 1); ; end = path.find('/', end + 1)) {
            mkdir((root + path.substr(0, end)).c_str(), 0755);
            if (end == std::string::npos)
                break;
        }
    }
    void label(const std::string& escapedLabel, const std::string& device) {
        symlink(("../../" + device).c_str(), (root + "/dev/disk/by-label/" + escapedLabel).c_str());
    }
    std::string write() const {
        std::ofstream(root + "/proc/self/mountinfo") << mounts;
        return root;
    }

    std::string root;

private:
    void link(const std::string& folder, const std::string& name) {
        symlink(("../../" + folder).c_str(), (root + "/sys/class/block/" + name).c_str());
    }
    std::string mounts;
};

