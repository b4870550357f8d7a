/*
 * Checks the drive scan against a fake set of drives, so no result depends on the machine that
 * runs the tests. The fixture installs its fake provider before each test and takes it back
 * afterwards; a test fills the fake's map by letter and calls scan(), which runs
 * FindRemovableDrives and returns the letters found as a string. Where the maker folder matters,
 * the fake hands out real folders under a scratch folder as drive roots.
 */
#include "platform/drives/RemovableDrives.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A private folder of the test, removed at the end.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        // mkdtemp writes over the six X's in place, so the name has to be a writable array and not
        // a string literal.
        char name[] = "/tmp/quelo_drivesXXXXXX";
        path = mkdtemp(name);
    }
    ~ScratchFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
    // Makes the last level only: "stick" has to be made before "stick/TARVEK".
    std::string folder(const std::string& name) const {
        const std::string p = path + "/" + name;
        mkdir(p.c_str(), 0755);
        return p;
    }
};

// Tests fill this by position (type, opens, busType, root), so a field added anywhere but at the
// end shifts the values in their braces.
struct FakeDrive {
    DriveType type = DriveType::Unknown;
    bool opens = true; // a fixed drive's volume opens and answers
    uint32_t busType = kBusTypeUnknown;
    std::string root = std::string();
};

// Drives as a test lays them out; a mask may set bits no drive backs.
class FakeDrives : public DriveProvider {
public:
    std::map<char16_t, FakeDrive> drives;
    uint32_t extraBits = 0;

    // Bit 0 stands for A: drives E and Z give bits 4 and 25, a mask of 0x02000010.
    uint32_t LogicalDriveMask() const override {
        uint32_t mask = extraBits;
        for (const auto& [letter, drive] : drives)
            mask |= 1u << (letter - u'A');
        return mask;
    }
    // A letter missing from the map answers NoRootDir; Unknown is what a drive in the map says
    // when its type was not set.
    DriveType TypeOf(char16_t letter) const override {
        const auto found = drives.find(letter);
        return found == drives.end() ? DriveType::NoRootDir : found->second.type;
    }
    // A missing drive and one that does not open both give false, and busType then keeps the
    // caller's value.
    bool QueryStorageDeviceDescriptor(char16_t letter, uint32_t& busType) const override {
        const auto found = drives.find(letter);
        if (found == drives.end() || !found->second.opens)
            return false;
        busType = found->second.busType;
        return true;
    }
    bool GetVolumeInformation(char16_t, VolumeInfo&) const override { return false; }
    std::string RootOf(char16_t letter) const override {
        const auto found = drives.find(letter);
        return found == drives.end() ? std::string() : found->second.root;
    }
};

class RemovableDrivesTest : public testing::Test {
protected:
    void SetUp() override { SetDriveProvider(&fake); }
    // The provider is a pointer to a member of this fixture, so it must be withdrawn before the
    // fixture is destroyed.
    void TearDown() override { SetDriveProvider(nullptr); }

    // Besides returning the letters, checks the table on every call: the count stays within its
    // size and each slot past the count is zero, so letters left from a longer scan would fail
    // here.
    std::u16string scan(bool makerFolderOnly, bool leaveOutNetwork = false) {
        const DriveTable& table = FindRemovableDrives(makerFolderOnly, leaveOutNetwork);
        EXPECT_LE(table.count, kDriveLetterCount);
        for (uint32_t i = table.count; i < kDriveLetterCount; ++i)
            EXPECT_EQ(table.letters[i], 0) << i;
        return std::u16string(table.letters, table.count);
    }

    FakeDrives fake;
    ScratchFolder scratch;
};

TEST_F(RemovableDrivesTest, TakesRemovableAndNetworkDrivesUnlessLeftOut) {
    fake.drives[u'E'] = {DriveType::Removable};
    fake.drives[u'Z'] = {DriveType::Remote};
    // Opens and answers with bus type 11, so its absence below comes from the bus and not from a
    // failed query.
    fake.drives[u'C'] = {DriveType::Fixed, true, 11};
    EXPECT_EQ(scan(false), u"EZ");
    EXPECT_EQ(scan(false, true), u"E");
}

