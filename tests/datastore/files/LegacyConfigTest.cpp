/*
 * Checks how a first-generation CONFIG.CFG is turned into current settings and a barcode
 * inspection. A Python script builds the file, with single words changed as a case needs. The test
 * then either runs the whole LoadSystemConfig or gives the bytes to a LegacyConfigReader and
 * imports one half alone. Results are read from global state (settings, inspection list, header
 * template, status text), so cases in a table reset what they depend on before loading. Two tests
 * also save, to see that the file written is of the current kind and what becomes of the old one.
 */
#include "datastore/files/LegacyConfig.h"
#include "datastore/files/ConfigFile.h"
#include "datastore/files/ConfigFileFixture.h"
#include "datastore/inspections/BarcodeToolAccess.h"
#include "datastore/inspections/InspAccess.h"
#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/settings/DeviceSettings.h"
#include "inspection/BarcodeTool.h"
#include "inspection/DeviceModel.h"
#include "support/LegacyConfigScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lives outside the fixture because the hook is a lambda without captures. Texts are appended, one
// line each, so a comparison sees their number and order as well.
std::string gStatus;

class LegacyConfigTest : public ConfigFileTest {
protected:
    void SetUp() override {
        ConfigFileTest::SetUp();
        gStatus.clear();
        SetConfigStatusHook([](const char* text) { gStatus += std::string(text) + "\n"; });
    }

    // The fixture with the changes, as CONFIG.CFG; its bytes.
    Bytes make(const std::string& changes = std::string()) {
        // The changes are separated by spaces; w3084=1 puts a little-endian 32-bit word at byte
        // 3084. An empty result means the script failed, and callers assert against it because
        // CONFIG.CFG could then still be that of an earlier case.
        if (python("legacy", kLegacyConfigScript, "CONFIG.CFG " + changes) != "ok\n")
            return {};
        return readFile("CONFIG.CFG");
    }

    // Null when slot 1 is empty or has no such tool. The cast relies on the lookup having matched
    // the barcode type.
    static Insp::BarcodeTool* marqTool() {
        Inspection* inspection = GetInspectionList().FindBySlot(1);
        if (inspection == nullptr)
            return nullptr;
        return static_cast<Insp::BarcodeTool*>(
            inspection->findToolByNameAndType(u"Marq", Insp::kBarcodeTool));
    }
};

