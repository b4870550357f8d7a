#pragma once

// The emulated camera's image folder ("InspLog" in the current folder): the
// list of its bitmap files and inspection logs and the position in it, and
// the paths of the system log and the communication log.

#include "platform/host/HostFileStamp.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Units of each folder path buffer, terminator included.
constexpr int32_t kImageFolderPathUnits = 512;
constexpr char kPathSeparator = '/';

// A path buffer holds one unit per byte of the desktop's path, so any name
// goes there and back unchanged (the image reader narrows the same way).
std::string PathBytes(const char16_t* path);
// False, with the buffer untouched, when the path and its terminator do not fit.
bool PathUnits(const std::string& bytes, char16_t* path, int32_t capacity);

// The image folder and the inspection-log folder; the main frame sets both
// at start-up.
char16_t* GetImageFolderPath();
char16_t* GetInspLogFolderName();
// Copies the image folder's path into a buffer of kImageFolderPathUnits.
void CopyImageFolderPath(char16_t* path);

// The folder's "*.bmp" files, then its "*.log" files, each group in listing
// order, and the index of the next file to take.
class ImageFolderList {
public:
    // Lists the folder, unless its stamp shows it unchanged since the last
    // listing.
    void Build();
    int32_t Count() const;
    // The full path of the next file, the list built again first so added
    // and removed files count at once; after the last file the first comes
    // again. False with no files, or when the path does not fit.
    bool Next(char16_t* path, int32_t capacity);
    // The same from the list as it stands: the further files a cycle takes.
    bool NextListed(char16_t* path, int32_t capacity);
    // The name (without folder) of the file taken last, cut to the capacity;
    // false when none was taken.
    bool Current(char16_t* name, int32_t capacity) const;
    // The file taken last was refused for what it holds; it stays refused
    // until it changes.
    void RefuseCurrent();
    // The file taken last was refused and has not changed since it was.
    bool IsCurrentRefused() const;
    // How many times the folder was listed.
    int32_t Listings() const;

private:
    void listFolder(const std::string& folder);

    std::vector<std::string> names;
    int32_t position = 0;
    std::string current;
    bool currentStamped = false;
    // Taken before the file is read, so a change during the read counts.
    HostFileStamp currentStamp;
    std::string listedFolder;
    bool listedStamped = false;
    HostFileStamp listedStamp;
    int32_t listings = 0;
    // The files refused, each with its stamp when it was read.
    std::map<std::string, HostFileStamp> refused;
};

// The program's one image-folder list.
ImageFolderList& GetImageFolderList();

// True when the path contains ".log" in any case; the path is left alone.
bool IsInspLogFileName(const char16_t* path);

// The current folder, a separator and "SYSTEM.LOG" or "COMMS.LOG". False,
// with the buffer untouched, when the current folder cannot be read or the
// path with its terminator does not fit the capacity (in units).
bool GetSystemLogPath(char16_t* path, int32_t capacity);
bool GetCommsLogPath(char16_t* path, int32_t capacity);
