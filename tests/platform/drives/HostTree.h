#pragma once

// Host trees for the tests of the drive scan and of what lists drives.

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// The sysfs folder of the block devices of a USB stick's disk.
constexpr char kStick[] =
    "devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block";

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

