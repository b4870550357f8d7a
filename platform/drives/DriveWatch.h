#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Notices drives the removable-drive scan takes being mounted and
// unmounted. The mount table is read again at each check and compared with
// the one seen last; only a changed table makes it ask the drives again.
// Drives are known by their roots, not their letters: letters move up and
// down as other drives come and go.
class DriveWatch {
public:
    struct Changes {
        int32_t arrivals = 0;
        int32_t removals = 0;
    };

    // The drives under that root folder, as HostDrives reads them; those
    // there now count as known.
    explicit DriveWatch(const std::string& root);

    // What came and went since the last check.
    Changes Check();

private:
    std::vector<std::string> removableRoots() const;

    std::string root;
    std::string mountTable; // as read last
    std::vector<std::string> known; // sorted
};