TEST_F(LegacyConfigTest, AFirstGenerationFileConvertsIntoSettingsAndTheBarcodeTool) {
    ASSERT_FALSE(make().empty());
    ASSERT_EQ(kConfigConverted, LoadSystemConfig());
    EXPECT_EQ("", gStatus);

    const DeviceSettings& s = GetDeviceSettings();
    EXPECT_EQ("LINE 7", narrow(s.SensorName));
    // Pairs of converted value and expected value. A failure names just the row, counted from 0:
    // row 8 is the baud rate.
    const int32_t settings[][2] = {
        {s.OptimizeDisplayResponse, 1}, {s.InternalStrobeMode, 2}, {s.ExternalStrobeMode, 1},
        {s.FailHoldTime, 250},          {s.InspLogMode, 2},        {s.DisplayTimeout, 30},
        {s.ActivePullup, 1},            {s.LanguageIndex, 3},      {s.UartSettings.BaudRate, 19200},
        {s.UartSettings.DataBits, 7},   {s.UartSettings.StopBits, 2},
        {s.UartSettings.DataParity, 1}, {s.Output1Mode, 1},        {s.Output1Function, 2},
        {s.Output1Width, 50},           {s.Output2Mode, 2},        {s.Output2Function, 3},
        {s.Output2Width, 60},           {s.TriggerMode, 1},        {s.SameCodeTimeout, 500},
    };
    for (size_t i = 0; i < std::size(settings); ++i)
        EXPECT_EQ(settings[i][1], settings[i][0]) << "row " << i;
    const CommToolToken& end = s.CommandChannel.EOFDelim;
    EXPECT_EQ(1, end.Enabled);
    EXPECT_EQ(2, end.Length);
    // The token is bytes with a count, so the string is built from two bytes and not read up to a
    // terminator.
    EXPECT_EQ("\r\n", std::string(reinterpret_cast<const char*>(end.TokData), 2));
    EXPECT_EQ(0, end.Rsvd1);
    EXPECT_EQ(',', s.CommandChannel.FieldDelim.TokData[0]);
    EXPECT_EQ(2, s.CommandChannel.StringDelim.Length);

    VC::IntBox window;
    ASSERT_EQ(0, InspGetImagerWindow(window, nullptr, true));
    EXPECT_EQ((std::vector<int32_t>{10, 20, 300, 200}),
              (std::vector<int32_t>{window.p0.x, window.p0.y, window.p1.x, window.p1.y}));
    float timeout = 0;
    ASSERT_EQ(0, InspGetTimeout(timeout, nullptr));
    EXPECT_EQ(1500.0f, timeout);

    Insp::BarcodeTool* tool = marqTool();
    ASSERT_NE(nullptr, tool);
    EXPECT_EQ(1, tool->myParamDMSpeedMode);
    EXPECT_TRUE(tool->myParamDotPeened);
    EXPECT_EQ(1, tool->myParamDMFilters); // 0 in the file counts as 1
    EXPECT_TRUE(tool->myParamRelaxedQuietZone);
    EXPECT_TRUE(tool->myParamChecksumEnabled);
    EXPECT_EQ(3, tool->myParamPharmacodeScanDir);
    EXPECT_EQ(0x21, tool->myParamBarcodeSelectList);
    EXPECT_EQ(2, tool->myParamNumBarcodesToLookFor);
    EXPECT_EQ(1, tool->myParamQRCodeType);
    EXPECT_EQ(1, tool->myParamQRCodeColor);
    EXPECT_FALSE(tool->myParamQRRelaxedQuietZone);
    EXPECT_TRUE(BarcodeToolIsCompareEnabled(nullptr, nullptr));

    auto record = std::make_unique<CompareRecord>();
    ASSERT_EQ(0, BarcodeToolGetCompareRecord(*record, nullptr, nullptr));
    // Asserted before twelve bytes are read as text.
    ASSERT_EQ(12u, record->length);
    EXPECT_EQ("ABCDEFGHIJKL", std::string(reinterpret_cast<const char*>(record->bytes()), 12));
    // Least significant bit first: 0b101, then 0b10 for the next eight.
    const uint8_t mask[12] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0};
    // In the first byte 0b101 marks positions 0 and 2; in the second 0b10 marks position 8 + 1 =
    // 9. With a length of 12, the upper four bits of the second byte belong to no position.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(mask[i], record->mask[i] != 0) << "position " << i;

    // Saved as a current configuration.
    const ConfigHeaderTemplate& header = GetConfigHeaderTemplate();
    // Little-endian: the bytes 17 00 38 52 give 0x52380017. The top byte is made unsigned before
    // its shift by 24, as a value from 0x80 up would not fit a signed int.
    EXPECT_EQ(0x52380017u, uint32_t(header.bytes[0] | header.bytes[1] << 8 |
                                    header.bytes[2] << 16 | uint32_t(header.bytes[3]) << 24));
    ASSERT_TRUE(WriteSystemConfigFile(false));
    char model[16];
    std::snprintf(model, sizeof model, "%x", GetModelCode());
    // The check script reads the saved file by itself and prints the model in hex without a
    // prefix, hence the %x above.
    EXPECT_EQ(std::string("ok ") + model + " LINE 7\nDevConf.xml\nInsp0001.bin\n",
              python("config_check", kConfigCheckScript,
                     drive + "/CONFIG.CFG 0x52380017 3 0x52380016"));
    // Saving after this conversion leaves no kept copy, whereas the refused files of the next test
    // are kept.
    EXPECT_FALSE(fileExists("CONFIG.CFG.bak"));
}

