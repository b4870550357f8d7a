#include "platform/host/HostFiles.h"
#include "support/AsPlainUser.h"
#include "support/KilledWrite.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

mode_t modeOf(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0 ? s.st_mode & 07777 : 0;
}

class HostFilesTest : public ::testing::Test {
protected:
    void SetUp() override { folder = HostMakePrivateFolder("quelo-files-"); }
    void TearDown() override { EXPECT_TRUE(HostRemoveFolder(folder)); }
    std::string folder;
};

TEST(HostNameMatchesTest, PatternsIgnoreCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.bmp", "a.BMP", true},
        {"*.bmp", "a.bmp.txt", false},
        {"*.log", "x.LoG", true},
        {"Insp????.bin", "INSP0012.BIN", true},
        {"Insp????.bin", "Insp012.bin", false},
        {"*", "", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"config.cfg", "CONFIG.CFG", true},
        {"?", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HostNameMatches(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

TEST_F(HostFilesTest, PrivateFolderIsNewAndOnlyForItsUser) {
    ASSERT_FALSE(folder.empty());
    struct stat s {};
    ASSERT_EQ(stat(folder.c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0700u);
    const std::string other = HostMakePrivateFolder("quelo-files-");
    EXPECT_NE(other, folder);
    EXPECT_TRUE(HostRemoveFolder(other));
}

TEST_F(HostFilesTest, ListsMatchingPlainFilesByNameWithoutCase) {
    for (const char* name : {"b.bmp", "A.BMP", "c.Bmp", "d.log", "a.bmp.bak"})
        writeFile(folder + "/" + name, "x");
    mkdir((folder + "/e.bmp").c_str(), 0700); // a folder, not a file
    const std::vector<std::string> want = {"A.BMP", "b.bmp", "c.Bmp"};
    EXPECT_EQ(HostListFiles(folder, "*.bmp"), want);
    EXPECT_TRUE(HostListFiles(folder + "/missing", "*").empty());
}

TEST_F(HostFilesTest, ReplaceWritesTheWholeFileAndLeavesNothingBeside) {
    const std::string path = folder + "/CONFIG.CFG";
    writeFile(path, "old contents");
    const std::string next = "new";
    ASSERT_TRUE(HostReplaceFile(path, reinterpret_cast<const uint8_t*>(next.data()), next.size()));
    EXPECT_EQ(readAll(path), "new");
    EXPECT_EQ(HostListFiles(folder, "*").size(), 1u);
    EXPECT_FALSE(HostReplaceFile(folder + "/missing/CONFIG.CFG", nullptr, 0));
}

// The mode a replaced file had stays; a new file gets 0666 without the
// umask's bits, as a file the user's shell makes.
TEST_F(HostFilesTest, ReplaceKeepsTheModeAndANewFileFollowsTheUmask) {
    const struct {
        mode_t before; // 0: no file yet
        mode_t umask;
        mode_t after;
    } cases[] = {
        {0644, 022, 0644}, {0600, 022, 0600}, {0640, 077, 0640}, {0664, 077, 0664},
        {0, 022, 0644},    {0, 077, 0600},    {0, 002, 0664},
    };
    const std::string path = folder + "/CONFIG.CFG";
    const std::string copy = folder + "/CONFIG.CFG.bak";
    const std::string next = "new";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " umask " + std::to_string(c.umask));
        unlink(path.c_str());
        unlink(copy.c_str());
        if (c.before != 0) {
            writeFile(path, "old");
            ASSERT_EQ(0, chmod(path.c_str(), c.before));
        }
        const mode_t previous = umask(c.umask);
        EXPECT_TRUE(HostReplaceFile(path, reinterpret_cast<const uint8_t*>(next.data()), next.size()));
        EXPECT_TRUE(HostCopyFile(path, copy));
        umask(previous);
        EXPECT_EQ(c.after, modeOf(path));
        EXPECT_EQ(readAll(path), "new");
        // A copy is a new file.
        EXPECT_EQ(0666 & ~c.umask, modeOf(copy));
        EXPECT_EQ(readAll(copy), "new");
    }
}

// Only the entries a write left when its process died go: named as the
// writes name them, of their kind, and held by no process. A user's files
// of similar names and entries still in use stay.
TEST_F(HostFilesTest, RemovesOnlyWhatAKilledWriteLeft) {
    const std::string left[] = {".CONFIG.CFG.saving-Ab12Cd", ".CONFIG.CFG.bak.saving-x1Y2z3"};
    const std::string kept[] = {
        ".CONFIG.CFG.saving-Ab12C",   // not six characters
        ".CONFIG.CFG.saving-Ab12Cde", // nor seven
        "CONFIG.CFG.saving-Ab12Cd",   // not hidden
        "CONFIG.CFG.backup",          // a user's file
        ".CONFIG.CFG.saving-Ab_2Cd",  // not a random part
        ".saving-Ab12Cd",             // no file it replaced
        ".CONFIG.CFG.saving-InUse1",  // held by a running write
    };
    for (const std::string& name : left)
        writeFile(folder + "/" + name, "part");
    for (const std::string& name : kept)
        writeFile(folder + "/" + name, "mine");
    ASSERT_EQ(0, mkdir((folder + "/.folder.saving-abcdef").c_str(), 0700));
    ASSERT_EQ(0, symlink("CONFIG.CFG.backup", (folder + "/.link.saving-abcdef").c_str()));
    const int held = open((folder + "/.CONFIG.CFG.saving-InUse1").c_str(), O_RDONLY);
    ASSERT_EQ(0, flock(held, LOCK_EX));

    HostRemoveLeftReplacements(folder);
    close(held);
    std::set<std::string> expected(std::begin(kept), std::end(kept));
    expected.insert(".folder.saving-abcdef");
    expected.insert(".link.saving-abcdef");
    EXPECT_EQ(EntriesOf(folder), expected);
    EXPECT_EQ(readAll(folder + "/CONFIG.CFG.backup"), "mine");
}

// A copy killed after any of its steps leaves the older copy whole until the
// new one is whole and in its place; what it left beside goes at the next
// start.
TEST_F(HostFilesTest, ACopyCutShortNeverReplacesTheOlderCopy) {
    const std::string from = folder + "/CONFIG.CFG";
    const std::string to = folder + "/CONFIG.CFG.bak";
    std::string source(150000, 0); // three pieces of 64 KiB
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = char(i * 7 % 251);
    writeFile(from, source);
    const std::string older = "older whole copy";
    const std::string temporary = ".CONFIG.CFG.bak.saving-XXXXXX";
    const struct {
        std::string step;
        bool replaced; // the copy holds the new bytes after the kill
    } table[] = {
        {"temporary file made|" + temporary, false},
        {"written|" + temporary, false},
        {"written|" + temporary, false},
        {"written|" + temporary, false},
        {"flushed|" + temporary, false},
        {"renamed|CONFIG.CFG.bak", true},
        {"folder flushed|" + std::filesystem::path(folder).filename().string(), true},
    };
    const auto copy = [&] { return HostCopyFile(from, to); };
    std::vector<std::string> steps;
    writeFile(to, older);
    ASSERT_FALSE(RunKilledAfterStep(0, copy, &steps));
    std::vector<std::string> expected;
    for (const auto& row : table)
        expected.push_back(row.step);
    ASSERT_EQ(steps, expected);
    for (size_t i = 0; i < std::size(table); ++i) {
        SCOPED_TRACE(table[i].step);
        writeFile(to, older);
        ASSERT_TRUE(RunKilledAfterStep(int(i + 1), copy));
        HostRemoveLeftReplacements(folder);
        EXPECT_EQ(EntriesOf(folder), (std::set<std::string>{"CONFIG.CFG", "CONFIG.CFG.bak"}));
        EXPECT_TRUE(readAll(to) == (table[i].replaced ? source : older));
    }
}

TEST_F(HostFilesTest, LeftFoldersAreTheUnheldOnesOfThePrefix) {
    HostLockedFolder inUse;
    ASSERT_TRUE(inUse.Make(folder, ".Pack."));
    for (const char* name : {".Pack.aB3dE9", ".Pack.zzzzzz", ".Pack.short", ".Other.aB3dE9"})
        ASSERT_EQ(0, mkdir((folder + "/" + name).c_str(), 0700));
    writeFile(folder + "/.Pack.file01", "a file, not a folder");
    const std::vector<std::string> want = {folder + "/.Pack.aB3dE9", folder + "/.Pack.zzzzzz"};
    EXPECT_EQ(HostLeftFolders(folder, ".Pack."), want);
    // Once let go, the folder is gone with its files.
    writeFile(inUse.Path() + "/DevConf.xml", "x");
    const std::string path = inUse.Path();
    inUse.Remove();
    EXPECT_TRUE(inUse.Path().empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(HostFilesTest, ReadsAFileWholeWithinTheLimit) {
    writeFile(folder + "/a.log", "twelve bytes");
    // A pipe nobody writes into: opening it to read as a file would wait for
    // ever.
    ASSERT_EQ(0, mkfifo((folder + "/pipe").c_str(), 0600));
    struct Case {
        std::string path;
        uint64_t limit;
        int32_t result;
        size_t bytes;
    } cases[] = {
        {folder + "/a.log", 12, kHostReadOk, 12},
        {folder + "/a.log", 11, kHostReadTooLong, 0},
        {folder + "/missing.log", 100, kHostReadMissing, 0},
        {folder + "/a.log/below", 100, kHostReadMissing, 0},
        {folder, 100, kHostReadCannotOpen, 0},
        {folder + "/pipe", 100, kHostReadCannotOpen, 0},
        {"/dev/zero", 100, kHostReadCannotOpen, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(3, 0xEE);
        EXPECT_EQ(HostReadFile(c.path, bytes, c.limit), c.result) << c.path << " " << c.limit;
        EXPECT_EQ(bytes.size(), c.bytes) << c.path;
    }
    std::vector<uint8_t> bytes;
    ASSERT_EQ(HostReadFile(folder + "/a.log", bytes, 100), kHostReadOk);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "twelve bytes");
}

// A file its reader may not open is there: it is never taken for a missing
// one.
TEST_F(HostFilesTest, AFileTheUserMayNotReadIsThereNotMissing) {
    writeFile(folder + "/locked", "kept from its reader");
    ASSERT_EQ(0, chmod((folder + "/locked").c_str(), 0));
    ASSERT_TRUE(PlainUserOwns(folder));
    EXPECT_TRUE(RunAsPlainUser([this] {
        std::vector<uint8_t> bytes;
        return HostReadFile(folder + "/locked", bytes, 100) == kHostReadCannotOpen &&
               HostReadFile(folder + "/absent", bytes, 100) == kHostReadMissing;
    }));
}

// The replacement's calls in their order: the new file flushed before it
// takes the old one's name, and the folder flushed after, so a power cut
// finds the old file or the whole new one.
std::vector<std::string> gCalls;

TEST_F(HostFilesTest, AReplacementFlushesTheFileThenRenamesThenFlushesTheFolder) {
    writeFile(folder + "/kept", "old");
    HostFileCalls recording = HostSystemFileCalls();
    recording.makeTemporary = [](char* pattern) {
        gCalls.push_back("make");
        return HostSystemFileCalls().makeTemporary(pattern);
    };
    recording.flush = [](int fd) {
        struct stat s {};
        fstat(fd, &s);
        gCalls.push_back(S_ISDIR(s.st_mode) ? "flush folder" : "flush file");
        return HostSystemFileCalls().flush(fd);
    };
    recording.rename = [](const char* from, const char* to) {
        gCalls.push_back("rename");
        return HostSystemFileCalls().rename(from, to);
    };
    gCalls.clear();
    HostSetFileCalls(&recording);
    const std::string text = "new";
    const bool replaced = HostReplaceFile(folder + "/kept",
                                          reinterpret_cast<const uint8_t*>(text.data()), 3);
    HostSetFileCalls(nullptr);
    EXPECT_TRUE(replaced);
    EXPECT_EQ((std::vector<std::string>{"make", "flush file", "rename", "flush folder"}), gCalls);
    EXPECT_EQ("new", readAll(folder + "/kept"));
}

// A rename that fails is no replacement: the old file stays and the new
// contents do not stay beside it.
TEST_F(HostFilesTest, AFailedRenameIsAFailedReplacementThatLeavesNothing) {
    writeFile(folder + "/kept", "old");
    HostFileCalls failing = HostSystemFileCalls();
    failing.rename = [](const char*, const char*) {
        errno = EIO;
        return -1;
    };
    HostSetFileCalls(&failing);
    HostClearFileError();
    const std::string text = "new";
    const bool replaced = HostReplaceFile(folder + "/kept",
                                          reinterpret_cast<const uint8_t*>(text.data()), 3);
    HostSetFileCalls(nullptr);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(EIO, HostLastFileError());
    EXPECT_EQ("old", readAll(folder + "/kept"));
    EXPECT_EQ(std::set<std::string>{"kept"}, EntriesOf(folder));
}

// A file kept aside by a rename keeps its bytes and never takes a name in
// use.
TEST_F(HostFilesTest, RenamingAsideNeverReplacesATakenName) {
    writeFile(folder + "/a", "first");
    writeFile(folder + "/b", "second");
    EXPECT_FALSE(HostRenameAside(folder + "/a", folder + "/b"));
    EXPECT_EQ("first", readAll(folder + "/a"));
    EXPECT_EQ("second", readAll(folder + "/b"));
    EXPECT_TRUE(HostRenameAside(folder + "/a", folder + "/c"));
    EXPECT_EQ("first", readAll(folder + "/c"));
    EXPECT_EQ((std::set<std::string>{"b", "c"}), EntriesOf(folder));
}

} // namespace
