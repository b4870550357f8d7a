#include "datastore/files/ConfigFile.h"
#include "datastore/files/ConfigFileFixture.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "support/KilledWrite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

// A save in a child process, killed after each step it takes on the disk,
// then the next start in the same folder: whatever step the kill cut, the
// folder holds a whole CONFIG.CFG (the old or the new), a kept-aside copy
// only when whole, and nothing else, nor does the system's temporary folder.

namespace {

// What the folder holds after the next start.
enum class Holds { Old, New, None };

struct Step {
    const char* step;
    const char* name; // of the path the step changed; random parts as XXXXXX
    Holds config;     // CONFIG.CFG after a kill right after the step
    Holds backup;     // CONFIG.CFG.bak likewise
};

class ConfigFileKillTest : public ConfigFileTest {
protected:
    // The folder as the last start left it, loaded, and what the user
    // changed since.
    void prepare() {
        for (const std::string& name : EntriesOf(drive))
            std::filesystem::remove_all(drive + "/" + name);
        ASSERT_TRUE(writeFile("CONFIG.CFG", old));
        LoadSystemConfigAtStart();
        InspectionList& list = GetInspectionList();
        list.Clear();
        ASSERT_EQ(0, list.Add(Insp::kBarcodeTool, 1, u"First", false, 0));
        ASSERT_EQ(0, list.Add(Insp::kBarcodeTool, 2, u"Second", false, 0));
        ASSERT_EQ(0, DevSettingsSetSensorName(u"Changed", 0, 0));
    }

    const Bytes& bytesFor(Holds holds) const { return holds == Holds::Old ? old : saved; }

    void expectNextStartFinds(Holds config, Holds backup) {
        LoadSystemConfigAtStart();
        std::set<std::string> expected = {"CONFIG.CFG"};
        if (backup != Holds::None)
            expected.insert("CONFIG.CFG.bak");
        EXPECT_EQ(expected, EntriesOf(drive));
        EXPECT_EQ(std::set<std::string>{}, EntriesOf(systemTemp));
        EXPECT_TRUE(readFile("CONFIG.CFG") == bytesFor(config));
        if (backup != Holds::None) {
            EXPECT_TRUE(readFile("CONFIG.CFG.bak") == bytesFor(backup));
        }
    }

    // Kills the save after each step in turn: the steps that keep the old
    // file aside, the packing of the members (the same in every save of the
    // two slots), then the steps that put the new file in place.
    void killAfterEachStep(const std::vector<Step>& aside, const std::vector<Step>& rest) {
        const Holds backup = aside.empty() ? Holds::None : aside.back().backup;
        std::vector<Step> table = aside;
        const Step packing[] = {
            {"folder made", ".TempConfig_delete.XXXXXX", Holds::Old, backup},
            {"file written", "DevConf.xml", Holds::Old, backup},
            {"file written", "Insp0001.bin", Holds::Old, backup},
            {"file written", "Insp0002.bin", Holds::Old, backup},
        };
        table.insert(table.end(), std::begin(packing), std::end(packing));
        table.insert(table.end(), rest.begin(), rest.end());
        const auto save = [] { return WriteSystemConfigFile(false); };
        prepare();
        std::vector<std::string> steps;
        ASSERT_FALSE(RunKilledAfterStep(0, save, &steps));
        saved = readFile("CONFIG.CFG");
        ASSERT_NE(old, saved);
        std::vector<std::string> expected;
        for (const Step& s : table)
            expected.push_back(std::string(s.step) + "|" + s.name);
        ASSERT_EQ(expected, steps);
        for (size_t i = 0; i < table.size(); ++i) {
            SCOPED_TRACE(std::to_string(i + 1) + ": " + expected[i]);
            prepare();
            ASSERT_TRUE(RunKilledAfterStep(int(i + 1), save));
            expectNextStartFinds(table[i].config, table[i].backup);
        }
    }

    Bytes old;
    Bytes saved;
};

TEST_F(ConfigFileKillTest, AKilledSaveLeavesTheOldOrTheNewFileAndNothingElse) {
    // The old file loaded whole: no copy is kept.
    ASSERT_EQ(0, GetInspectionList().Add(Insp::kBarcodeTool, 1, u"Before", false, 0));
    ASSERT_TRUE(WriteSystemConfigFile(true));
    old = readFile("CONFIG.CFG");
    killAfterEachStep({}, {
        {"temporary file made", ".CONFIG.CFG.saving-XXXXXX", Holds::Old, Holds::None},
        {"written", ".CONFIG.CFG.saving-XXXXXX", Holds::Old, Holds::None},
        {"flushed", ".CONFIG.CFG.saving-XXXXXX", Holds::Old, Holds::None},
        {"renamed", "CONFIG.CFG", Holds::New, Holds::None},
        {"folder flushed", ".", Holds::New, Holds::None},
    });
}

// The steps of a save that first keeps the old file aside, copied in that
// many pieces.
std::vector<Step> keptAside(int pieces) {
    const char* copy = ".CONFIG.CFG.bak.saving-XXXXXX";
    std::vector<Step> steps = {{"temporary file made", copy, Holds::Old, Holds::None}};
    steps.insert(steps.end(), size_t(pieces), {"written", copy, Holds::Old, Holds::None});
    const Step rest[] = {
        {"flushed", copy, Holds::Old, Holds::None},
        {"renamed", "CONFIG.CFG.bak", Holds::Old, Holds::Old},
        {"folder flushed", ".", Holds::Old, Holds::Old},
    };
    steps.insert(steps.end(), std::begin(rest), std::end(rest));
    return steps;
}

// The steps that put the new file in place with the old one kept.
std::vector<Step> savedBesideTheKeptFile() {
    return {
        {"temporary file made", ".CONFIG.CFG.saving-XXXXXX", Holds::Old, Holds::Old},
        {"written", ".CONFIG.CFG.saving-XXXXXX", Holds::Old, Holds::Old},
        {"flushed", ".CONFIG.CFG.saving-XXXXXX", Holds::Old, Holds::Old},
        {"renamed", "CONFIG.CFG", Holds::New, Holds::Old},
        {"folder flushed", ".", Holds::New, Holds::Old},
    };
}

TEST_F(ConfigFileKillTest, AKilledSaveKeepsADamagedFileAsideOnlyWhole) {
    // Bytes that are no configuration, long enough to be copied in pieces.
    std::mt19937 random(70);
    old.resize(150000);
    for (uint8_t& byte : old)
        byte = uint8_t(random());
    killAfterEachStep(keptAside(3), savedBesideTheKeptFile());
}

// A file of a model of the general-inspection line loads, but the start
// replaces it by the defaults: it is kept aside like a damaged one.
TEST_F(ConfigFileKillTest, AKilledSaveKeepsAFileOfAnotherLinesModelAsideOnlyWhole) {
    ASSERT_EQ(0, GetInspectionList().Add(Insp::kBarcodeTool, 1, u"Before", false, 0));
    ASSERT_TRUE(WriteSystemConfigFile(true));
    ASSERT_EQ("ok\n", python("damage", kConfigDamageKindsScript, drive + "/CONFIG.CFG " + outer));
    old = readFile(outer + "/other_line");
    ASSERT_LT(old.size(), 64u * 1024) << "copied in one piece";
    killAfterEachStep(keptAside(1), savedBesideTheKeptFile());
}

} // namespace
