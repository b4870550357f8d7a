/*
 * Tests how the mounts of a host become drives with letters, types, buses, roots and labels. Each
 * test lays out a HostTree with disks, mounts and label links, writes it, and then builds
 * HostDrives on the returned root. One test goes through the environment variable and the scan for
 * removable drives instead. Letters follow from the mount points, so a mount added to the shared
 * layout can shift the letters other tests expect.
 */
#include "platform/drives/HostDrives.h"

#include "platform/drives/HostTree.h"
#include "platform/drives/RemovableDrives.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The six kinds of drive of a desktop, and mounts that are no drive.
void layOutDesktop(HostTree& tree) {
    tree.plugDesktopDisks();
    tree.mount("22 1 0:21 / /proc rw,nosuid - proc proc rw");
    tree.mount("21 1 0:20 / /sys rw,nosuid - sysfs sysfs rw");
    tree.mount("1 0 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw");
    tree.mount("30 1 0:25 / /tmp rw shared:5 - tmpfs tmpfs rw");
    tree.mount("40 1 0:45 / /mnt/share rw,relatime shared:9 - nfs4 server:/export rw,vers=4.2");
    tree.mount("41 1 11:0 / /media/cdrom ro shared:10 - iso9660 /dev/sr0 ro");
    // The table writes a space in a path as the octal escape \040. The two optional fields before
    // the "-" show that the file system type has no fixed position in the line.
    tree.mount("42 1 8:17 / /media/usb\\040stick rw shared:11 master:2 - vfat /dev/sdb1 rw");
    tree.mount("43 1 8:33 / /media/usbdisk rw shared:12 - ext4 /dev/sdc1 rw");
    tree.mount("44 1 8:49 / /mnt/data rw shared:13 - ext4 /dev/sdd1 rw");
    // The stick again, and a folder of the system disk bound elsewhere.
    tree.mount("45 1 8:17 / /srv/again rw - vfat /dev/sdb1 rw");
    // The fourth field is /home and not /, so this mount shows a folder of a file system rather
    // than the whole of it.
    tree.mount("46 1 8:2 /home /srv/home rw - ext4 /dev/sda2 rw");
    // No disk sdz is plugged in, and the name ".." in the next line would lead out of the device
    // folder; neither gets a letter.
    tree.mount("47 1 8:99 / /media/gone rw - ext4 /dev/sdz1 rw");
    tree.mount("48 1 0:50 / /media/odd rw - ext4 /dev/.. rw");
    tree.mount("not a mount line");
}

// Letters from D in the order of the mount points: / D, /media/cdrom E,
// /media/usb stick F, /media/usbdisk G, /mnt/data H.
TEST(HostDrivesTest, GivesBlockDeviceMountsLettersInMountPointOrder) {
    HostTree tree;
    layOutDesktop(tree);
    const HostDrives drives(tree.write());
    // Bit 0 stands for A, so 0xF8 sets bits 3 to 7, the letters D to H. A drive mounted twice
    // counts once, at /media/usb stick.
    EXPECT_EQ(drives.LogicalDriveMask(), 0xF8u);
    struct Case {
        char16_t letter;
        const char* what;
        DriveType type;
        uint32_t bus;
        std::string root;
    };
    const Case cases[] = {
        {u'D', "SATA system disk", DriveType::Fixed, kBusTypeUnknown, "/"},
        {u'E', "CD-ROM, removable though it is", DriveType::CdRom, kBusTypeUnknown,
         "/media/cdrom"},
        {u'F', "USB stick", DriveType::Removable, kBusTypeUsb, "/media/usb stick"},
        {u'G', "USB disk with removable 0", DriveType::Fixed, kBusTypeUsb, "/media/usbdisk"},
        {u'H', "SATA data disk", DriveType::Fixed, kBusTypeUnknown, "/mnt/data"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drives.TypeOf(c.letter), c.type) << c.what;
        // 99 is no expected bus, so a call that returns true without setting it would be noticed.
        uint32_t bus = 99;
        EXPECT_TRUE(drives.QueryStorageDeviceDescriptor(c.letter, bus)) << c.what;
        EXPECT_EQ(bus, c.bus) << c.what;
        EXPECT_EQ(drives.RootOf(c.letter), tree.root + c.root) << c.what;
    }
    uint32_t bus = 0;
    EXPECT_EQ(drives.TypeOf(u'I'), DriveType::NoRootDir);
    EXPECT_FALSE(drives.QueryStorageDeviceDescriptor(u'I', bus));
    EXPECT_EQ(drives.RootOf(u'C'), "");
}

TEST(HostDrivesTest, ScanOverTheHostFindsTheUsbDrives) {
    HostTree tree;
    layOutDesktop(tree);
    tree.folder("/media/usb stick/Tarvek");
    // The share has such a folder too, but no block device and so no letter; it must not turn up
    // in the scan.
    tree.folder("/mnt/share/TARVEK");
    // Set before the provider is reset and the scans run, so that they read the tree and not the
    // real host.
    setenv("QUELO_DRIVES_ROOT", tree.write().c_str(), 1);
    SetDriveProvider(nullptr);
    const DriveTable& all = FindRemovableDrives(false, true);
    // G is found although its type is Fixed, because its bus is USB. The CD-ROM and the SATA disks
    // are left out.
    EXPECT_EQ(std::u16string(all.letters, all.count), u"FG");
    const DriveTable& withFolder = FindRemovableDrives(true);
    EXPECT_EQ(std::u16string(withFolder.letters, withFolder.count), u"F");
    EXPECT_TRUE(HasMakerFolder(u'F'));
    EXPECT_FALSE(HasMakerFolder(u'G'));
    // Without this, later tests in the same process would still be pointed at this tree.
    unsetenv("QUELO_DRIVES_ROOT");
    EXPECT_EQ(HostDrives::RootFromEnvironment(), "/");
}

