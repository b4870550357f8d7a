// Saves and loads of "CONFIG.CFG" on a disk that fails: things at the path
// that cannot be read, a folder the user may not write into, a full file
// system, failing system calls, every backup name taken.

#include "datastore/files/ConfigFile.h"
#include "datastore/files/ConfigFileFixture.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "inspection/Tool.h"
#include "support/AsPlainUser.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::u16string sensorName() {
    char16_t name[kSensorNameUnits] = {};
    DevSettingsGetSensorName(name, kSensorNameUnits);
    return name;
}

// Names of what a save left beside the file.
std::vector<std::string> leftovers(const std::string& folder) {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".saving-") != std::string::npos || name.find("TempConfig") != name.npos)
            left.push_back(name);
    }
    return left;
}

struct FailedSave {
    ConfigSaveFault fault = kConfigSaveOk;
    bool firstSave = false;
    int32_t count = 0;
};
FailedSave gFailed;

void recordFailure(ConfigSaveFault fault, bool firstSave) {
    gFailed.fault = fault;
    gFailed.firstSave = firstSave;
    ++gFailed.count;
}

class ConfigFileFaultTest : public ConfigFileTest {
protected:
    void SetUp() override {
        ConfigFileTest::SetUp();
        gFailed = FailedSave();
        SetConfigSaveFailedHook(recordFailure);
        ASSERT_EQ(0, GetInspectionList().Add(Insp::kBarcodeTool, 1, u"Marq", false, 0));
        ASSERT_EQ(0, DevSettingsSetSensorName(u"Stored", 0, 0));
    }
    void TearDown() override {
        HostSetFileCalls(nullptr);
        SetConfigSaveFailedHook(nullptr);
        ConfigFileTest::TearDown();
    }

    // A whole configuration in the current folder, loaded.
    Bytes savedAndLoaded() {
        EXPECT_TRUE(WriteSystemConfigFile(true));
        EXPECT_EQ(kConfigLoaded, LoadSystemConfigAtStart());
        return readFile("CONFIG.CFG");
    }
};

