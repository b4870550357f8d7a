/*
 * Saves the global inspection list and sensor name to CONFIG.CFG, then reads the file back both
 * through the store's own loader and through a separate python script. The state is process-wide,
 * so the round-trip and damage tests clear the list between saving and loading; otherwise leftover
 * memory could pass for loaded data. The damage test feeds broken files to the loader and follows
 * what the next two saves do to CONFIG.CFG and its .bak copy. The last tests cover a whole load, a
 * missing file and a write that cannot get its temporary folder.
 */
#include "datastore/ConfigFile.h"
#include "datastore/DevSettingsAccess.h"
#include "datastore/RecordHeader.h"
#include "datastore/TarArchive.h"
#include "inspection/DeviceModel.h"
#include "inspection/SavedInspection.h"
#include "inspection/Tool.h"
#include "datastore/ConfigFileFixture.h"
#include "support/OwnedHeap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Compared as a little-endian number with the first four file bytes, so a saved file must start 17
// 00 38 52.
constexpr uint32_t kMarqConfigWord = 0x52380017;
constexpr uint32_t kMarqSlotWord = 0x52380016;


// Serialises the inspection to XML in a work heap of its own, so two inspections can be compared
// as text instead of field by field.
std::string documentOf(const Inspection& inspection) {
    OwnedHeap heap(kConfigWorkHeapBytes);
    return saved::save(inspection, heap.heap, false).xml;
}

std::string checkArguments(const std::string& file, uint32_t kind, uint32_t product,
                           uint32_t slotKind) {
    char text[96];
    // For the Marq words and product 3 this appends " 0x52380017 3 0x52380016", 24 characters,
    // well inside the buffer.
    std::snprintf(text, sizeof text, " 0x%x %u 0x%x", kind, product, slotKind);
    return file + text;
}

class ConfigFileRoundTrip : public ConfigFileTest {
protected:
    // Three barcode inspections in slots 1, 4 and 30 and a sensor name.
    void storeConfiguration() {
        InspectionList& list = GetInspectionList();
        // A failing ASSERT returns only from this helper, not from the test that called it.
        ASSERT_EQ(0, list.Add(Insp::kBarcodeTool, 1, u"Marq", false, 0));
        ASSERT_EQ(0, list.Add(Insp::kBarcodeTool, 4, u"Line four", false, 0));
        ASSERT_EQ(0, list.Add(Insp::kBarcodeTool, 30, u"Last slot", false, 0));
        ASSERT_EQ(0, DevSettingsSetSensorName(u"Packer 7", 0, 0));
        // Kept in slot order 1, 4, 30; the round-trip test reads documents by that position.
        for (int32_t slot : {1, 4, 30})
            documents.push_back(documentOf(*list.FindBySlot(slot)));
    }

    std::vector<std::string> documents;
};

TEST_F(ConfigFileRoundTrip, SeveralInspectionsComeBackAsTheyWereStored) {
    storeConfiguration();
    ASSERT_TRUE(WriteSystemConfigFile(true));

    GetInspectionList().Clear();
    ASSERT_EQ(0, DevSettingsSetSensorName(u"Other", 0, 0));
    ASSERT_EQ(kConfigLoaded, LoadSystemConfig());

    InspectionList& list = GetInspectionList();
    ASSERT_EQ(3, list.Count());
    int32_t place = 0;
    for (int32_t slot : {1, 4, 30}) {
        const Inspection* inspection = list.FindBySlot(slot);
        ASSERT_NE(nullptr, inspection) << slot;
        EXPECT_EQ(documents[place++], documentOf(*inspection)) << slot;
    }
    char16_t name[kSensorNameUnits];
    ASSERT_EQ(0, DevSettingsGetSensorName(name, kSensorNameUnits));
    EXPECT_EQ("Packer 7", narrow(name));
    // Nothing of the temporary folder is left behind.
    char folder[512];
    ASSERT_EQ(0, GetTempConfigFolder(folder, sizeof folder));
    EXPECT_EQ(std::vector<std::string>{}, HostListFiles(folder, "*"));
    DeleteTempConfigFolder();
}

TEST_F(ConfigFileRoundTrip, AnIndependentReaderAcceptsTheWrittenFile) {
    storeConfiguration();
    ASSERT_TRUE(WriteSystemConfigFile(true));
    const std::string report =
        python("config_check", kConfigCheckScript,
               checkArguments(drive + "/CONFIG.CFG", kMarqConfigWord, 3, kMarqSlotWord));
    char model[16];
    std::snprintf(model, sizeof model, "%x", GetModelCode());
    // The model code in hex, the sensor name, then one file name per line: DevConf.xml and a file
    // numbered by slot, so slot 30 gives Insp0030.bin.
    EXPECT_EQ(std::string("ok ") + model +
                  " Packer 7\nDevConf.xml\nInsp0001.bin\nInsp0004.bin\nInsp0030.bin\n",
              report);
}

} // namespace

