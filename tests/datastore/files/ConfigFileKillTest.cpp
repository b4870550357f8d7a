#include "datastore/files/ConfigFile.h"
#include "datastore/files/ConfigFileFixture.h"
#include "datastore/settings/DevSettingsAccess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A save in a child process, killed after each step it takes on the disk,
// then the next start in the same folder: whatever step the kill cut, the
// folder holds a whole CONFIG.CFG (the old or the new), a kept-aside copy
// only when whole, and nothing else, nor does the system's temporary folder.

namespace {

namespace fs = std::filesystem;

// What the folder holds after the next start.
enum class Holds { Old, New, None };

struct Step {
    const char* step;
    const char* name; // of the path the step changed; random parts as XXXXXX
    Holds config;     // CONFIG.CFG after a kill right after the step
    Holds backup;     // CONFIG.CFG.bak likewise
};

int gStopAfter = 0;
int gStepsTaken = 0;
int gReport = -1;

void stopAfterStep(const char* step, const std::string& path) {
    ++gStepsTaken;
    if (gReport >= 0) {
        const std::string line = std::string(step) + "|" + fs::path(path).filename().string() + "\n";
        (void)!write(gReport, line.data(), line.size());
    }
    if (gStepsTaken == gStopAfter)
        raise(SIGKILL);
}

// The names of the folder's entries, hidden ones and folders included.
std::set<std::string> entriesOf(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string withoutRandomPart(const std::string& name) {
    static const std::regex random("(saving-|delete\\.)[A-Za-z0-9]{6}$");
    return std::regex_replace(name, random, "$1XXXXXX");
}

class ConfigFileKillTest : public ConfigFileTest {
protected:
    void SetUp() override {
        ConfigFileTest::SetUp();
        const char* previous = std::getenv("TMPDIR");
        keptTmpdir = previous != nullptr ? previous : "";
        hadTmpdir = previous != nullptr;
        systemTemp = outer + "/tmp";
        ASSERT_EQ(0, mkdir(systemTemp.c_str(), 0700));
        setenv("TMPDIR", systemTemp.c_str(), 1);
    }

    void TearDown() override {
        if (hadTmpdir)
            setenv("TMPDIR", keptTmpdir.c_str(), 1);
        else
            unsetenv("TMPDIR");
        ConfigFileTest::TearDown();
    }

    // The folder as the last start left it, loaded, and what the user
    // changed since.
    void prepare() {
        for (const std::string& name : entriesOf(drive))
            fs::remove_all(drive + "/" + name);
        ASSERT_TRUE(writeFile("CONFIG.CFG", old));
        LoadSystemConfig();
        InspectionList& list = GetInspectionList();
        list.Clear();
        ASSERT_EQ(0, list.Add(Insp::kBarcodeTool, 1, u"First", false, 0));
        ASSERT_EQ(0, list.Add(Insp::kBarcodeTool, 2, u"Second", false, 0));
        ASSERT_EQ(0, DevSettingsSetSensorName(u"Changed", 0, 0));
    }

    // Saves in a child stopped after `stopAfter` steps (0: never); answers
    // whether the kill came, with the steps taken when `steps` is given.
    bool saveInChild(int stopAfter, std::vector<std::string>* steps = nullptr) {
        int pipeEnds[2] = {-1, -1};
        if (steps != nullptr && pipe(pipeEnds) != 0)
            return false;
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            if (pipeEnds[0] >= 0)
                close(pipeEnds[0]);
            gReport = pipeEnds[1];
            gStopAfter = stopAfter;
            HostSetFileStepHook(stopAfterStep);
            _exit(WriteSystemConfigFile(false) ? 0 : 3);
        }
        if (pipeEnds[1] >= 0)
            close(pipeEnds[1]);
        std::string report;
        char buffer[256];
        ssize_t n = 0;
        while (pipeEnds[0] >= 0 && (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
            report.append(buffer, size_t(n));
        if (pipeEnds[0] >= 0)
            close(pipeEnds[0]);
        int status = 0;
        EXPECT_EQ(child, waitpid(child, &status, 0));
        for (size_t at = 0, end; steps != nullptr && (end = report.find('\n', at)) != report.npos;
             at = end + 1)
            steps->push_back(withoutRandomPart(report.substr(at, end - at)));
        if (stopAfter == 0)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    const Bytes& bytesFor(Holds holds) const { return holds == Holds::Old ? old : saved; }

    void expectNextStartFinds(Holds config, Holds backup) {
        LoadSystemConfigAtStart();
        std::set<std::string> expected = {"CONFIG.CFG"};
        if (backup != Holds::None)
            expected.insert("CONFIG.CFG.bak");
        EXPECT_EQ(expected, entriesOf(drive));
        EXPECT_EQ(std::set<std::string>{}, entriesOf(systemTemp));
        EXPECT_TRUE(readFile("CONFIG.CFG") == bytesFor(config));
        if (backup != Holds::None) {
            EXPECT_TRUE(readFile("CONFIG.CFG.bak") == bytesFor(backup));
        }
    }

    // Kills the save after each step of the table in turn.
    void killAfterEachStep(const std::vector<Step>& table) {
        prepare();
        std::vector<std::string> steps;
        ASSERT_FALSE(saveInChild(0, &steps));
        saved = readFile("CONFIG.CFG");
        ASSERT_NE(old, saved);
        std::vector<std::string> expected;
        for (const Step& s : table)
            expected.push_back(std::string(s.step) + "|" + s.name);
        ASSERT_EQ(expected, steps);
        for (size_t i = 0; i < table.size(); ++i) {
            SCOPED_TRACE(std::to_string(i + 1) + ": " + expected[i]);
            prepare();
            ASSERT_TRUE(saveInChild(int(i + 1)));
            expectNextStartFinds(table[i].config, table[i].backup);
        }
    }

    std::string keptTmpdir;
    bool hadTmpdir = false;
    std::string systemTemp;
    Bytes old;
    Bytes saved;
};

TEST_F(ConfigFileKillTest, AKilledSaveLeavesTheOldOrTheNewFileAndNothingElse) {
    // The old file loaded whole: no copy is kept.
    ASSERT_EQ(0, GetInspectionList().Add(Insp::kBarcodeTool, 1, u"Before", false, 0));
    ASSERT_TRUE(WriteSystemConfigFile(true));
    old = readFile("CONFIG.CFG");
    killAfterEachStep({
        {"folder made", ".TempConfig_delete.XXXXXX", Holds::Old, Holds::None},
        {"file written", "DevConf.xml", Holds::Old, Holds::None},
        {"file written", "Insp0001.bin", Holds::Old, Holds::None},
        {"file written", "Insp0002.bin", Holds::Old, Holds::None},
        {"temporary file made", ".CONFIG.CFG.saving-XXXXXX", Holds::Old, Holds::None},
        {"written", ".CONFIG.CFG.saving-XXXXXX", Holds::Old, Holds::None},
        {"flushed", ".CONFIG.CFG.saving-XXXXXX", Holds::Old, Holds::None},
        {"renamed", "CONFIG.CFG", Holds::New, Holds::None},
        {"folder flushed", ".", Holds::New, Holds::None},
    });
}

TEST_F(ConfigFileKillTest, AKilledSaveKeepsADamagedFileAsideOnlyWhole) {
    // Bytes that are no configuration, long enough to be copied in pieces.
    std::mt19937 random(70);
    old.resize(150000);
    for (uint8_t& byte : old)
        byte = uint8_t(random());
    killAfterEachStep({
        {"folder made", ".TempConfig_delete.XXXXXX", Holds::Old, Holds::None},
        {"file written", "DevConf.xml", Holds::Old, Holds::None},
        {"file written", "Insp0001.bin", Holds::Old, Holds::None},
        {"file written", "Insp0002.bin", Holds::Old, Holds::None},
        {"temporary file made", ".CONFIG.CFG.bak.saving-XXXXXX", Holds::Old, Holds::None},
        {"written", ".CONFIG.CFG.bak.saving-XXXXXX", Holds::Old, Holds::None},
        {"written", ".CONFIG.CFG.bak.saving-XXXXXX", Holds::Old, Holds::None},
        {"written", ".CONFIG.CFG.bak.saving-XXXXXX", Holds::Old, Holds::None},
        {"flushed", ".CONFIG.CFG.bak.saving-XXXXXX", Holds::Old, Holds::None},
        {"renamed", "CONFIG.CFG.bak", Holds::Old, Holds::Old},
        {"folder flushed", ".", Holds::Old, Holds::Old},
        {"temporary file made", ".CONFIG.CFG.saving-XXXXXX", Holds::Old, Holds::Old},
        {"written", ".CONFIG.CFG.saving-XXXXXX", Holds::Old, Holds::Old},
        {"flushed", ".CONFIG.CFG.saving-XXXXXX", Holds::Old, Holds::Old},
        {"renamed", "CONFIG.CFG", Holds::New, Holds::Old},
        {"folder flushed", ".", Holds::New, Holds::Old},
    });
}

} // namespace
