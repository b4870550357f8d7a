#include "datastore/codec/TempConfigFolder.h"
#include "datastore/files/ConfigFileFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

std::set<std::string> entriesOf(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

class TempConfigFolderTest : public ConfigFileTest {
protected:
    void TearDown() override {
        DeleteTempConfigFolder();
        ConfigFileTest::TearDown();
    }

    void makeFolder(const std::string& path, std::initializer_list<const char*> files) {
        ASSERT_EQ(0, mkdir(path.c_str(), 0700));
        for (const char* file : files)
            ASSERT_TRUE(writeFile(path + "/" + file, {1, 2, 3}));
    }
};

TEST_F(TempConfigFolderTest, LivesHiddenBesideTheConfiguration) {
    char folder[kTempFolderUnits];
    ASSERT_EQ(0, GetTempConfigFolder(folder, sizeof folder));
    EXPECT_EQ(drive, fs::path(folder).parent_path().string());
    EXPECT_EQ(0u, fs::path(folder).filename().string().find(".TempConfig_delete."));
    // The same folder until it is deleted.
    char again[kTempFolderUnits];
    ASSERT_EQ(0, GetTempConfigFolder(again, sizeof again));
    EXPECT_STREQ(folder, again);
    DeleteTempConfigFolder();
    EXPECT_FALSE(fs::exists(folder));
}

// A start removes the folders a kill left, with the members in them, and
// nothing of the user's nor the folder of a read or write still running.
TEST_F(TempConfigFolderTest, AStartRemovesOnlyTheFoldersAKillLeft) {
    makeFolder(drive + "/.TempConfig_delete.aB3dE9",
               {"DevConf.xml", "Insp0001.bin", "Insp0030.bin"});
    makeFolder(drive + "/.TempConfig_delete.emptyy", {});
    makeFolder(drive + "/.TempConfig_delete.q1w2e3", {"DevConf.xml", "notes.txt"});
    makeFolder(drive + "/TempConfig_delete.aB3dE9", {"DevConf.xml"});
    // Left by a read of a drive that could not be written to.
    makeFolder(systemTemp + "/.TempConfig_delete.x9Y8z7", {"DevConf.xml"});
    char running[kTempFolderUnits];
    ASSERT_EQ(0, GetTempConfigFolder(running, sizeof running));
    ASSERT_TRUE(writeFile(std::string(running) + "/DevConf.xml", {1}));
    const std::string runningName = fs::path(running).filename().string();

    RemoveLeftTempConfigFolders();
    EXPECT_EQ((std::set<std::string>{".TempConfig_delete.q1w2e3",
                                     ".TempConfig_delete.q1w2e3/notes.txt",
                                     "TempConfig_delete.aB3dE9",
                                     "TempConfig_delete.aB3dE9/DevConf.xml", runningName,
                                     runningName + "/DevConf.xml"}),
              entriesOf(drive));
    EXPECT_EQ(std::set<std::string>{}, entriesOf(systemTemp));
}

// Where no folder can be made beside the file (here: its path would not
// fit), the archive goes through the system's temporary folder.
TEST_F(TempConfigFolderTest, FallsBackToTheSystemsTemporaryFolder) {
    std::string deep = drive;
    while (deep.size() < size_t(kTempFolderUnits)) {
        deep += "/" + std::string(100, 'd');
        ASSERT_EQ(0, mkdir(deep.c_str(), 0700));
    }
    ASSERT_EQ(0, chdir(deep.c_str()));
    char folder[kTempFolderUnits];
    EXPECT_EQ(0, GetTempConfigFolder(folder, sizeof folder));
    EXPECT_EQ(0, chdir(drive.c_str()));
    EXPECT_EQ(systemTemp, fs::path(folder).parent_path().string());
}

} // namespace