namespace {

// Outside input: each damaged file is refused (or, for a damaged slot file,
// loads without it), nothing lands outside the temporary folder, the file
// stays as it was, and the first save keeps it as CONFIG.CFG.bak before it
// writes a whole new file with a fresh header.
TEST_F(ConfigFileRoundTrip, DamagedFilesAreRefusedKeptAndNeverOverwrittenSilently) {
    storeConfiguration();
    ASSERT_TRUE(WriteSystemConfigFile(true));
    // The process id keeps parallel runs from finding each other's escaped file.
    const std::string escape = "../quelo-escaped-" + std::to_string(getpid());
    // The expected 15 is the number of rows in cases below; a new variant needs both changed, and
    // a row without its file stops at the empty check.
    ASSERT_EQ("15\n", python("config_damage", kConfigDamageScript,
                             drive + "/CONFIG.CFG " + outer + " " + escape));
    const struct {
        const char* file;
        int32_t result;
        int32_t inspections; // after the load; -1 not looked at
    } cases[] = {
        {"tampered", kConfigRefused, -1},     {"short", kConfigRefused, -1},
        {"escape", kConfigRefused, 0},        {"absolute", kConfigRefused, 0},
        {"other_name", kConfigRefused, 0},    {"huge_size", kConfigRefused, 0},
        {"past_end", kConfigRefused, 0},      {"zero_size", kConfigRefused, 0},
        {"mode_644", kConfigRefused, 0},      {"huge_length", kConfigRefused, -1},
        {"log_kind", kConfigRefused, -1},     {"product_2", kConfigRefused, -1},
        {"format_2", kConfigRefused, -1},     {"sub_version_3", kConfigRefused, -1},
        {"bad_slot_key", kConfigLoaded, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Emptied first, so that the count below comes from this load alone: 0 where nothing may
        // be loaded, 2 of 3 for bad_slot_key, which loses one slot.
        GetInspectionList().Clear();
        const Bytes damaged = readFile(outer + "/" + c.file + ".cfg");
        ASSERT_FALSE(damaged.empty());
        ASSERT_TRUE(writeFile("CONFIG.CFG", damaged));
        // Any copy found later must then come from this round's save.
        std::remove("CONFIG.CFG.bak");

        EXPECT_EQ(c.result, LoadSystemConfig());
        if (c.inspections >= 0) {
            EXPECT_EQ(c.inspections, GetInspectionList().Count());
        }
        EXPECT_EQ(damaged, readFile("CONFIG.CFG"));
        EXPECT_FALSE(fileExists(outer + "/quelo-escaped-" + std::to_string(getpid())));
        EXPECT_FALSE(fileExists("/tmp/quelo-escaped-" + std::to_string(getpid())));
        EXPECT_FALSE(fileExists("/tmp/quelo-absolute"));

        testing::internal::CaptureStdout();
        EXPECT_TRUE(WriteSystemConfigFile(false));
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, printed.find("CONFIG.CFG.bak")) << printed;
        EXPECT_EQ(damaged, readFile("CONFIG.CFG.bak"));
        const Bytes saved = readFile("CONFIG.CFG");
        ASSERT_GE(saved.size(), 3072u);
        // The top byte is widened to unsigned before shifting by 24, since a promoted int would
        // overflow for values from 0x80.
        EXPECT_EQ(kMarqConfigWord, uint32_t(saved[0] | saved[1] << 8 | saved[2] << 16 |
                                            uint32_t(saved[3]) << 24));
        EXPECT_EQ(kRecordValid, ValidateRecordHeader(saved.data(), saved.size()));
        // Only the first save after the load keeps a copy.
        ASSERT_TRUE(writeFile("CONFIG.CFG.bak", {1}));
        // The one-byte copy is a marker: had the second save made a new copy, the marker would be
        // gone.
        testing::internal::CaptureStdout();
        EXPECT_TRUE(WriteSystemConfigFile(false));
        EXPECT_EQ("", testing::internal::GetCapturedStdout());
        EXPECT_EQ(Bytes{1}, readFile("CONFIG.CFG.bak"));
    }
    // The file saved after a refused load is one any reader takes.
    EXPECT_EQ(0u, python("config_check", kConfigCheckScript,
                         checkArguments(drive + "/CONFIG.CFG", kMarqConfigWord, 3, kMarqSlotWord))
                      .find("ok "));
}

TEST_F(ConfigFileTest, AFileThatLoadedWholeIsSavedWithoutACopy) {
    ASSERT_EQ(0, GetInspectionList().Add(Insp::kBarcodeTool, 2, u"Marq", false, 0));
    ASSERT_TRUE(WriteSystemConfigFile(true));
    ASSERT_EQ(kConfigLoaded, LoadSystemConfig());
    testing::internal::CaptureStdout();
    EXPECT_TRUE(WriteSystemConfigFile(false));
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_FALSE(fileExists("CONFIG.CFG.bak"));
}

TEST_F(ConfigFileTest, NoFileAnswersMissingAndAFailedWriteKeepsTheOldFile) {
    EXPECT_EQ(kConfigMissing, LoadSystemConfig());
    ASSERT_EQ(0, GetInspectionList().Add(Insp::kBarcodeTool, 1, u"Marq", false, 0));
    ASSERT_TRUE(WriteSystemConfigFile(true));
    const Bytes before = readFile("CONFIG.CFG");
    ASSERT_EQ(0, DevSettingsSetSensorName(u"Changed", 0, 0));
    // No temporary folder can be made: nothing is written.
    const char* previous = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer getenv returned.
    const std::string kept = previous != nullptr ? previous : "";
    setenv("TMPDIR", (outer + "/missing").c_str(), 1);
    EXPECT_FALSE(WriteSystemConfigFile(true));
    // A variable that was not set is removed again, not set to empty, so later tests see the
    // environment they started with.
    if (previous != nullptr)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(before, readFile("CONFIG.CFG"));
    // The folder holds just the old file: no .bak and no half-written output.
    EXPECT_EQ((std::vector<std::string>{"CONFIG.CFG"}), HostListFiles(drive, "*"));
}

} // namespace
