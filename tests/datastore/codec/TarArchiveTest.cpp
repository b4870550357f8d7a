/*
 * Runs tar unpacking and packing on real files and compares result codes, folder listings and
 * bytes. For unpacking, a Python script writes the archives into `outer`; a test reads one into
 * memory, hands it to ExtractTarArchive and looks at what arrived in the temporary folder. For
 * packing, a TarFileList names files already in that folder, GetTarArchiveSize gives the buffer
 * length and WriteTarArchive fills it. The temporary folder stays the same between calls until
 * DeleteTempConfigFolder, so cases that must start empty delete it first.
 */
#include "datastore/codec/TarArchive.h"
#include "datastore/files/ConfigFile.h"
#include "datastore/files/ConfigFileFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Archives written by python's tarfile (GNU format, mode 0755), one per
// case, each member's size not a multiple of 512 so both paddings agree.
constexpr const char* kArchiveScript = R"PY(
import io, sys, tarfile
out = sys.argv[1]
def archive(name, members, mode=0o755, cut=0, size=None):
    buf = io.BytesIO()
    with tarfile.open(fileobj=buf, mode='w', format=tarfile.GNU_FORMAT) as t:
        for member, data in members:
            info = tarfile.TarInfo(member); info.size = len(data); info.mode = mode
            t.addfile(info, io.BytesIO(data))
    data = buf.getvalue()
    if size is not None:
        data = bytearray(data)
        data[124:136] = size
        data[148:156] = b' ' * 8
        data[148:156] = b'%06o\0 ' % sum(data[:512])
        data = bytes(data)
    open('%s/%s.tar' % (out, name), 'wb').write(data[:len(data) - cut] if cut else data)
xml = b'<?xml version="1.0"?><TarvekVisionSensor/>'
archive('good', [('DevConf.xml', xml), ('Insp0007.bin', b'\x01' * 700)])
archive('mode', [('DevConf.xml', xml)], mode=0o644)
archive('parent', [('../DevConf.xml', xml)])
archive('folder', [('sub/DevConf.xml', xml)])
archive('slot_31', [('Insp0031.bin', xml)])
archive('other', [('notes.txt', xml)])
archive('zero', [('DevConf.xml', b'')])
archive('over_limit', [('DevConf.xml', xml)], size=b'%011o\0' % 900001)
archive('past_end', [('DevConf.xml', xml)], size=b'%011o\0' % 100000)
archive('cut', [('DevConf.xml', b'x' * 1000)], cut=10240 - 1100)
print('ok')
)PY";

class TarArchiveTest : public ConfigFileTest {
protected:
    void TearDown() override {
        DeleteTempConfigFolder();
        ConfigFileTest::TearDown();
    }

    // The std::string copies the path out of the local array before it goes. A folder that cannot
    // be had gives an empty string.
    std::string tempFolder() {
        char folder[512];
        return GetTempConfigFolder(folder, sizeof folder) == 0 ? folder : "";
    }
};

TEST_F(TarArchiveTest, ExtractsOnlyTheNamesAConfigurationHolds) {
    // The script prints ok as its last step, so this also shows that every archive was written.
    ASSERT_EQ("ok\n", python("archives", kArchiveScript, outer));
    // Three cases turn on numbers. over_limit and past_end get a new size field and a recomputed
    // checksum, so only the size is wrong: 900001 breaks the limit, while 100000 is accepted as a
    // size but exceeds what the archive holds. cut keeps 1100 of 10240 bytes: the 512-byte header
    // and 588 of the member's 1000 bytes.
    const struct {
        const char* archive;
        int32_t result;
    } cases[] = {
        {"good", kTarOk},          {"mode", kTarBadMode},      {"parent", kTarBadName},
        {"folder", kTarBadName},   {"slot_31", kTarBadName},   {"other", kTarBadName},
        {"zero", kTarBadSize},     {"over_limit", kTarBadSize}, {"past_end", kTarPastEnd},
        {"cut", kTarPastEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        const Bytes archive = readFile(outer + "/" + c.archive + ".tar");
        ASSERT_FALSE(archive.empty());
        DeleteTempConfigFolder();
        const std::string folder = tempFolder();
        EXPECT_EQ(c.result, ExtractTarArchive(archive.data(), archive.size()));
        const std::vector<std::string> expected =
            c.result == kTarOk ? std::vector<std::string>{"DevConf.xml", "Insp0007.bin"}
                               : std::vector<std::string>{};
        // A refused archive must leave no file at all, so its size and name have to be judged
        // before a member stays in the folder.
        EXPECT_EQ(expected, HostListFiles(folder, "*"));
        EXPECT_EQ(std::vector<std::string>{}, HostListFiles(outer, "DevConf.xml"));
        if (c.result == kTarOk) {
            // 700 bytes fill one block and 188 bytes of a second; the other 324 are padding and
            // must not reach the file.
            EXPECT_EQ(Bytes(700, 1), readFile(folder + "/Insp0007.bin"));
        }
    }
}

// A member that cannot be made in the folder answers 19, one that cannot be
// written whole 20: here a folder holding its name, and a link of its name
// to a device that is always full.
TEST_F(TarArchiveTest, AMemberThatCannotBeWrittenStopsTheUnpacking) {
    ASSERT_EQ("ok\n", python("archives", kArchiveScript, outer));
    const Bytes archive = readFile(outer + "/good.tar");
    ASSERT_FALSE(archive.empty());
    const struct {
        const char* shows;
        bool folder;
        int32_t result;
    } cases[] = {{"a folder of the member's name", true, kTarCannotCreate},
                 {"a full device", false, kTarShortWrite}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shows);
        DeleteTempConfigFolder();
        // Asking for the path makes the folder, so the obstacle is in place before the unpacking.
        // It blocks the second member; DevConf.xml comes first in the archive.
        const std::string member = tempFolder() + "/Insp0007.bin";
        if (c.folder)
            ASSERT_EQ(0, mkdir(member.c_str(), 0700));
        else
            ASSERT_EQ(0, symlink("/dev/full", member.c_str()));
        EXPECT_EQ(c.result, ExtractTarArchive(archive.data(), archive.size()));
        // The member before it was written whole.
        const std::string xml = "<?xml version=\"1.0\"?><TarvekVisionSensor/>";
        EXPECT_EQ(Bytes(xml.begin(), xml.end()), readFile(tempFolder() + "/DevConf.xml"));
    }
}

