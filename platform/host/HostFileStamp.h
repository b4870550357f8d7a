#pragma once

// What tells, without reading it, whether a file or folder changed since it
// was last looked at: which file it is, its size, and its modification and
// status-change times to the nanosecond.

#include <cstdint>
#include <string>

struct HostFileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    // Taken so long after the last modification that any later one gets
    // another time, also where the file system keeps times to the second
    // (or two).
    bool settled = false;

    // Whether the file is the same and unchanged; `settled` is no part of it.
    bool Same(const HostFileStamp& other) const;
};

// False when the path cannot be examined.
bool HostReadFileStamp(const std::string& path, HostFileStamp& stamp);
