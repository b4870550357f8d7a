#include "platform/host/HostFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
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

TEST_F(HostFilesTest, ReadsAFileWholeWithinTheLimit) {
    writeFile(folder + "/a.log", "twelve bytes");
    struct Case {
        std::string path;
        uint64_t limit;
        int32_t result;
        size_t bytes;
    } cases[] = {
        {folder + "/a.log", 12, kHostReadOk, 12},
        {folder + "/a.log", 11, kHostReadTooLong, 0},
        {folder + "/missing.log", 100, kHostReadCannotOpen, 0},
        {folder, 100, kHostReadCannotOpen, 0},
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

} // namespace