// A temporary folder whose path does not fit has no member path: 19.
TEST_F(TarArchiveTest, AFolderPathThatDoesNotFitAnswersCannotCreate) {
    ASSERT_EQ("ok\n", python("archives", kArchiveScript, outer));
    const Bytes archive = readFile(outer + "/good.tar");
    ASSERT_FALSE(archive.empty());
    DeleteTempConfigFolder();
    const char* kept = std::getenv("TMPDIR");
    // Copied, because the setenv below may overwrite the storage that getenv points to.
    const std::string saved = kept != nullptr ? kept : "";
    // Three folders of 200 letters: a path longer than 512 bytes.
    std::string deep = outer;
    // Each name stays under the usual limit of 255 for one folder, while three of them add 603
    // characters.
    for (const char letter : {'a', 'b', 'c'}) {
        deep += "/" + std::string(200, letter);
        ASSERT_EQ(0, mkdir(deep.c_str(), 0700));
    }
    // The folder is made beside the file, else in the system's temporary
    // folder: neither fits.
    char* here = getcwd(nullptr, 0);
    ASSERT_NE(nullptr, here);
    ASSERT_EQ(0, chdir(deep.c_str()));
    setenv("TMPDIR", deep.c_str(), 1);
    // An EXPECT, so that a failure still reaches the lines that restore the working directory and
    // TMPDIR.
    EXPECT_EQ(kTarCannotCreate, ExtractTarArchive(archive.data(), archive.size()));
    EXPECT_EQ(0, chdir(here));
    free(here);
    if (kept != nullptr)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
    DeleteTempConfigFolder();
}

TEST_F(TarArchiveTest, ArchiveLengthCountsAnExtraBlockAfterAWholeBlockMember) {
    // The lengths follow 1024 + 512 + (size / 512 + 1) * 512: 511 bytes take one data block, 512
    // take two and 1024 take three.
    const struct {
        uint64_t size;
        uint64_t archive;
    } cases[] = {
        {512, 1024 + 512 + 1024}, // the example: one member of exactly one block
        {511, 1024 + 512 + 512},
        {1, 1024 + 512 + 512},
        {1024, 1024 + 512 + 1536},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        ASSERT_TRUE(writeFile(tempFolder() + "/DevConf.xml", Bytes(c.size, 'a')));
        TarFileList list;
        ASSERT_TRUE(list.Add("DevConf.xml"));
        ASSERT_EQ(c.archive, GetTarArchiveSize(list));
        // Filled with a non-zero byte, so padding the writer forgets does not look like zeros.
        Bytes archive(c.archive, 0xEE);
        ASSERT_EQ(0, WriteTarArchive(list, archive.data(), archive.size()));
        // Read back by the extractor: the data and nothing after it.
        DeleteTempConfigFolder();
        EXPECT_EQ(kTarOk, ExtractTarArchive(archive.data(), archive.size()));
        EXPECT_EQ(Bytes(c.size, 'a'), readFile(tempFolder() + "/DevConf.xml"));
    }
}

TEST_F(TarArchiveTest, AMemberThatCannotBeReadFailsThePacking) {
    TarFileList list;
    ASSERT_TRUE(list.Add("DevConf.xml"));
    ASSERT_TRUE(writeFile(tempFolder() + "/DevConf.xml", Bytes(10, 'a')));
    const uint64_t length = GetTarArchiveSize(list);
    ASSERT_EQ(2048u, length);
    // Removed only after the length was taken, so the packing itself meets the missing file.
    std::remove((tempFolder() + "/DevConf.xml").c_str());
    Bytes archive(length);
    EXPECT_EQ(1, WriteTarArchive(list, archive.data(), archive.size()));
    EXPECT_EQ(0u, GetTarArchiveSize(list));
}

TEST_F(TarArchiveTest, MemberNames) {
    // The number needs exactly four digits from 0001 to 0030, and case counts.
    const struct {
        const char* name;
        bool taken;
    } cases[] = {
        {"DevConf.xml", true},   {"Insp0001.bin", true},  {"Insp0030.bin", true},
        {"Insp0000.bin", false}, {"Insp0031.bin", false}, {"devconf.xml", false},
        {"Insp001.bin", false},  {"../DevConf.xml", false}, {"Insp00a1.bin", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.taken, IsConfigMemberName(c.name)) << c.name;
}

} // namespace