TEST_F(LegacyConfigTest, RefusedFilesLeaveTheSettingsAndSayWhy) {
    // The two halves are judged apart: a bad word in one gives one status line, and a file that is
    // cut short gives both. Either way the result is kConfigRefused. An unknown model gives
    // kConfigUnreadable and no status text.
    const struct {
        const char* changes;
        int32_t result;
        const char* status;
    } cases[] = {
        {"cut=23655", kConfigRefused,
         "Error in Trelka CONFIG.CFG settings\nError in Trelka CONFIG.CFG inspections\n"},
        {"w3076=2", kConfigRefused,
         "Error in Trelka CONFIG.CFG settings\nError in Trelka CONFIG.CFG inspections\n"},
        {"w3700=129", kConfigRefused, "Error in Trelka CONFIG.CFG settings\n"},
        {"w8396=14337", kConfigRefused, "Error in Trelka CONFIG.CFG inspections\n"},
        {"w8412=7169", kConfigRefused, "Error in Trelka CONFIG.CFG inspections\n"},
        {"w544=0x999", kConfigUnreadable, ""}, // not a first-generation model
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changes);
        GetInspectionList().Clear();
        // A file kept before is never replaced: each case keeps its own.
        std::remove("CONFIG.CFG.bak");
        GetDeviceSettings().SetDefaults();
        ASSERT_EQ(0, DevSettingsSetSensorName(u"Kept", 0, 0));
        gStatus.clear();
        const Bytes file = make(c.changes);
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(c.result, LoadSystemConfig());
        EXPECT_EQ(c.status, gStatus);
        char16_t name[kSensorNameUnits];
        ASSERT_EQ(0, DevSettingsGetSensorName(name, kSensorNameUnits));
        // When just the inspections are refused, the settings may have been taken over already, so
        // the name is checked only if the status mentions the settings.
        if (std::string(c.status).find("settings") != std::string::npos) {
            EXPECT_EQ("Kept", narrow(name));
        }
        // Never saved over as a legacy kind: the refused file is kept and a
        // current one written.
        testing::internal::CaptureStdout();
        EXPECT_TRUE(WriteSystemConfigFile(false));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(file, readFile("CONFIG.CFG.bak"));
        const Bytes saved = readFile("CONFIG.CFG");
        ASSERT_GE(saved.size(), 4u);
        // The low byte of the current kind 0x52380017, which a little-endian header stores first.
        EXPECT_EQ(0x17, saved[0]);
    }
}

// A legacy header without a stored model takes the model from the program's
// name; a first-generation model word is taken whatever the name says.
TEST_F(LegacyConfigTest, AHeaderWithoutAModelTakesItFromTheProgramsName) {
    // The board code of the program's name, or a first-generation model id.
    const struct {
        const char* model;
        const char* program;
        uint32_t board;
        // -1 means that the expected model comes from the board code. In the last row the stored
        // model 272 wins although the program's name points to another one.
        int32_t legacyId;
    } cases[] = {
        {"0xF000", "/opt/quelo/Quelo_Marq_Emulator", 0x81113001, -1},
        {"0xF001", "/opt/quelo/Quelo_Marq_Emulator", 0x81113001, -1},
        {"0xF000", "/opt/quelo/Quelo_Maxo_Marq_Emulator", 0x10107, -1},
        {"0xF001", "/opt/quelo/Quelo_Maxo_Marq_Emulator", 0x10107, -1},
        {"272", "/opt/quelo/Quelo_Maxo_Marq_Emulator", 0, 272},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.program);
        GetInspectionList().Clear();
        GetDeviceSettings().SetDefaults();
        // Has to come before the load, which takes the model from this name when the header has
        // none.
        SetProgramFileName(c.program);
        ASSERT_FALSE(make(std::string("w544=") + c.model).empty());
        EXPECT_EQ(kConfigConverted, LoadSystemConfig());
        DeviceModelInfo expected;
        // Board codes such as 0x81113001 are above the int32_t range, hence the unsigned field and
        // the cast.
        ASSERT_TRUE(c.legacyId >= 0 ? expected.SetFromLegacyCode(c.legacyId)
                                    : expected.SetFromBoardCode(int32_t(c.board)));
        EXPECT_EQ(expected.GetCode(), GetModelCode());
        // The next save stores that model.
        const uint8_t* word = GetConfigHeaderTemplate().bytes + 544;
        EXPECT_EQ(expected.GetCode(), uint32_t(word[0] | word[1] << 8 | word[2] << 16 |
                                               uint32_t(word[3]) << 24));
    }
}

