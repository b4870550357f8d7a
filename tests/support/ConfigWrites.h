#pragma once

#include <cstdint>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

// Counts the times CONFIG.CFG is put in place in the current folder: a new
// file renamed into place, or one written in place and closed. The store
// closes its replacement only after the rename, under the new name: that
// close belongs to the same write.
class ConfigWrites {
public:
    ConfigWrites() : mFd(inotify_init1(IN_NONBLOCK)) {
        if (mFd >= 0)
            inotify_add_watch(mFd, ".", IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~ConfigWrites() {
        if (mFd >= 0)
            close(mFd);
    }
    ConfigWrites(const ConfigWrites&) = delete;
    ConfigWrites& operator=(const ConfigWrites&) = delete;

    bool watching() const { return mFd >= 0; }

    // Writes since the watch began.
    int32_t count() {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = read(mFd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0 && std::strcmp(e->name, "CONFIG.CFG") == 0) {
                    const bool closedAfterRename = (e->mask & IN_CLOSE_WRITE) != 0 && mRenamed;
                    if (!closedAfterRename)
                        ++mWrites;
                    mRenamed = (e->mask & IN_MOVED_TO) != 0;
                }
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return mWrites;
    }

    // Writes since the last take.
    int32_t take() {
        const int32_t total = count();
        const int32_t since = total - mTaken;
        mTaken = total;
        return since;
    }

private:
    int mFd;
    int32_t mWrites = 0;
    int32_t mTaken = 0;
    bool mRenamed = false;
};