TEST(HostDrivesTest, VolumeLabelComesFromTheLabelLinks) {
    HostTree tree;
    layOutDesktop(tree);
    // Label links escape a space in hexadecimal, as \x20, unlike the octal escapes of the mount
    // table.
    tree.label("MY\\x20STICK", "sdb1");
    tree.label("DATA", "sdd1");
    const HostDrives drives(tree.write());
    struct Case {
        char16_t letter;
        std::string label;
    };
    // G has no link: the call still succeeds and the label is empty.
    const Case cases[] = {{u'F', "MY STICK"}, {u'H', "DATA"}, {u'G', ""}};
    for (const Case& c : cases) {
        VolumeInfo volume;
        ASSERT_TRUE(drives.GetVolumeInformation(c.letter, volume));
        EXPECT_EQ(volume.label, c.label);
        EXPECT_NE(volume.fileSystemFlags, 0u);
    }
    VolumeInfo none;
    EXPECT_FALSE(drives.GetVolumeInformation(u'Z', none));
}

// A NUL byte would cut the path or label short wherever it is passed on as
// text; the system never writes one escaped, so such an escape stays as it is.
TEST(HostDrivesTest, EscapesOfANulByteAreKeptAsWritten) {
    HostTree tree;
    tree.plugDesktopDisks();
    tree.mount("43 1 8:33 / /media/a\\000b\\040c rw - ext4 /dev/sdc1 rw");
    tree.label("X\\x00Y\\x21", "sdc1");
    const HostDrives drives(tree.write());
    ASSERT_EQ(drives.LogicalDriveMask(), 0x8u);
    // In one path \000 stays as four characters while \040 becomes a space. The label does the
    // same with \x00 and \x21, which is '!'.
    EXPECT_EQ(drives.RootOf(u'D'), tree.root + "/media/a\\000b c");
    VolumeInfo volume;
    ASSERT_TRUE(drives.GetVolumeInformation(u'D', volume));
    EXPECT_EQ(volume.label, "X\\x00Y!");
}

TEST(HostDrivesTest, NoMountTableGivesNoDrives) {
    HostTree tree;
    const HostDrives drives(tree.root + "/nothing-here");
    EXPECT_EQ(drives.LogicalDriveMask(), 0u);
}

// D to Z: the twenty-fourth block device gets no letter.
TEST(HostDrivesTest, GivesAtMostTheLettersDToZ) {
    HostTree tree;
    for (int i = 0; i < 30; ++i) {
        const std::string name = "vd" + std::to_string(i);
        tree.disk(kSata, name, "1");
        char point[16];
        // Two digits make the order of the texts that of the numbers; without the zero, /m10 would
        // come before /m2.
        std::snprintf(point, sizeof point, "/m%02d", i);
        tree.mount(std::to_string(100 + i) + " 1 252:" + std::to_string(i) + " / " + point +
                   " rw - ext4 /dev/" + name + " rw");
    }
    const HostDrives drives(tree.write());
    // Bits 3 to 25, D to Z, are 23 letters for 30 disks. Counting from 0, the last one served is
    // /m22.
    EXPECT_EQ(drives.LogicalDriveMask(), 0x03FFFFF8u);
    EXPECT_EQ(drives.RootOf(u'Z'), tree.root + "/m22");
}

// Whatever a disk's `removable` holds, its first word decides as a stream's
// >> reads it: the disk is removable when that word is "1".
TEST(HostDrivesTest, TheRemovableMarkIsTheFilesFirstWordAsAStreamReadsIt) {
    // Marks with a NUL need an explicit length, or the string would end there. A NUL is no white
    // space, so "1\0" is a word of two characters and not "1". The long runs of spaces put the
    // mark far into the file. There must be no more marks than the 23 letters.
    const std::string marks[] = {
        "1", " 1", "\n\t\v\f\r1\n", "1 0", "01", "1x", std::string("1\0", 2),
        std::string("\0 1", 3), "", "   \n", std::string(70, ' ') + "1",
        "1" + std::string(100, 'x'), std::string(63, ' ') + "1 ", "0", "x\v1",
    };
    HostTree tree;
    int index = 0;
    for (const std::string& mark : marks) {
        const std::string name = "vd" + std::to_string(index);
        tree.disk(kSata, name, "");
        // Replaces the mark that tree.disk wrote; binary mode keeps the bytes as they are. The
        // temporary stream closes at the end of the statement, before the tree is read.
        std::ofstream(tree.root + "/sys/" + kSata + "/" + name + "/removable", std::ios::binary)
            << mark;
        char point[16];
        std::snprintf(point, sizeof point, "/m%02d", index);
        tree.mount(std::to_string(100 + index) + " 1 252:" + std::to_string(index) + " / " +
                   point + " rw - ext4 /dev/" + name + " rw");
        ++index;
    }
    const HostDrives drives(tree.write());
    index = 0;
    for (const std::string& mark : marks) {
        // The expected result comes from a real stream: "1 0" gives "1" and so Removable, "01"
        // gives Fixed, and an empty mark leaves the word empty, also Fixed.
        std::istringstream plain(mark);
        std::string word;
        plain >> word;
        // The numbered mount points keep the drives in the order of the marks, so the first mark
        // is D, the second E.
        const char16_t letter = static_cast<char16_t>(u'D' + index++);
        EXPECT_EQ(drives.TypeOf(letter), word == "1" ? DriveType::Removable : DriveType::Fixed)
            << "mark of " << mark.size() << " bytes: " << mark;
    }
}

} // namespace
