#include "platform/host/HostFileStamp.h"

#include <ctime>
#include <sys/stat.h>

namespace {

// Two changes in the same clock tick, or in the same second on a file
// system that keeps whole (or even) seconds, leave the same times. A stamp
// whose times lie further back than this cannot be confused with a later
// change.
constexpr int64_t kSettleNs = 3'000'000'000;

int64_t nanoseconds(const timespec& t) {
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace

bool HostFileStamp::Same(const HostFileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modifiedNs == other.modifiedNs && changedNs == other.changedNs;
}

bool HostReadFileStamp(const std::string& path, HostFileStamp& stamp) {
    // The clock is read first: a change after it is after the stamp.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return false;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modifiedNs = nanoseconds(info.st_mtim);
    stamp.changedNs = nanoseconds(info.st_ctim);
    // Every change of what a folder holds or a file says moves the
    // modification time; the status-change time also moves when only the
    // times are set.
    stamp.settled = nanoseconds(now) - stamp.modifiedNs > kSettleNs;
    return true;
}
