/*
 * Tests that a watch reports how many USB drives were mounted or unmounted since its last check. A
 * HostTree stands in for the host's files; the tests rewrite its mount table between calls of
 * Check and compare the counts. The watch takes its starting state when it is built, so the tree
 * must be written first.
 */
#include "platform/drives/DriveWatch.h"

#include "platform/drives/HostTree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr char kSecondStick[] =
    "devices/pci0000:00/0000:00:14.0/usb2/2-2/2-2:1.0/host8/target8:0:0/8:0:0:0/block";

// Fields of a mountinfo line: mount id, parent id, device number, root within the file system,
// mount point and options, then optional fields up to the "-", then type, source and options of
// the file system.
constexpr char kSystem[] = "1 0 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw";
constexpr char kStick[] = "42 1 8:17 / /media/stick rw shared:11 - vfat /dev/sdb1 rw";
constexpr char kStickB[] = "43 1 8:65 / /media/a rw shared:12 - vfat /dev/sde1 rw";
constexpr char kDisk[] = "44 1 8:33 / /media/usbdisk rw shared:13 - ext4 /dev/sdc1 rw";
constexpr char kData[] = "45 1 8:49 / /mnt/data rw shared:14 - ext4 /dev/sdd1 rw";
constexpr char kCd[] = "46 1 11:0 / /media/cdrom ro shared:15 - iso9660 /dev/sr0 ro";
constexpr char kTmp[] = "30 1 0:25 / /tmp rw shared:5 - tmpfs tmpfs rw";

// Every device plugged in; what is mounted changes step by step.
void plugEverything(HostTree& tree) {
    tree.plugDesktopDisks();
    tree.disk(kSecondStick, "sde", "1");
    tree.partition(kSecondStick, "sde", "sde1");
    tree.mount(kSystem);
}

void mountOnly(const HostTree& tree, const std::vector<const char*>& lines) {
    // Opening the file empties it, so the lines replace the old table, and it is closed before the
    // caller checks. The folder must already exist, which tree.write() sees to.
    std::ofstream table(tree.root + "/proc/self/mountinfo");
    for (const char* line : lines)
        table << line << "\n";
}

TEST(DriveWatchTest, OneChangePerUsbDriveMountedOrUnmounted) {
    HostTree tree;
    plugEverything(tree);
    tree.write();
    DriveWatch watch(tree.root);
    struct Step {
        const char* what;
        std::vector<const char*> mounted;
        int32_t arrivals;
        int32_t removals;
    };
    // Steps build on each other, so their order matters. In the swap, /media/a gives way to
    // /media/usbdisk and both would be the second drive, letter E; comparing letters alone would
    // miss it.
    const Step steps[] = {
        {"nothing changed", {kSystem}, 0, 0},
        {"a stick mounted", {kSystem, kStick}, 1, 0},
        {"asked again", {kSystem, kStick}, 0, 0},
        {"a memory file system, no drive", {kSystem, kStick, kTmp}, 0, 0},
        {"a second stick, before the first in letters", {kSystem, kStickB, kStick, kTmp}, 1, 0},
        {"the first stick unmounted", {kSystem, kStickB, kTmp}, 0, 1},
        {"one out, a USB disk in, in one check", {kSystem, kDisk, kTmp}, 1, 1},
        {"a SATA disk and a CD-ROM are no USB drives", {kSystem, kDisk, kData, kCd}, 0, 0},
        {"all unmounted", {}, 0, 1},
    };
    for (const Step& step : steps) {
        mountOnly(tree, step.mounted);
        const DriveWatch::Changes changes = watch.Check();
        EXPECT_EQ(changes.arrivals, step.arrivals) << step.what;
        EXPECT_EQ(changes.removals, step.removals) << step.what;
    }
}

TEST(DriveWatchTest, DrivesThereAtTheStartAreKnown) {
    HostTree tree;
    plugEverything(tree);
    tree.mount(kStick);
    tree.write();
    DriveWatch watch(tree.root);
    const DriveWatch::Changes unchanged = watch.Check();
    EXPECT_EQ(unchanged.arrivals + unchanged.removals, 0);
    mountOnly(tree, {kSystem});
    // The removal shows that the stick was known from the start, not merely overlooked.
    EXPECT_EQ(watch.Check().removals, 1);
}

// The host's own table: a check with nothing mounted between says nothing.
TEST(DriveWatchTest, TheHostsTableUnchangedGivesNoChange) {
    DriveWatch watch("/");
    const DriveWatch::Changes changes = watch.Check();
    EXPECT_EQ(changes.arrivals, 0);
    EXPECT_EQ(changes.removals, 0);
}

} // namespace
