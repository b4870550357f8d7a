/*
 * Checks the list that hands out bitmap and log files from a folder one after another, along with
 * helpers that build or test paths. The fixture makes a private folder and writes its path into
 * the shared buffer behind GetImageFolderPath(), which is how a list learns where to look. Tests
 * then add or remove files, draw names through take() and compare the order, so one list's
 * position carries over from one take() to the next. The plain tests at the end need no folder of
 * their own.
 */
#include "datastore/files/ImageFolder.h"

#include "platform/host/HostFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Widens byte by byte without decoding UTF-8, so the result is right for ASCII text only.
std::u16string units(const std::string& bytes) {
    return std::u16string(bytes.begin(), bytes.end());
}

class ImageFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = HostMakePrivateFolder("quelo-insplog-");
        ASSERT_FALSE(folder.empty());
        // The buffer outlives the test and still names the removed folder afterwards, so each test
        // has to set it anew.
        ASSERT_TRUE(PathUnits(folder, GetImageFolderPath(), kImageFolderPathUnits));
    }
    void TearDown() override { EXPECT_TRUE(HostRemoveFolder(folder)); }

    // The temporary stream closes at the end of the statement, so the file is on disk on return.
    // Creating it also moves the folder's time to the present, so setFolderTime() has to come
    // after it.
    void addFile(const std::string& name) { std::ofstream(folder + "/" + name) << "x"; }
    // The folder's modification time set as a file system would have left it.
    void setFolderTime(fs::file_time_type time) { fs::last_write_time(folder, time); }

    // The names of `count` files taken in turn.
    std::vector<std::string> take(ImageFolderList& list, int count) {
        std::vector<std::string> taken;
        for (int i = 0; i < count; ++i) {
            char16_t path[kImageFolderPathUnits];
            // Stopping early returns fewer names than asked for, which makes the caller's
            // comparison fail.
            if (!list.Next(path, kImageFolderPathUnits))
                break;
            const std::string full = PathBytes(path);
            EXPECT_EQ(full.substr(0, folder.size() + 1), folder + "/");
            taken.push_back(full.substr(folder.size() + 1));
        }
        return taken;
    }

    std::string folder;
};

TEST_F(ImageFolderTest, TakesBitmapsThenLogsAndWrapsAfterTheLast) {
    for (const char* name : {"b.bmp", "z.log", "A.BMP", "notes.txt", "C.LOG"})
        addFile(name);
    ImageFolderList list;
    list.Build();
    EXPECT_EQ(list.Count(), 4);
    // Case is ignored within each group, notes.txt is left out, and the fifth take wraps to the
    // first bitmap.
    const std::vector<std::string> want = {"A.BMP", "b.bmp", "C.LOG", "z.log", "A.BMP"};
    EXPECT_EQ(take(list, 5), want);
    char16_t name[8];
    ASSERT_TRUE(list.Current(name, 8));
    EXPECT_EQ(std::u16string(name), u"A.BMP");
}

TEST_F(ImageFolderTest, DeletedFileShortensTheListAtOnce) {
    for (const char* name : {"a.bmp", "b.bmp", "c.log"})
        addFile(name);
    ImageFolderList list;
    EXPECT_EQ(take(list, 3), (std::vector<std::string>{"a.bmp", "b.bmp", "c.log"}));
    // The position has run past the end of the shorter list: first file again.
    std::remove((folder + "/c.log").c_str());
    EXPECT_EQ(take(list, 1), std::vector<std::string>{"a.bmp"});
    std::remove((folder + "/b.bmp").c_str());
    // One take left the position at 1, which is past the end of a list holding only a.bmp, so it
    // starts over and then wraps.
    EXPECT_EQ(take(list, 2), (std::vector<std::string>{"a.bmp", "a.bmp"}));
}

TEST_F(ImageFolderTest, ListsTheFolderAgainOnlyAfterItChanged) {
    using std::chrono::hours;
    const fs::file_time_type now = fs::file_time_type::clock::now();
    for (const char* name : {"a.bmp", "c.log"})
        addFile(name);
    // A time far in the past leaves no doubt that the listing came after the last change, so one
    // listing is enough for all four takes.
    setFolderTime(now - hours(2));
    ImageFolderList list;
    EXPECT_EQ(take(list, 4), (std::vector<std::string>{"a.bmp", "c.log", "a.bmp", "c.log"}));
    EXPECT_EQ(list.Listings(), 1) << "a folder unchanged for long is listed once";

    addFile("b.bmp");
    setFolderTime(now - hours(1));
    // Four takes of two files left the position at 2, not yet wrapped. In the new list a.bmp,
    // b.bmp, c.log that is c.log, and the wrap follows.
    EXPECT_EQ(take(list, 3), (std::vector<std::string>{"c.log", "a.bmp", "b.bmp"}));
    EXPECT_EQ(list.Listings(), 2) << "a change is listed once";
}

