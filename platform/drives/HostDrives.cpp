/*
 * Turns the host's mount table into a list of lettered drives and answers questions about them by
 * letter. The constructor does the reading: each mount line is split and unescaped, checked
 * against sysfs, sorted by mount point and reduced to one entry a device. After that the list does
 * not change, and a letter is just an index into it. Labels are the exception: they are looked up
 * again at each volume query.
 */
#include "platform/drives/HostDrives.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

constexpr char16_t kFirstHostLetter = u'D';
// D to Z makes 23 letters, which is also the most drives the list takes.
constexpr uint32_t kHostLetterCount = u'Z' - kFirstHostLetter + 1;
constexpr uint32_t kMountedFlags = 1; // a mounted volume always has its medium

bool isOneOf(const std::string& word, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return word == w; });
}

// A character that is no digit at all gets the value of the base, so the one test below turns it
// away together with digits too large for the base, such as '8' in octal.
int digitValue(char c, int base) {
    const int value = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : base;
    return value < base ? value : -1;
}

// The byte of the escape at text[at], or -1: mount points and sources
// escape blanks and the like as "\ooo", label links as "\xHH".
int escapedByte(const std::string& text, size_t at, bool hex) {
    // Three characters must follow the backslash. The length is tested before text[at + 1] is
    // read.
    if (text[at] != '\\' || at + 3 >= text.size() || (hex && text[at + 1] != 'x'))
        return -1;
    const int base = hex ? 16 : 8;
    // Octal "\040" gives 0, 4, then 4 * 8 + 0 = 32, a blank; hexadecimal "\x20" starts after the x
    // and gives 2 * 16 + 0 = 32. Three octal digits can reach 511, hence the upper limit below.
    int value = 0;
    for (size_t i = hex ? at + 2 : at + 1; i <= at + 3; ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0)
            return -1;
        value = value * base + digit;
    }
    // No name holds a NUL; one would cut the text short wherever it goes.
    return value > 0 && value <= 0xFF ? value : -1;
}

std::string unescape(const std::string& text, bool hex) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        const int byte = escapedByte(text, i, hex);
        plain += byte < 0 ? text[i] : static_cast<char>(byte);
        // An escape is four characters long: three are skipped here and one by the loop. A
        // backslash that starts no valid escape is kept as it is.
        i += byte < 0 ? 0 : 3;
    }
    return plain;
}

// The blanks of the classic locale, which a stream's >> skips.
bool isBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The file's first word, as a stream's >> reads it. Without the stream's
// buffer: a sysfs mark is a few bytes, read for every mounted disk.
std::string readFirstWord(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return std::string();
    std::string word;
    char chunk[64];
    bool ended = false;
    // A word may run on into the next chunk, so only a blank after its first character, the end of
    // the file or a read error stops the loop.
    for (ssize_t got; !ended && (got = read(file, chunk, sizeof chunk)) > 0;) {
        for (ssize_t i = 0; i < got && !ended; ++i) {
            if (!isBlank(chunk[i]))
                word += chunk[i];
            else
                ended = !word.empty();
        }
    }
    close(file);
    return word;
}

bool exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

