/*
 * Counts the drives that came and went between two calls by comparing sorted lists of their root
 * paths. The constructor stores the mount table's text and the roots found with it, and Check
 * returns zero counts while that text stays equal. Once it differs, both are replaced, so the next
 * call compares against the new state.
 */
#include "platform/drives/DriveWatch.h"

#include "platform/drives/HostDrives.h"
#include "platform/drives/RemovableDrives.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// How many of `of` the other list lacks; both sorted.
int32_t missingFrom(const std::vector<std::string>& of, const std::vector<std::string>& other) {
    // With /a and /b known and /b and /c there now, each direction finds one: /c arrived, /a left.
    std::vector<std::string> missing;
    std::set_difference(of.begin(), of.end(), other.begin(), other.end(),
                        std::back_inserter(missing));
    return static_cast<int32_t>(missing.size());
}

} // namespace

DriveWatch::DriveWatch(const std::string& rootFolder)
    : root(rootFolder), mountTable(readAll(HostDrives::MountTable(root))),
      known(removableRoots()) {}

std::vector<std::string> DriveWatch::removableRoots() const {
    const HostDrives drives(root);
    std::vector<std::string> roots;
    const uint32_t mask = drives.LogicalDriveMask();
    for (uint32_t bit = 0; bit < kDriveLetterCount; ++bit) {
        const char16_t letter = DriveLetterFromMask(mask & (1u << bit));
        if (letter != 0 && IsRemovableDrive(drives, letter, false))
            roots.push_back(drives.RootOf(letter));
    }
    std::sort(roots.begin(), roots.end());
    return roots;
}

DriveWatch::Changes DriveWatch::Check() {
    std::string table = readAll(HostDrives::MountTable(root));
    if (table == mountTable)
        return Changes{};
    // The table was read before the drives are asked, so a mount landing in between still makes
    // the next table differ.
    mountTable.swap(table);
    std::vector<std::string> now = removableRoots();
    Changes changes;
    changes.arrivals = missingFrom(now, known);
    changes.removals = missingFrom(known, now);
    known.swap(now);
    return changes;
}