TEST_F(RemovableDrivesTest, MakerFolderFlagKeepsDrivesWithTheFolderInAnyCase) {
    const std::string stick = scratch.folder("stick");
    scratch.folder("stick/TARVEK");
    const std::string share = scratch.folder("share");
    scratch.folder("share/Tarvek");
    const std::string other = scratch.folder("other");
    // Begins with the folder's name but goes on, so a match on the prefix alone would wrongly take
    // drive F.
    scratch.folder("other/Tarvek2");
    const std::string plain = scratch.folder("plain");
    close(open((plain + "/tarvek").c_str(), O_CREAT | O_WRONLY, 0644)); // a file, not a folder
    fake.drives[u'E'] = {DriveType::Removable, true, kBusTypeUnknown, stick};
    fake.drives[u'F'] = {DriveType::Removable, true, kBusTypeUnknown, other};
    fake.drives[u'G'] = {DriveType::Removable, true, kBusTypeUnknown, plain};
    fake.drives[u'Z'] = {DriveType::Remote, true, kBusTypeUnknown, share};
    EXPECT_EQ(scan(false), u"EFGZ");
    EXPECT_EQ(scan(true), u"EZ");
    // Both filters apply together: Z has the folder but is a network drive.
    EXPECT_EQ(scan(true, true), u"E");
    EXPECT_TRUE(HasMakerFolder(u'E'));
    EXPECT_FALSE(HasMakerFolder(u'F'));
    EXPECT_FALSE(HasMakerFolder(u'G'));
    EXPECT_FALSE(HasMakerFolder(u'Q'));
}

// Each row is scanned as the only drive, K. The row whose volume does not open carries the USB bus
// type, which would otherwise get it taken, so the failed query alone decides it.
TEST_F(RemovableDrivesTest, TakesOnlyDrivesOfTheTypesItLooksFor) {
    struct Case {
        const char* what;
        FakeDrive drive;
        bool taken;
    };
    const Case cases[] = {
        {"removable", {DriveType::Removable}, true},
        {"fixed on the USB bus", {DriveType::Fixed, true, kBusTypeUsb}, true},
        {"fixed internal", {DriveType::Fixed, true, 11}, false},
        {"fixed whose volume does not open", {DriveType::Fixed, false, kBusTypeUsb}, false},
        {"network", {DriveType::Remote}, true},
        {"CD-ROM", {DriveType::CdRom}, false},
        {"RAM disk", {DriveType::RamDisk}, false},
        {"unknown", {DriveType::Unknown}, false},
        {"no root folder", {DriveType::NoRootDir}, false},
    };
    for (const Case& c : cases) {
        fake.drives.clear();
        fake.drives[u'K'] = c.drive;
        EXPECT_EQ(scan(false), c.taken ? u"K" : u"") << c.what;
    }
}

// Bits above Z name no drive: the table keeps the count and 26 letters.
TEST_F(RemovableDrivesTest, TwentySixDrivesFitAndBitsAboveZAreIgnored) {
    std::u16string all;
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
        fake.drives[letter] = {DriveType::Removable};
        all += letter;
    }
    // Sets bits 26 to 31, the six above Z's bit 25.
    fake.extraBits = 0xFC000000u;
    EXPECT_EQ(scan(false), all);
    fake.drives.clear();
    // With the map empty only those six bits remain in the mask, and they must yield nothing.
    EXPECT_EQ(scan(false), u"");
}

// The lowest set bit decides: 0x30 has bits 4 and 5 and gives E, not F. A mask with no bit from 0
// to 25 gives 0.
TEST_F(RemovableDrivesTest, DriveLetterFromMask) {
    struct Case {
        uint32_t mask;
        char16_t letter;
    };
    const Case cases[] = {{0x1, u'A'}, {0x10, u'E'}, {0x30, u'E'}, {1u << 25, u'Z'},
                          {1u << 26, 0}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(DriveLetterFromMask(c.mask), c.letter) << std::hex << c.mask;
}

} // namespace
