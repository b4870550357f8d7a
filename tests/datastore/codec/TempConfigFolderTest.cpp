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

    void makeFolder(const std::string& name, std::initializer_list<const char*> files) {
        ASSERT_EQ(0, mkdir((drive + "/" + name).c_str(), 0700));
        for (const char* file : files)
            ASSERT_TRUE(writeFile(drive + "/" + name + "/" + file, {1, 2, 3}));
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
    makeFolder(".TempConfig_delete.aB3dE9", {"DevConf.xml", "Insp0001.bin", "Insp0030.bin"});
    makeFolder(".TempConfig_delete.emptyy", {});
    makeFolder(".TempConfig_delete.q1w2e3", {"DevConf.xml", "notes.txt"});
    makeFolder("TempConfig_delete.aB3dE9", {"DevConf.xml"});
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
}

} // namespace
