#include "platform/drives/HostDrives.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

constexpr char16_t kFirstHostLetter = u'D';
constexpr uint32_t kHostLetterCount = u'Z' - kFirstHostLetter + 1;
constexpr uint32_t kMountedFlags = 1; // a mounted volume always has its medium

bool isOneOf(const std::string& word, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return word == w; });
}

// Mount points and sources escape blanks, tabs, new lines and backslashes
// as three octal digits.
std::string unescapeOctal(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3' &&
            text[i + 2] >= '0' && text[i + 2] <= '7' && text[i + 3] >= '0' && text[i + 3] <= '7') {
            plain += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 +
                                       (text[i + 3] - '0'));
            i += 3;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// Labels in /dev/disk/by-label escape other bytes as \xHH.
std::string unescapeHex(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
            plain += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

std::string readFirstWord(const std::string& path) {
    std::ifstream in(path);
    std::string word;
    in >> word;
    return word;
}

bool exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

std::string resolved(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

bool passesThroughUsb(const std::string& path) {
    std::istringstream components(path);
    for (std::string component; std::getline(components, component, '/');) {
        if (component.compare(0, 3, "usb") == 0)
            return true;
    }
    return false;
}

// The fields of one mountinfo line that matter here.
struct Mount {
    std::string device;     // major:minor
    std::string fsRoot;     // the mounted folder of the file system
    std::string mountPoint;
    std::string fileSystem;
    std::string source;
};

bool parseMount(const std::string& line, Mount& mount) {
    std::istringstream fields(line);
    std::string id, parent, options, word;
    if (!(fields >> id >> parent >> mount.device >> mount.fsRoot >> mount.mountPoint >> options))
        return false;
    while (fields >> word && word != "-") {
    }
    if (word != "-" || !(fields >> mount.fileSystem >> mount.source))
        return false;
    mount.fsRoot = unescapeOctal(mount.fsRoot);
    mount.mountPoint = unescapeOctal(mount.mountPoint);
    mount.source = unescapeOctal(mount.source);
    return true;
}

} // namespace

HostDrives::HostDrives(const std::string& rootFolder) : root(rootFolder) {
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    if (!root.empty())
        resolvedRoot = resolved(root);
    readMounts();
}

std::string HostDrives::RootFromEnvironment() {
    const char* root = std::getenv("QUELO_DRIVES_ROOT");
    return root != nullptr && *root != 0 ? root : "/";
}

// A drive needs a block device that sysfs knows; a file system that is
// mounted as a whole, not a folder of it bound elsewhere.
bool HostDrives::describe(const std::string& fileSystem, const std::string& source,
                          Drive& drive) const {
    if (source.compare(0, 5, "/dev/") != 0)
        return false;
    drive.deviceName = source.substr(source.rfind('/') + 1);
    if (drive.deviceName.empty() || drive.deviceName == "." || drive.deviceName == "..")
        return false;
    const std::string sysfs = resolved(root + "/sys/class/block/" + drive.deviceName);
    if (sysfs.empty())
        return false;
    // A partition's disk holds the removable mark.
    std::string removable = readFirstWord(sysfs + "/removable");
    if (removable.empty() && exists(sysfs + "/partition"))
        removable = readFirstWord(sysfs + "/../removable");
    if (isOneOf(fileSystem, {"iso9660", "udf"}))
        drive.type = DriveType::CdRom;
    else if (removable == "1")
        drive.type = DriveType::Removable;
    else
        drive.type = DriveType::Fixed;
    const bool inTree = sysfs.compare(0, resolvedRoot.size(), resolvedRoot) == 0;
    drive.usb = passesThroughUsb(inTree ? sysfs.substr(resolvedRoot.size()) : sysfs);
    return true;
}

void HostDrives::readMounts() {
    std::ifstream mountinfo(root + "/proc/self/mountinfo");
    std::vector<Drive> found;
    for (std::string line; std::getline(mountinfo, line);) {
        Mount mount;
        Drive drive;
        if (!parseMount(line, mount) || mount.fsRoot != "/" ||
            !describe(mount.fileSystem, mount.source, drive))
            continue;
        drive.mountPoint = mount.mountPoint;
        drive.device = mount.device;
        found.push_back(drive);
    }
    std::stable_sort(found.begin(), found.end(), [](const Drive& a, const Drive& b) {
        return a.mountPoint < b.mountPoint;
    });
    // A device mounted twice is one drive, at its first mount point.
    for (const Drive& drive : found) {
        const bool known = std::any_of(drives.begin(), drives.end(),
                                       [&](const Drive& d) { return d.device == drive.device; });
        if (!known && drives.size() < kHostLetterCount)
            drives.push_back(drive);
    }
}

const HostDrives::Drive* HostDrives::driveOf(char16_t letter) const {
    if (letter < kFirstHostLetter || letter >= kFirstHostLetter + drives.size())
        return nullptr;
    return &drives[letter - kFirstHostLetter];
}

uint32_t HostDrives::LogicalDriveMask() const {
    uint32_t mask = 0;
    for (size_t i = 0; i < drives.size(); ++i)
        mask |= 1u << (kFirstHostLetter - u'A' + i);
    return mask;
}

DriveType HostDrives::TypeOf(char16_t letter) const {
    const Drive* drive = driveOf(letter);
    return drive != nullptr ? drive->type : DriveType::NoRootDir;
}

bool HostDrives::QueryStorageDeviceDescriptor(char16_t letter, uint32_t& busType) const {
    const Drive* drive = driveOf(letter);
    if (drive == nullptr)
        return false;
    busType = drive->usb ? kBusTypeUsb : kBusTypeUnknown;
    return true;
}

bool HostDrives::GetVolumeInformation(char16_t letter, VolumeInfo& volume) const {
    const Drive* drive = driveOf(letter);
    if (drive == nullptr)
        return false;
    volume.label = labelOf(drive->deviceName);
    volume.fileSystemFlags = kMountedFlags;
    return true;
}

std::string HostDrives::RootOf(char16_t letter) const {
    const Drive* drive = driveOf(letter);
    return drive != nullptr ? root + drive->mountPoint : std::string();
}

// The label link that names the device, read as a link, never opened.
std::string HostDrives::labelOf(const std::string& deviceName) const {
    const std::string folder = root + "/dev/disk/by-label";
    DIR* labels = opendir(folder.c_str());
    if (labels == nullptr)
        return std::string();
    std::string label;
    while (const dirent* entry = readdir(labels)) {
        char target[PATH_MAX];
        const ssize_t length =
            readlink((folder + "/" + entry->d_name).c_str(), target, sizeof target - 1);
        if (length <= 0)
            continue;
        const std::string link(target, static_cast<size_t>(length));
        if (link.substr(link.rfind('/') + 1) == deviceName) {
            label = unescapeHex(entry->d_name);
            break;
        }
    }
    closedir(labels);
    return label;
}