// Something at the path that is no readable file is the configuration
// error: the program runs on its defaults, no save replaces it or copies it,
// and once it is gone the next save writes.
TEST_F(ConfigFileFaultTest, WhatCannotBeReadIsNeverTakenForNoFileNorWrittenOver) {
    struct Case {
        const char* what;
        bool (*make)();
        bool (*same)(); // still there as it was made
    } cases[] = {
        {"folder", [] { return mkdir("CONFIG.CFG", 0700) == 0; },
         [] { return fs::is_directory("CONFIG.CFG"); }},
        // Opening a pipe to read waits for a writer: the load must not.
        {"pipe", [] { return mkfifo("CONFIG.CFG", 0600) == 0; },
         [] { return fs::is_fifo("CONFIG.CFG"); }},
        {"device", [] { return symlink("/dev/zero", "CONFIG.CFG") == 0; },
         [] { return fs::is_symlink("CONFIG.CFG") && fs::is_character_file("CONFIG.CFG"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make());
        EXPECT_EQ(kConfigUnreadable, LoadSystemConfigAtStart());
        EXPECT_TRUE(SystemConfigSavesBlocked());
        EXPECT_EQ(u"", sensorName()) << "the defaults";
        gFailed = FailedSave();
        EXPECT_FALSE(WriteSystemConfigFile(false));
        EXPECT_EQ(kConfigSaveFileInTheWay, gFailed.fault);
        EXPECT_TRUE(gFailed.firstSave);
        EXPECT_FALSE(WriteSystemConfigFile(false)) << "nor at the next save";
        EXPECT_FALSE(gFailed.firstSave);
        EXPECT_TRUE(c.same());
        EXPECT_FALSE(fileExists("CONFIG.CFG.bak"));
        EXPECT_TRUE(leftovers(".").empty());

        fs::remove("CONFIG.CFG");
        ASSERT_EQ(0, DevSettingsSetSensorName(u"Kept", 0, 0));
        EXPECT_TRUE(WriteSystemConfigFile(false)) << "tried again once moved";
        EXPECT_EQ(kConfigLoaded, LoadSystemConfig());
        EXPECT_EQ(u"Kept", sensorName());
        fs::remove("CONFIG.CFG");
    }
}

// A file of the user that this user may not read (mode 000): not missing,
// never replaced; checked as a user without privileges.
TEST_F(ConfigFileFaultTest, AFileTheUserMayNotReadStaysAsItIs) {
    const Bytes stored = savedAndLoaded();
    ASSERT_EQ(0, chmod("CONFIG.CFG", 0));
    for (const std::string& path : {outer, drive, systemTemp, drive + "/CONFIG.CFG"})
        ASSERT_TRUE(PlainUserOwns(path));
    EXPECT_TRUE(RunAsPlainUser([] {
        return LoadSystemConfigAtStart() == kConfigUnreadable && SystemConfigSavesBlocked() &&
               !WriteSystemConfigFile(false) &&
               GetLastConfigSaveFault() == kConfigSaveFileInTheWay;
    }));
    ASSERT_EQ(0, chmod("CONFIG.CFG", 0600));
    EXPECT_EQ(stored, readFile("CONFIG.CFG"));
    EXPECT_FALSE(fileExists("CONFIG.CFG.bak"));
    EXPECT_TRUE(leftovers(".").empty());
}

// A folder the user may not write into: the save says so and keeps the old
// file; the change stays in memory and the next save, with the folder open
// again, writes it.
TEST_F(ConfigFileFaultTest, AReadOnlyFolderFailsTheSaveAndTheNextSaveWritesTheChange) {
    const Bytes stored = savedAndLoaded();
    for (const std::string& path : {outer, drive, systemTemp, drive + "/CONFIG.CFG"})
        ASSERT_TRUE(PlainUserOwns(path));
    EXPECT_TRUE(RunAsPlainUser([&stored] {
        DevSettingsSetSensorName(u"Changed", 0, 0);
        const bool failed = chmod(".", 0555) == 0 && !WriteSystemConfigFile(false) &&
                            GetLastConfigSaveFault() == kConfigSaveNoPermission &&
                            readFile("CONFIG.CFG") == stored;
        return failed && chmod(".", 0700) == 0 && WriteSystemConfigFile(false);
    }));
    EXPECT_EQ(kConfigLoaded, LoadSystemConfig());
    EXPECT_EQ(u"Changed", sensorName());
    EXPECT_TRUE(leftovers(".").empty());
}

// Each call of the save failing as a disk fails: the old file stays whole,
// nothing is left beside it, the cause reaches the hook, and the first
// failure is told as the first save.
HostFileCalls gFailing;
int gFailError = 0;

TEST_F(ConfigFileFaultTest, EachFailingCallKeepsTheOldFileAndSaysWhy) {
    struct Case {
        const char* call;
        void (*fail)(HostFileCalls&);
        int error;
        ConfigSaveFault fault;
    } cases[] = {
        {"write", [](HostFileCalls& c) {
             c.write = [](int, const void*, size_t) -> ssize_t { errno = gFailError; return -1; };
         }, ENOSPC, kConfigSaveDiskFull},
        {"short write", [](HostFileCalls& c) {
             c.write = [](int, const void*, size_t) -> ssize_t { return 0; };
         }, 0, kConfigSaveDiskFull},
        {"make temporary", [](HostFileCalls& c) {
             c.makeTemporary = [](char*) { errno = gFailError; return -1; };
         }, EACCES, kConfigSaveNoPermission},
        {"change mode", [](HostFileCalls& c) {
             c.changeMode = [](int, mode_t) { errno = gFailError; return -1; };
         }, EPERM, kConfigSaveNoPermission},
        {"flush", [](HostFileCalls& c) {
             c.flush = [](int) { errno = gFailError; return -1; };
         }, EIO, kConfigSaveDriveError},
        {"rename", [](HostFileCalls& c) {
             c.rename = [](const char*, const char*) { errno = gFailError; return -1; };
         }, EROFS, kConfigSaveReadOnly},
    };
    const Bytes stored = savedAndLoaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ASSERT_EQ(0, DevSettingsSetSensorName(u"Changed", 0, 0));
        gFailing = HostSystemFileCalls();
        gFailError = c.error;
        c.fail(gFailing);
        gFailed = FailedSave();
        HostSetFileCalls(&gFailing);
        EXPECT_FALSE(WriteSystemConfigFile(false));
        HostSetFileCalls(nullptr);
        EXPECT_EQ(c.fault, gFailed.fault);
        EXPECT_EQ(1, gFailed.count);
        EXPECT_EQ(stored, readFile("CONFIG.CFG"));
        EXPECT_EQ(std::vector<std::string>{}, leftovers("."));
        EXPECT_EQ(std::vector<std::string>{}, leftovers(systemTemp));
    }
    EXPECT_TRUE(WriteSystemConfigFile(false)) << "the calls work again";
    EXPECT_EQ(kConfigLoaded, LoadSystemConfig());
    EXPECT_EQ(u"Changed", sensorName());
}

// The first save after the load that fails is the configuration error's
// "first save failed"; later ones are not.
TEST_F(ConfigFileFaultTest, OnlyTheFirstSaveAfterTheLoadIsTheFirstSave) {
    savedAndLoaded();
    gFailing = HostSystemFileCalls();
    gFailing.rename = [](const char*, const char*) { errno = EIO; return -1; };
    HostSetFileCalls(&gFailing);
    EXPECT_FALSE(WriteSystemConfigFile(false));
    EXPECT_TRUE(gFailed.firstSave);
    EXPECT_FALSE(WriteSystemConfigFile(false));
    EXPECT_FALSE(gFailed.firstSave);
    EXPECT_EQ(2, gFailed.count);
}

// A damaged file is kept under the first free backup name up to the last
// one; with every name taken by other bytes it stays in place, the start
// tells that no save can succeed, and no save replaces it.
TEST_F(ConfigFileFaultTest, TheLastBackupNameIsUsedAndBeyondItTheFileStays) {
    for (int n = 1; n <= 98; ++n)
        ASSERT_TRUE(writeFile(n == 1 ? "CONFIG.CFG.bak" : "CONFIG.CFG.bak" + std::to_string(n),
                              Bytes(10, uint8_t(n))));
    const Bytes damaged(5000, 'd');
    ASSERT_TRUE(writeFile("CONFIG.CFG", damaged));
    EXPECT_EQ(kConfigRefused, LoadSystemConfigAtStart());
    EXPECT_FALSE(SystemConfigSavesBlocked()) << "CONFIG.CFG.bak99 is free";
    EXPECT_TRUE(WriteSystemConfigFile(false));
    EXPECT_EQ(damaged, readFile("CONFIG.CFG.bak99"));

    const Bytes another(6000, 'e');
    ASSERT_TRUE(writeFile("CONFIG.CFG", another));
    EXPECT_EQ(kConfigRefused, LoadSystemConfigAtStart());
    EXPECT_TRUE(SystemConfigSavesBlocked());
    EXPECT_FALSE(WriteSystemConfigFile(false));
    EXPECT_EQ(kConfigSaveFileInTheWay, gFailed.fault);
    EXPECT_EQ(another, readFile("CONFIG.CFG"));
    EXPECT_FALSE(fileExists("CONFIG.CFG.bak100"));
}

// A file far beyond any configuration's length (a whole one followed by
// zeros) is refused and kept aside whole before the first save, which then
// writes.
TEST_F(ConfigFileFaultTest, AFileTooLongToLoadIsKeptAsideWhole) {
    const Bytes stored = savedAndLoaded();
    const uintmax_t length = (64u << 20) + 4096;
    fs::resize_file("CONFIG.CFG", length);
    EXPECT_EQ(kConfigRefused, LoadSystemConfigAtStart());
    EXPECT_TRUE(WriteSystemConfigFile(false));
    ASSERT_EQ(length, fs::file_size("CONFIG.CFG.bak"));
    Bytes kept = readFile("CONFIG.CFG.bak");
    kept.resize(stored.size());
    EXPECT_EQ(stored, kept);
    EXPECT_EQ(kConfigLoaded, LoadSystemConfig());
}

// A small file system of its own, full: mounted where the test may mount.
class ConfigFileFullDiskTest : public ConfigFileFaultTest {
protected:
    void SetUp() override {
        ConfigFileFaultTest::SetUp();
        small = outer + "/small";
        ASSERT_EQ(0, mkdir(small.c_str(), 0700));
        if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k,mode=0700") != 0)
            GTEST_SKIP() << "no small file system: mounting a tmpfs needs root ("
                         << std::strerror(errno) << ")";
        mounted = true;
        ASSERT_EQ(0, chdir(small.c_str()));
    }
    void TearDown() override {
        EXPECT_EQ(0, chdir(drive.c_str()));
        if (mounted) {
            EXPECT_EQ(0, umount(small.c_str()));
        }
        ConfigFileFaultTest::TearDown();
    }

    // Fills what is left of the file system.
    void fill() {
        const Bytes block(4096, 'f');
        for (int n = 0; writeFile("filler" + std::to_string(n), block); ++n) {
        }
        for (int n = 0; writeFile("tail" + std::to_string(n), Bytes(1, 'f')); ++n) {
        }
    }
    void empty() {
        for (const auto& entry : fs::directory_iterator("."))
            if (entry.path().filename().string().rfind("filler", 0) == 0 ||
                entry.path().filename().string().rfind("tail", 0) == 0)
                fs::remove(entry.path());
    }

    std::string small;
    bool mounted = false;
};

// A whole file loads on a full disk; a save there says the disk is full and
// keeps the old file; with room again the next save writes the change.
TEST_F(ConfigFileFullDiskTest, AFullDiskLoadsTheFileFailsTheSaveAndKeepsTheChange) {
    const Bytes stored = savedAndLoaded();
    fill();
    ASSERT_EQ(0, DevSettingsSetSensorName(u"Other", 0, 0));
    EXPECT_EQ(kConfigLoaded, LoadSystemConfigAtStart()) << "unpacked in memory";
    EXPECT_EQ(u"Stored", sensorName());
    ASSERT_EQ(0, DevSettingsSetSensorName(u"Changed", 0, 0));
    EXPECT_FALSE(WriteSystemConfigFile(false));
    EXPECT_EQ(kConfigSaveDiskFull, gFailed.fault);
    EXPECT_EQ(stored, readFile("CONFIG.CFG"));
    EXPECT_TRUE(leftovers(".").empty());
    empty();
    EXPECT_TRUE(WriteSystemConfigFile(false));
    EXPECT_EQ(kConfigLoaded, LoadSystemConfig());
    EXPECT_EQ(u"Changed", sensorName());
}

// A damaged file with no room for its copy is renamed aside: every byte is
// kept, and the save writes once there is room for the new file.
TEST_F(ConfigFileFullDiskTest, ADamagedFileWithoutRoomForACopyIsRenamedAside) {
    Bytes damaged(60000);
    for (size_t i = 0; i < damaged.size(); ++i)
        damaged[i] = uint8_t(i * 7 + i / 256);
    ASSERT_TRUE(writeFile("CONFIG.CFG", damaged));
    EXPECT_EQ(kConfigRefused, LoadSystemConfigAtStart());
    fill();
    EXPECT_FALSE(WriteSystemConfigFile(false)) << "no room for the new file either";
    EXPECT_EQ(damaged, readFile("CONFIG.CFG.bak"));
    empty();
    EXPECT_TRUE(WriteSystemConfigFile(false));
    EXPECT_EQ(damaged, readFile("CONFIG.CFG.bak"));
    EXPECT_EQ(kConfigLoaded, LoadSystemConfig());
}

} // namespace
