/*
 * Checks that a file's stamp differs after each kind of change and counts as settled only once the
 * last modification is well past. Every test works on real files in a private folder, made with
 * one four-byte file in it and removed afterwards.
 */
#include "platform/host/HostFileStamp.h"

#include "platform/host/HostFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class HostFileStampTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = HostMakePrivateFolder("quelo-stamp-");
        // Stops here on failure, since an empty folder would turn the path below into "/a.bmp" at
        // the root.
        ASSERT_FALSE(folder.empty());
        file = folder + "/a.bmp";
        std::ofstream(file) << "four";
    }
    void TearDown() override { EXPECT_TRUE(HostRemoveFolder(folder)); }

    HostFileStamp stampOf(const std::string& path) {
        HostFileStamp stamp;
        EXPECT_TRUE(HostReadFileStamp(path, stamp)) << path;
        return stamp;
    }

    std::string folder;
    std::string file;
};

TEST_F(HostFileStampTest, EveryChangeGivesAnotherStamp) {
    using std::chrono::hours;
    // The cases run in order on one file, each starting from what the last one left.
    struct Case {
        const char* what;
        void (*change)(const std::string& file);
    } cases[] = {
        {"rewritten at another size", [](const std::string& f) { std::ofstream(f) << "five!"; }},
        {"only its time set",
         [](const std::string& f) { fs::last_write_time(f, fs::last_write_time(f) - hours(1)); }},
        {"replaced by another file",
         [](const std::string& f) {
             // Five bytes, as the file it replaces, so the size cannot give the change away.
             std::ofstream(f + ".new") << "FIVE!";
             fs::rename(f + ".new", f);
         }},
    };
    for (const Case& c : cases) {
        const HostFileStamp before = stampOf(file);
        // An untouched file must give an equal stamp, or the check after the change would prove
        // nothing.
        EXPECT_TRUE(before.Same(stampOf(file))) << c.what;
        c.change(file);
        EXPECT_FALSE(before.Same(stampOf(file))) << c.what;
    }
}

TEST_F(HostFileStampTest, SettledOnlyLongAfterTheLastModification) {
    EXPECT_FALSE(stampOf(file).settled) << "just written";
    // Adding a.bmp in SetUp modified the folder too.
    EXPECT_FALSE(stampOf(folder).settled) << "a file just added";
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(folder, now - std::chrono::seconds(1));
    EXPECT_FALSE(stampOf(folder).settled) << "a second ago";
    fs::last_write_time(folder, now - std::chrono::minutes(1));
    EXPECT_TRUE(stampOf(folder).settled) << "a minute ago";
}

TEST_F(HostFileStampTest, NothingToExamineGivesFalse) {
    HostFileStamp stamp;
    EXPECT_FALSE(HostReadFileStamp(folder + "/missing", stamp));
}

} // namespace