TEST_F(LegacyConfigTest, SensorNameForms) {
    // Word 3084 picks the form: 0 a fixed name, 1 bytes, 2 UTF-16 units, and 5, which is none of
    // these, question marks. 0x34333231 is stored as 31 32 33 34, which reads "1234"; 0x00420041
    // holds the units 0x0041 and 0x0042, "AB". The zero in word 3092 ends both.
    const struct {
        const char* changes;
        const char* name;
    } cases[] = {
        {"w3084=0", "UPGRADED MARQ"},
        {"w3084=5", "???"},
        {"w3084=1 w3088=0x34333231 w3092=0", "1234"},
        {"w3084=2 w3088=0x00420041 w3092=0", "AB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changes);
        const Bytes file = make(c.changes);
        ASSERT_FALSE(file.empty());
        const LegacyConfigReader reader(file.data(), file.size());
        ASSERT_EQ(kLegacyImportOk, reader.ImportLegacySensorSettings());
        EXPECT_EQ(c.name, narrow(GetDeviceSettings().SensorName));
    }
}

TEST_F(LegacyConfigTest, AFullNarrowNameFieldIsBoundedByItsEnd) {
    std::string changes = "w3084=1";
    // From 3088 up to 3232 are 36 words or 144 bytes, filled with 'B' and no terminator, so only
    // the field's end can stop the name.
    for (int offset = 3088; offset < 3232; offset += 4)
        changes += " w" + std::to_string(offset) + "=0x42424242";
    const Bytes file = make(changes);
    ASSERT_FALSE(file.empty());
    const LegacyConfigReader reader(file.data(), file.size());
    ASSERT_EQ(kLegacyImportOk, reader.ImportLegacySensorSettings());
    EXPECT_EQ(std::string(144, 'B'), narrow(GetDeviceSettings().SensorName));
}

TEST_F(LegacyConfigTest, TheBarcodeToolImport) {
    const Bytes file = make("w8376=2 w8088=6");
    ASSERT_FALSE(file.empty());
    const LegacyConfigReader reader(file.data(), file.size());
    // Null data of length 0 is reported as no data, which is a different code from a refusal.
    const LegacyConfigReader none(nullptr, 0);
    EXPECT_EQ(kLegacyImportNoData, none.ImportLegacySensorSettings());
    EXPECT_EQ(kLegacyImportNoData, none.ImportLegacyBarcodeTool());

    // The condition kind stays as it was for a pass condition of 2.
    ASSERT_EQ(kLegacyImportOk, reader.ImportLegacyBarcodeTool());
    ASSERT_EQ(1, GetInspectionList().Count());
    ASSERT_EQ(0, BarcodeToolDisableCompare(nullptr, 0, nullptr, 0));
    // The second import runs over the one inspection the first left. Comparing has been switched
    // off in between and must stay off; the unchanged fixture, in the first test, ends with it on.
    ASSERT_EQ(kLegacyImportOk, reader.ImportLegacyBarcodeTool());
    EXPECT_FALSE(BarcodeToolIsCompareEnabled(nullptr, nullptr));
    ASSERT_NE(nullptr, marqTool());
    // A filter value of 6 is taken as it is; only the 0 of the first test came out as 1.
    EXPECT_EQ(6, marqTool()->myParamDMFilters);

    // A second inspection: refused.
    ASSERT_EQ(0, GetInspectionList().Add(Insp::kBarcodeTool, 2, u"Second", false, 0));
    // The import works on a list of one inspection but refuses a list of two, even though its data
    // is good.
    EXPECT_EQ(kLegacyImportRefused, reader.ImportLegacyBarcodeTool());
}

} // namespace
