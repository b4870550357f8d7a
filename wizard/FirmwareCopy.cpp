/*
 * Finds the firmware image to install and copies it to a drive. A search keeps the folder's .BIN
 * names that open as non-empty regular files, sorts them and uses the first; FirmwareFileList
 * holds the whole result and is cleared by the next search. A copy is written to a temporary file
 * beside its destination and takes the final name by rename. Failures come back as false or an
 * empty string.
 */
#include "wizard/FirmwareCopy.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

std::vector<std::string> FirmwareFileList;

namespace {

constexpr char kImageExtension[] = ".BIN";
// sizeof counts the terminating zero, so this is 5 - 1 = 4.
constexpr size_t kExtensionLength = sizeof kImageExtension - 1;
constexpr char kMakerFolder[] = "TARVEK";
constexpr char kFirmwareFolder[] = "FIRMWARE";
constexpr mode_t kFolderMode = 0755;
constexpr mode_t kImageMode = 0644;

bool hasImageExtension(const std::string& name) {
    // The length test must come first, or a shorter name would put the pointer before its text.
    return name.size() >= kExtensionLength &&
           strcasecmp(name.c_str() + name.size() - kExtensionLength, kImageExtension) == 0;
}

// Opened without waiting, so a pipe or device under an image's name
// cannot stall the wizard; -1 for anything but a file with bytes in it.
int openImage(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat status;
    // Checked through the descriptor, not the path, so the file judged is the one the caller
    // reads.
    if (fd >= 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

// An image that cannot be read, or holds nothing, is not offered.
bool isReadableImage(const std::string& path) {
    const int fd = openImage(path);
    if (fd >= 0)
        close(fd);
    return fd >= 0;
}

// Case-free name order, so the image used is the same on every host;
// names equal but for case fall back to byte order.
bool comesFirst(const std::string& a, const std::string& b) {
    const int order = strcasecmp(a.c_str(), b.c_str());
    return order != 0 ? order < 0 : a < b;
}

bool isFolder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The sensor's drives are case-free: an existing folder of the name in
// any case is used, a missing one is made in upper case.
std::string findOrMakeFolder(const std::string& parent, const char* name) {
    if (DIR* folder = opendir(parent.c_str())) {
        std::string found;
        while (const dirent* entry = readdir(folder)) {
            if (strcasecmp(entry->d_name, name) == 0 && isFolder(parent + "/" + entry->d_name)) {
                found = parent + "/" + entry->d_name;
                break;
            }
        }
        closedir(folder);
        if (!found.empty())
            return found;
    }
    const std::string made = parent + "/" + name;
    // EEXIST is fine when a folder is there after all, for example when the parent could not be
    // listed; a plain file of that name fails.
    if (mkdir(made.c_str(), kFolderMode) != 0 && !(errno == EEXIST && isFolder(made)))
        return std::string();
    return made;
}

bool writeAll(int fd, const char* data, ssize_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, data, static_cast<size_t>(length));
        if (written < 0 && errno == EINTR)
            continue;
        // Zero bytes written counts as failure, or the loop might never end.
        if (written <= 0)
            return false;
        // A write may take only a part: after 4096 of 10000 bytes, 5904 remain.
        data += written;
        length -= written;
    }
    return true;
}

// Copies the whole source into the open file; false on any short read or write.
bool copyInto(int source, int target) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = read(source, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!writeAll(target, buffer, got))
            return false;
    }
}

bool sameSize(int source, int target) {
    struct stat from, to;
    return fstat(source, &from) == 0 && fstat(target, &to) == 0 && from.st_size == to.st_size;
}

} // namespace

bool GetProgramFolder(std::string& folder) {
    char path[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return false;
    const std::string program(path, static_cast<size_t>(length));
    const size_t slash = program.rfind('/');
    folder = slash == std::string::npos ? std::string() : program.substr(0, slash);
    return true;
}

bool GetSearchFolder(const std::string& commandLine, std::string& folder) {
    if (!commandLine.empty()) {
        folder = commandLine;
        return true;
    }
    std::string programFolder;
    // A program in the root directory yields an empty folder, which is refused here.
    if (!GetProgramFolder(programFolder) || programFolder.empty())
        return false;
    folder = programFolder;
    return true;
}

std::string FindFirmwareFile(const std::string& commandLine) {
    FirmwareFileList.clear();
    std::string folder;
    if (!GetSearchFolder(commandLine, folder) || folder.size() > kMaxSearchFolderLength)
        return std::string();
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr)
        return std::string();
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (hasImageExtension(name) && IsPlainFileName(name) && isReadableImage(folder + "/" + name))
            FirmwareFileList.push_back(name);
    }
    closedir(listing);
    std::sort(FirmwareFileList.begin(), FirmwareFileList.end(), comesFirst);
    return FirmwareFileList.empty() ? std::string() : FirmwareFileList.front();
}

std::string GetFirmwareVersionText(const std::string& name) {
    const std::string rest =
        name.size() > kExtensionLength ? name.substr(0, name.size() - kExtensionLength) : "";
    // "FW123.BIN" leaves "FW123", then "123"; the dots go in at 1 and 3, giving "1.23" and then
    // "1.2.3". The std::min keeps the insert position inside a shorter text, where insert would
    // otherwise throw.
    std::string digits = rest.size() > 3 ? rest.substr(rest.size() - 3) : rest;
    digits.insert(std::min<size_t>(1, digits.size()), ".");
    digits.insert(std::min<size_t>(3, digits.size()), ".");
    return "Version " + digits;
}

// A backslash is refused too, although Linux allows it in names, so FindFirmwareFile passes over
// such an image.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

std::string MakeFirmwareFolder(const std::string& driveRoot) {
    const std::string maker = findOrMakeFolder(driveRoot, kMakerFolder);
    return maker.empty() ? std::string() : findOrMakeFolder(maker, kFirmwareFolder);
}

bool CopyFirmwareImage(const std::string& sourceFolder, const std::string& name,
                       const std::string& firmwareFolder) {
    // Also catches the empty results of FindFirmwareFile and MakeFirmwareFolder, so callers can
    // pass them on unchecked.
    if (!IsPlainFileName(name) || firmwareFolder.empty())
        return false;
    const int source = openImage(sourceFolder + "/" + name);
    if (source < 0)
        return false;
    // In the same folder, because rename cannot cross file systems. mkostemp replaces the X's in
    // this string, which then names the file for rename and unlink.
    std::string temporary = firmwareFolder + "/." + name + ".XXXXXX";
    const int target = mkostemp(&temporary[0], O_CLOEXEC);
    bool copied = false;
    if (target >= 0) {
        // mkostemp creates the file for its owner alone, hence the fchmod. fsync brings out write
        // errors before the earlier image is replaced.
        copied = copyInto(source, target) && sameSize(source, target) &&
                 fchmod(target, kImageMode) == 0 && fsync(target) == 0;
        // close stands first so that the descriptor is released even after a failed copy.
        copied = close(target) == 0 && copied &&
                 rename(temporary.c_str(), (firmwareFolder + "/" + name).c_str()) == 0;
        if (!copied)
            unlink(temporary.c_str());
    }
    close(source);
    return copied;
}
