/*
 * Tests the CSV map that the PROFINET editor writes from its settings. A test sets the modules,
 * calls save(), which opens the editor and writes the file, and then compares the text or has a
 * separate Python script judge it. Settings must be in place before save(), because opening the
 * editor loads them. Further fixtures repeat this for another model and edition, and one test
 * makes the write fail.
 */
#include "gui/comms/FailingWrites.h"
#include "gui/comms/ProfinetMapFixture.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "inspection/ProductDefaults.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostText.h"
#include "support/PythonOracle.h"

#include <unistd.h>

namespace {

// The independent checker's verdict on the written file.
std::string checked(const char* line, const std::string& name = std::string()) {
    // The map's name is relative, so the script looks in the current folder, where the screen
    // wrote the file.
    std::string command = std::string(QUELO_PYTHON) + " " + QUELO_SOURCE_DIR +
                          "/tests/gui/comms/check_profinet_map.py " + kProfinetMapFileName +
                          " " + line;
    if (!name.empty())
        command += " \"" + name + "\"";
    return FirstOutputLine(command);
}

struct MapFile : ProfinetMapFixture {
    // The defaults let the test framework build this fixture without arguments; derived fixtures
    // pass their own model and edition.
    explicit MapFile(uint32_t productLine = kBarcodeProductLine, Edition edition = Edition::Marq)
        : ProfinetMapFixture(productLine, edition) {}
    // Attaches the screen on each call, so a test that saves twice takes the screen off in
    // between.
    bool save() {
        open();
        return screen->WriteMapFile();
    }
    // Every submodule plugged, with sizes that fit.
    void plugEverything() {
        ProfinetModuleTable& t = GetProfinetModuleTable();
        t.SetSensorOutputEnabled(1, 0, 1);
        t.SetMarqControlEnabled(1, 0, 1);
        t.SetCommandRequestEnabled(1, 0, 1);
        t.SetCommandResponseEnabled(1, 0, 1);
        t.SetMarqControlStringSize(512, 0, 1);
        DevSettingsSetProfinetSenOutModuleSize(512, 0, 1);
        DevSettingsSetProfinetCCReqStringSize(128, 0, 1);
        // A size of 0 still leaves the response plugged. It appears in the map with 18 bytes, just
        // as the request's 128 become 146.
        DevSettingsSetProfinetCCRespStringSize(0, 0, 1);
    }
};

TEST_F(MapFile, DefaultMapHoldsTheHeaderAndTheDeviceControlModuleOnly) {
    DevSettingsSetSensorName(u"Line 1", 0, 1);
    ASSERT_TRUE(save());
    // The firmware version is asked for at run time, so a new version does not break the
    // comparison. The text has nine lines, which agrees with the script's "ok 9".
    const std::string expected =
        std::string("QueloMaxo Industrial Ethernet PROFINET Module Map\r\n") +
        "QueloMaxo firmware version, " + GetFirmwareVersion() +
        "\r\n"
        "Device Name, Line 1\r\n"
        "MAC address, Unknown\r\n"
        "------------------------------------------------------\r\n"
        "Module Name, SubModule Name, Ident, Slot#, Sub-Slot#, Controller Input Size(byte), "
        "Controller Output Size(byte)\r\n"
        "Device Control and Status Module, ,0x11, 1\r\n"
        ",Inspection Result, 0x102, 1, 1, 30, 0\r\n"
        ",Device Control, 0x02, 1, 2, 6, 6\r\n";
    EXPECT_EQ(readFile(kProfinetMapFileName), expected);
    EXPECT_EQ(checked("barcode", "Line 1"), "ok 9");
    // For mixed line ends the file tool names both kinds, so this search fails if even one line
    // ends in a bare LF.
    const std::string kind = FirstOutputLine(std::string("file -b ") + kProfinetMapFileName);
    EXPECT_NE(kind.find("with CRLF line terminators"), std::string::npos) << kind;
    ASSERT_TRUE(boxShown());
    EXPECT_EQ(screen->MessageBox()->Box()->ButtonStyle(), 1) << "the progress box gave way";
    // Built from the same text ids as the message, so the test checks the order of the parts, the
    // folder and the file name but not the wording.
    EXPECT_EQ(boxText(), u"\n" + std::u16string(LookupSidText(1411)) + u"\n\n" +
                             LookupSidText(1674) + Utf8ToUtf16(HostCurrentFolder().c_str()) +
                             u"\n\n" + LookupSidText(1673) + u"QueloProfinetMap.csv");
}

TEST_F(MapFile, AllModulesWithTheLongestNameGiveACompleteFile) {
    plugEverything();
    const std::u16string name(250, u'N');
    // Asserted because a refused name would leave a short one in place, and the test would no
    // longer cover the longest header line.
    ASSERT_EQ(DevSettingsSetSensorName(name.c_str(), 0, 1), 0);
    ASSERT_TRUE(save());
    EXPECT_EQ(checked("barcode", std::string(250, 'N')), "ok 19");
    // The search starts with two line ends, since a blank line must separate this module from the
    // one before.
    EXPECT_NE(readFile(kProfinetMapFileName)
                  .find("\r\n\r\nCommand Channel, ,0x30, 4\r\n"
                        ",Command Channel Request, 0x15, 4, 1, 0, 146\r\n"
                        ",Command Channel Response, 0x50, 4, 2, 18, 0\r\n"),
              std::string::npos);
}

TEST_F(MapFile, EveryPluggingTheEditorOffersGivesAMapTheCheckerAccepts) {
    struct Case {
        const char* what;
        void (*set)();
        const char* verdict;
    } cases[] = {
        {"multiple barcodes",
         [] {
             GetProfinetModuleTable().SetSensorOutputEnabled(1, 0, 1);
             GetProfinetModuleTable().SetMultiBarcodeEnabled(1, 0, 1);
         },
         "ok 12"},
        {"sensor output alone",
         [] {
             ProfinetModuleTable& t = GetProfinetModuleTable();
             // The inspection result and device control are plugged by default, so both are
             // switched off to leave the sensor output alone.
             t.SetInspectionResultEnabled(0, 0, 1);
             t.SetDeviceControlEnabled(0, 0, 1);
             t.SetSensorOutputEnabled(1, 0, 1);
         },
         "ok 9"},
        {"command response alone",
         [] {
             GetProfinetModuleTable().SetCommandResponseEnabled(1, 0, 1);
             DevSettingsSetProfinetCCRespStringSize(64, 0, 1);
         },
         "ok 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops what the previous case plugged. The mode is chosen again after the defaults, as in
        // the fixture, and the case's own plugging comes last.
        GetDeviceSettings().SetDefaults();
        DevSettingsSetIndustrialEthMode(kIndustrialEthProfinet, 0, 1);
        c.set();
        ASSERT_TRUE(save());
        EXPECT_EQ(checked("barcode"), c.verdict);
        kit.pm->Remove(screen);
    }
}

TEST_F(MapFile, DeviceNameIsOneSafeFieldAlsoInTheDeveloperLine) {
    // A comma would split the field, a carriage return would break the line, and a leading equals
    // sign would make a spreadsheet read a formula. The comma, the return and the wide character
    // each become a question mark, and an apostrophe goes in front.
    DevSettingsSetSensorName(u"=Line,1\r\u4E0Ax", 0, 1);
    // Writing the map also prints a line with its path, so the capture starts before save(). The
    // folder in that path must carry the same cleaned name.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(save());
    const std::string printed = testing::internal::GetCapturedStdout();
    const std::string safe = "'=Line?1??x";
    EXPECT_EQ(checked("barcode", safe), "ok 9");
    EXPECT_NE(printed.find("A:\\TARVEK\\" + safe + "\\QueloProfinetMap.csv"), std::string::npos)
        << printed;
}

TEST_F(MapFile, SubmoduleNamesOfAWideLanguageBecomeSafeFields) {
    SetUiLanguage(kLanguageJapanese);
    const bool written = save();
    // Switched back before the assertion, because a failed ASSERT leaves the test at once and
    // would leave later tests in Japanese.
    SetUiLanguage(kLanguageEnglish);
    ASSERT_TRUE(written);
    // Four and six wide characters, none cut to a byte of its own.
    const std::string text = readFile(kProfinetMapFileName);
    EXPECT_NE(text.find("\r\n,????, 0x102, 1, 1, 30, 0\r\n,??????, 0x02, 1, 2, 6, 6\r\n"),
              std::string::npos)
        << text;
}

TEST_F(MapFile, FailedWriteShowsTheErrorAndKeepsTheEarlierFile) {
    ASSERT_TRUE(save());
    const std::string earlier = readFile(kProfinetMapFileName);
    kit.pm->Remove(screen);
    // Changes the map, so that a write which went through after all would differ from the earlier
    // file.
    GetProfinetModuleTable().SetSensorOutputEnabled(1, 0, 1);
    int32_t run = 0;
    for (const FailingWrite& c : kFailingWrites) {
        SCOPED_TRACE(c.name);
        // fail() tells whether the failure could be arranged here; if not, the case is skipped.
        // restore() runs either way and before the checks, so that the file can be read and the
        // next case starts clean.
        const bool failing = c.fail();
        const bool written = failing && save();
        c.restore();
        if (!failing)
            continue;
        ++run;
        EXPECT_FALSE(written);
        ASSERT_TRUE(boxShown());
        EXPECT_EQ(boxText(), LookupSidText(1407));
        EXPECT_EQ(screen->MessageBox()->Box()->ButtonStyle(), 1) << "never a box without OK";
        EXPECT_EQ(readFile(kProfinetMapFileName), earlier);
        kit.pm->Remove(screen);
    }
    // With all cases skipped the loop would have checked nothing, so at least one must have run.
    EXPECT_GE(run, 1);
}

struct OtherModelMapFile : MapFile {
    OtherModelMapFile() : MapFile(kOtherProductLine, Edition::Marq) {}
};

// plugEverything() switches Marq control on in the table, yet this model's map must not mention
// it. The command channel then moves up from slot 4 to slot 3.
TEST_F(OtherModelMapFile, CommandChannelIsInSlotThreeAndNoMarqControl) {
    plugEverything();
    ASSERT_TRUE(save());
    EXPECT_EQ(checked("other"), "ok 16");
    const std::string text = readFile(kProfinetMapFileName);
    EXPECT_EQ(text.find("Marq"), std::string::npos);
    EXPECT_NE(text.find("\r\nCommand Channel, ,0x30, 3\r\n"), std::string::npos);
}

struct TolvMapFile : MapFile {
    TolvMapFile() : MapFile(kOtherProductLine, Edition::Tolv) {}
};

TEST_F(TolvMapFile, GeneralInspectionIdentsAndTheDefaultMapSize) {
    plugEverything();
    // Replaces the 512 set by plugEverything(). The map lists 204 bytes for it, 4 more than the
    // size itself.
    DevSettingsSetProfinetSenOutModuleSize(200, 0, 1);
    ASSERT_TRUE(save());
    EXPECT_EQ(checked("tolv"), "ok 16");
    EXPECT_NE(readFile(kProfinetMapFileName).find(",Sensor Output, 0x27, 2, 1, 204, 0\r\n"),
              std::string::npos);
}

} // namespace