// Changes right after a listing, where the folder's time stays the same
// whole second (as a file system that keeps seconds leaves it): each one
// counts at the next file taken.
TEST_F(ImageFolderTest, FollowsChangesWithinTheSameSecond) {
    const auto second =
        std::chrono::time_point_cast<std::chrono::seconds>(fs::file_time_type::clock::now());
    const auto sameSecond = [&] { setFolderTime(second); };
    addFile("a.bmp");
    addFile("b.bmp");
    sameSecond();
    ImageFolderList list;
    EXPECT_EQ(take(list, 2), (std::vector<std::string>{"a.bmp", "b.bmp"}));
    // The steps share one list and depend on their order. The position is 2 after the first takes,
    // so adding c.bmp yields c.bmp, then a.bmp, leaving 1. With d.log added, b.bmp, c.bmp and
    // d.log follow, leaving 4, which is past the three files that remain once c.bmp is gone.
    struct Step {
        const char* what;
        const char* added;
        const char* removed;
        std::vector<std::string> taken;
    } steps[] = {
        {"a bitmap added", "c.bmp", nullptr, {"c.bmp", "a.bmp"}},
        {"a log added", "d.log", nullptr, {"b.bmp", "c.bmp", "d.log"}},
        {"a bitmap removed", nullptr, "c.bmp", {"a.bmp", "b.bmp", "d.log"}},
        {"the log removed", nullptr, "d.log", {"a.bmp", "b.bmp"}},
    };
    for (const Step& step : steps) {
        if (step.added != nullptr)
            addFile(step.added);
        if (step.removed != nullptr)
            std::remove((folder + "/" + step.removed).c_str());
        // Adding or removing a file has just moved the folder's time, so it is put back to hide
        // the change from a plain comparison of times.
        sameSecond();
        EXPECT_EQ(take(list, static_cast<int>(step.taken.size())), step.taken) << step.what;
    }
}

TEST_F(ImageFolderTest, EmptyFolderGivesNoFile) {
    ImageFolderList list;
    char16_t path[kImageFolderPathUnits] = u"untouched";
    EXPECT_FALSE(list.Next(path, kImageFolderPathUnits));
    EXPECT_EQ(std::u16string(path), u"untouched");
    EXPECT_FALSE(list.Current(path, kImageFolderPathUnits));
    // A folder that does not exist gives the same answer as an empty one.
    ASSERT_TRUE(PathUnits(folder + "/missing", GetImageFolderPath(), kImageFolderPathUnits));
    EXPECT_FALSE(list.Next(path, kImageFolderPathUnits));
}

TEST_F(ImageFolderTest, CurrentNameIsCutToTheCapacity) {
    addFile("long-name.bmp");
    ImageFolderList list;
    EXPECT_EQ(take(list, 1).size(), 1u);
    // Five units hold four characters and the terminator.
    char16_t name[5];
    ASSERT_TRUE(list.Current(name, 5));
    EXPECT_EQ(std::u16string(name), u"long");
}

TEST(InspLogFileNameTest, LogInAnyCaseLeavingThePathAlone) {
    // The match is on ".log" anywhere in the path, so the folder My.Logs counts even for a bitmap,
    // while alog.bmp lacks the dot and does not.
    struct Case {
        const char16_t* path;
        bool log;
    } cases[] = {
        {u"/x/InspLog/A.LOG", true},     {u"/x/InspLog/a.log", true},
        {u"/x/InspLog/a.Log", true},     {u"/x/InspLog/a.bmp", false},
        {u"/x/InspLog/a.BMP", false},    {u"/x/My.Logs/a.bmp", true},
        {u"/x/InspLog/alog.bmp", false}, {u"", false},
    };
    for (const Case& c : cases) {
        std::u16string path(c.path);
        EXPECT_EQ(IsInspLogFileName(path.data()), c.log);
        EXPECT_EQ(path, c.path) << "the caller's path was changed";
    }
    EXPECT_FALSE(IsInspLogFileName(nullptr));
}

TEST(LogPathTest, CurrentFolderWithTheLogNameOrUntouched) {
    const std::u16string folder = units(HostCurrentFolder());
    struct Case {
        bool (*get)(char16_t*, int32_t);
        std::u16string want;
    } cases[] = {
        {GetSystemLogPath, folder + u"/SYSTEM.LOG"},
        {GetCommsLogPath, folder + u"/COMMS.LOG"},
    };
    for (const Case& c : cases) {
        // The exact fit is the name plus its terminator; one unit less must fail without writing
        // even part of the path.
        const int32_t fits = static_cast<int32_t>(c.want.size()) + 1;
        std::vector<char16_t> path(fits, u'#');
        ASSERT_TRUE(c.get(path.data(), fits));
        EXPECT_EQ(std::u16string(path.data()), c.want);
        std::vector<char16_t> small(fits - 1, u'#');
        EXPECT_FALSE(c.get(small.data(), fits - 1));
        // Built from the iterators because the untouched buffer holds no terminator.
        EXPECT_EQ(std::u16string(small.begin(), small.end()), std::u16string(fits - 1, u'#'));
    }
}

TEST(ImageFolderPathTest, CopyGivesTheImageFolderPath) {
    ASSERT_TRUE(PathUnits("/data/InspLog", GetImageFolderPath(), kImageFolderPathUnits));
    char16_t copy[kImageFolderPathUnits];
    CopyImageFolderPath(copy);
    EXPECT_EQ(std::u16string(copy), u"/data/InspLog");
    // As many characters as the buffer has units leaves no room for the terminator, so the call
    // fails and the earlier path stays.
    EXPECT_FALSE(PathUnits(std::string(kImageFolderPathUnits, 'x'), copy, kImageFolderPathUnits));
    EXPECT_EQ(std::u16string(copy), u"/data/InspLog");
}

} // namespace