std::string resolved(const std::string& path) {
    // Given a null buffer, realpath allocates the result with malloc, so it must go back through
    // free. A path that does not resolve gives an empty string.
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

bool passesThroughUsb(const std::string& path) {
    std::istringstream components(path);
    for (std::string component; std::getline(components, component, '/');) {
        // Only the start of a component counts, so "usb1" matches.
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
    // A varying number of optional fields stands before the "-" mark, so they are skipped by word.
    // The loop also ends when the line runs out, which the test after it catches.
    while (fields >> word && word != "-") {
    }
    if (word != "-" || !(fields >> mount.fileSystem >> mount.source))
        return false;
    // Unescaping waits until the line is split: a blank inside a mount point would otherwise break
    // it into two fields.
    mount.fsRoot = unescape(mount.fsRoot, false);
    mount.mountPoint = unescape(mount.mountPoint, false);
    mount.source = unescape(mount.source, false);
    return true;
}

} // namespace

namespace {

std::string withoutTrailingSlashes(std::string folder) {
    // "/" becomes empty, so joining it with "/proc" gives no double slash.
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace

HostDrives::HostDrives(const std::string& rootFolder) : root(withoutTrailingSlashes(rootFolder)) {
    // For the real root this stays empty, which describe() treats as a prefix of every path. It
    // must be set before readMounts(), which relies on it through describe().
    if (!root.empty())
        resolvedRoot = resolved(root);
    readMounts();
}

std::string HostDrives::RootFromEnvironment() {
    const char* root = std::getenv("QUELO_DRIVES_ROOT");
    return root != nullptr && *root != 0 ? root : "/";
}

std::string HostDrives::MountTable(const std::string& root) {
    return withoutTrailingSlashes(root) + "/proc/self/mountinfo";
}

// A drive needs a block device that sysfs knows.
bool HostDrives::describe(const std::string& fileSystem, const std::string& source,
                          Drive& drive) const {
    // Sources that are not device paths, such as "tmpfs" or "host:/share", end here.
    if (source.compare(0, 5, "/dev/") != 0)
        return false;
    drive.deviceName = source.substr(source.rfind('/') + 1);
    // "." and ".." would resolve to existing sysfs folders and pass for devices.
    if (drive.deviceName.empty() || drive.deviceName == "." || drive.deviceName == "..")
        return false;
    // The class entry is a link; followed, it shows the chain of devices and buses that the usb
    // test needs.
    const std::string sysfs = resolved(root + "/sys/class/block/" + drive.deviceName);
    if (sysfs.empty())
        return false;
    // A partition's disk holds the removable mark.
    std::string removable = readFirstWord(sysfs + "/removable");
    // For a partition at .../sdb/sdb1 this reads .../sdb/removable.
    if (removable.empty() && exists(sysfs + "/partition"))
        removable = readFirstWord(sysfs + "/../removable");
    // The file system is tested first, so a disc stays a CD-ROM even when its device is marked
    // removable.
    if (isOneOf(fileSystem, {"iso9660", "udf"}))
        drive.type = DriveType::CdRom;
    else if (removable == "1")
        drive.type = DriveType::Removable;
    else
        drive.type = DriveType::Fixed;
    // The root's own path is cut off before the usb test, so a test tree kept under a folder named
    // "usb-tree" does not make all its drives USB.
    const bool inTree = sysfs.compare(0, resolvedRoot.size(), resolvedRoot) == 0;
    drive.usb = passesThroughUsb(inTree ? sysfs.substr(resolvedRoot.size()) : sysfs);
    return true;
}

void HostDrives::readMounts() {
    std::ifstream mountinfo(MountTable(root));
    std::vector<Drive> found;
    for (std::string line; std::getline(mountinfo, line);) {
        Mount mount;
        Drive drive;
        // A file system mounted as a whole, not a folder of it bound elsewhere.
        if (!parseMount(line, mount) || mount.fsRoot != "/" ||
            !describe(mount.fileSystem, mount.source, drive))
            continue;
        drive.mountPoint = mount.mountPoint;
        drive.device = mount.device;
        found.push_back(drive);
    }
    // The order decides both the letters and which mount point a device keeps: mounted at /mnt/b
    // and /media/a, it is kept at /media/a. Equal mount points stay in table order.
    std::stable_sort(found.begin(), found.end(), [](const Drive& a, const Drive& b) {
        return a.mountPoint < b.mountPoint;
    });
    // A device mounted twice is one drive, at its first mount point.
    for (const Drive& drive : found) {
        const bool known = std::any_of(drives.begin(), drives.end(),
                                       [&](const Drive& d) { return d.device == drive.device; });
        // Drives past the last letter are dropped, which keeps every index within D to Z.
        if (!known && drives.size() < kHostLetterCount)
            drives.push_back(drive);
    }
}

const HostDrives::Drive* HostDrives::driveOf(char16_t letter) const {
    // With two drives D and E pass, and F gives null.
    if (letter < kFirstHostLetter || letter >= kFirstHostLetter + drives.size())
        return nullptr;
    return &drives[letter - kFirstHostLetter];
}

uint32_t HostDrives::LogicalDriveMask() const {
    uint32_t mask = 0;
    // The first drive sets bit 3, for D; two drives give 0x18.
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
    // A bus other than USB is reported as unknown, still with success.
    busType = drive->usb ? kBusTypeUsb : kBusTypeUnknown;
    return true;
}

bool HostDrives::GetVolumeInformation(char16_t letter, VolumeInfo& volume) const {
    const Drive* drive = driveOf(letter);
    if (drive == nullptr)
        return false;
    // A volume without a label link gets an empty label, and the call still succeeds.
    volume.label = labelOf(drive->deviceName);
    volume.fileSystemFlags = kMountedFlags;
    return true;
}

std::string HostDrives::RootOf(char16_t letter) const {
    const Drive* drive = driveOf(letter);
    // The root has no trailing slash and the mount point starts with one, so they join directly.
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
        // readlink adds no terminator, so the length bounds the text. "." and ".." are not links
        // and fail here, which skips them.
        const ssize_t length =
            readlink((folder + "/" + entry->d_name).c_str(), target, sizeof target - 1);
        if (length <= 0)
            continue;
        const std::string link(target, static_cast<size_t>(length));
        // A link to "../../sdb1" is compared by its last part, "sdb1"; a target without a slash is
        // compared whole.
        if (link.substr(link.rfind('/') + 1) == deviceName) {
            label = unescape(entry->d_name, true);
            break;
        }
    }
    closedir(labels);
    return label;
}
