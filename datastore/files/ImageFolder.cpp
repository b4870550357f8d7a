/*
 * Hands out the bitmaps and logs of one folder in an endless cycle, one full path per call, and
 * keeps the folder path buffers that the rest of the program fills and reads through plain
 * pointers. Next refreshes the list through Build, which lists again only when the folder's path
 * or stamp differs, and then takes a file through NextListed. That call records the file's name
 * and stamp, on which RefuseCurrent, IsCurrentRefused and Current depend, so they speak about the
 * latest file taken. Paths are byte strings inside and 16-bit units at the interface.
 */
#include "datastore/files/ImageFolder.h"

#include "platform/host/HostFiles.h"

#include <algorithm>
#include <cstring>

namespace {

char16_t imageFolderPath[kImageFolderPathUnits];
char16_t inspLogFolderPath[kImageFolderPathUnits];

bool currentFolderFile(const char* fileName, char16_t* path, int32_t capacity) {
    const std::string folder = HostCurrentFolder();
    if (folder.empty())
        return false;
    return PathUnits(folder + kPathSeparator + fileName, path, capacity);
}

} // namespace

std::string PathBytes(const char16_t* path) {
    std::string bytes;
    // A null path gives an empty string, as an empty path does.
    for (; path != nullptr && *path != 0; ++path)
        bytes.push_back(static_cast<char>(*path & 0xFF));
    return bytes;
}

bool PathUnits(const std::string& bytes, char16_t* path, int32_t capacity) {
    // The >= keeps one unit for the terminator: a capacity of 512 takes at most 511 bytes.
    if (path == nullptr || capacity <= 0 || bytes.size() >= static_cast<size_t>(capacity))
        return false;
    // The step through uint8_t prevents sign extension where char is signed: byte 0xE9 becomes
    // 0x00E9, not 0xFFE9.
    std::transform(bytes.begin(), bytes.end(), path,
                   [](char byte) { return static_cast<char16_t>(static_cast<uint8_t>(byte)); });
    path[bytes.size()] = 0;
    return true;
}

char16_t* GetImageFolderPath() {
    return imageFolderPath;
}

char16_t* GetInspLogFolderName() {
    return inspLogFolderPath;
}

void CopyImageFolderPath(char16_t* path) {
    // Copies the whole buffer whatever the text's length, so a destination sized to the text alone
    // would be overrun.
    std::memcpy(path, imageFolderPath, sizeof imageFolderPath);
}

void ImageFolderList::Build() {
    const std::string folder = PathBytes(imageFolderPath);
    HostFileStamp stamp;
    // The stamp is taken before the listing, so a change made while the folder is being listed
    // still differs from it at the next Build.
    const bool stamped = HostReadFileStamp(folder, stamp);
    // A stamp not yet settled may hide a change made in the same tick.
    const bool unchanged = stamped && listedStamped && listedStamp.settled &&
                           folder == listedFolder && stamp.Same(listedStamp);
    if (unchanged)
        return;
    listFolder(folder);
    listedFolder = folder;
    listedStamped = stamped;
    listedStamp = stamp;
}

// One pass over the folder: its bitmaps, then its logs.
void ImageFolderList::listFolder(const std::string& folder) {
    ++listings;
    std::vector<std::string> files = HostListFiles(folder, "*");
    // Stable partitions keep the listing order within each group: b.log, x.txt, c.bmp, a.bmp
    // becomes c.bmp, a.bmp, b.log, and x.txt is erased.
    const auto bitmapsEnd = std::stable_partition(files.begin(), files.end(), [](const auto& name) {
        return HostNameMatches("*.bmp", name.c_str());
    });
    const auto logsEnd = std::stable_partition(bitmapsEnd, files.end(), [](const auto& name) {
        return HostNameMatches("*.log", name.c_str());
    });
    const bool logsFound = logsEnd != bitmapsEnd;
    files.erase(logsEnd, files.end());
    names = std::move(files);
    if (logsFound && position >= Count())
        position = 0;
    // A refusal ends with its file.
    for (auto it = refused.begin(); it != refused.end();)
        it = std::find(names.begin(), names.end(), it->first) != names.end() ? std::next(it)
                                                                             : refused.erase(it);
}

int32_t ImageFolderList::Count() const {
    return static_cast<int32_t>(names.size());
}

bool ImageFolderList::Next(char16_t* path, int32_t capacity) {
    Build();
    return NextListed(path, capacity);
}

bool ImageFolderList::NextListed(char16_t* path, int32_t capacity) {
    if (names.empty())
        return false;
    // With three files the position runs 0, 1, 2 and then 3, which wraps to 0 here. It is an
    // index, not a name, so it can point at another file after a new listing.
    if (position >= Count())
        position = 0;
    current = names[static_cast<size_t>(position)];
    ++position;
    const std::string full = PathBytes(imageFolderPath) + kPathSeparator + current;
    currentStamped = HostReadFileStamp(full, currentStamp);
    // A path too long is passed over, so the next cycle takes the next file.
    return PathUnits(full, path, capacity);
}

void ImageFolderList::RefuseCurrent() {
    if (currentStamped)
        refused[current] = currentStamp;
}

bool ImageFolderList::IsCurrentRefused() const {
    // A changed file may still have its entry in the map; the differing stamp is what lets it be
    // tried again.
    const auto it = refused.find(current);
    return currentStamped && it != refused.end() && it->second.Same(currentStamp);
}

int32_t ImageFolderList::Listings() const {
    return listings;
}

bool ImageFolderList::Current(char16_t* name, int32_t capacity) const {
    if (current.empty() || name == nullptr || capacity <= 0)
        return false;
    return PathUnits(current.substr(0, static_cast<size_t>(capacity - 1)), name, capacity);
}

ImageFolderList& GetImageFolderList() {
    static ImageFolderList list;
    return list;
}

bool IsInspLogFileName(const char16_t* path) {
    if (path == nullptr)
        return false;
    std::u16string lower(path);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char16_t c) {
        // Only A to Z are folded, independent of any locale.
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    });
    return lower.find(u".log") != std::u16string::npos;
}

bool GetSystemLogPath(char16_t* path, int32_t capacity) {
    return currentFolderFile("SYSTEM.LOG", path, capacity);
}

bool GetCommsLogPath(char16_t* path, int32_t capacity) {
    return currentFolderFile("COMMS.LOG", path, capacity);
}
