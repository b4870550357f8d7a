/*
 * Tests the CSV description of the map that the editor writes. A test stores a protocol and a
 * layout, save() opens the editor and writes the file, and a separate Python script judges the
 * result while the test itself looks at a few lines and at the message box. Failure cases check
 * that an earlier file survives and that a layout too large for the map is never written.
 */
#include "gui/comms/IndustrialEthernetMapFile.h"
#include "gui/comms/CustomMapFixture.h"
#include "gui/comms/FailingWrites.h"

#include "datastore/texts/SidTexts.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostText.h"
#include "support/PythonOracle.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

struct MapFile : CustomMapFixture {
    // The independent checker's verdict on the written file.
    static std::string checked(const char* protocol, const std::string& name = std::string()) {
        // The script gets the bare file name, so it must run in the folder the file was written
        // to. The device name is quoted because it may hold characters the shell would interpret,
        // and is passed only when a test gives one.
        std::string command = std::string(QUELO_PYTHON) + " " + QUELO_SOURCE_DIR +
                              "/tests/gui/comms/check_ie_map.py " + kIEMapFileName + " " + protocol;
        if (!name.empty())
            command += " \"" + name + "\"";
        return FirstOutputLine(command);
    }
    static std::string fileKind() { return FirstOutputLine(std::string("file -b ") + kIEMapFileName); }
    // Reserves one tool each of Area, Match and Sort and none of Blemish, so the written map has
    // both used and unused kinds.
    void customize() {
        DevSettingsSetCustomMapSensorNameEnabled(1, 0, 1);
        DevSettingsSetCustomMapSensorTypeIdEnabled(1, 0, 1);
        DevSettingsSetCustomMapAreaToolCount(1, 0, 1);
        DevSettingsSetCustomMapAreaCountEnabled(1, 0, 1);
        DevSettingsSetCustomMapMatchToolCount(1, 0, 1);
        DevSettingsSetCustomMapMatchMinPercentEnabled(1, 0, 1);
        DevSettingsSetCustomMapSortToolCount(1, 0, 1);
        DevSettingsSetCustomMapSortPatternEnabled(3, 1, 0, 1);
        DevSettingsSetCustomMapSortMaxPercentEnabled(1, 0, 1);
    }
    // Leaves the editor on the screen so that its message box can be read; a test that saves again
    // must remove it first.
    void save() {
        open();
        editor->WriteMapFile();
    }
    std::u16string savedBoxText() {
        return u"\n" + std::u16string(LookupSidText(1409)) + u"\n\n" + LookupSidText(1674) +
               Utf8ToUtf16(HostCurrentFolder().c_str()) + u"\n\n" + LookupSidText(1673) +
               u"QueloIEMap.csv";
    }
};

TEST_F(MapFile, PlainModbusMapHasTheFixedPartAndEmptyMarkers) {
    DevSettingsSetIndustrialEthMode(kIndustrialEthModbus, 0, 1);
    save();
    EXPECT_EQ(checked("MODBUS"), "ok 29");
    const std::string text = readFile(kIEMapFileName);
    EXPECT_NE(text.find("\r\n30001, Coil ACK Bits, 16-bit integer\r\n"), std::string::npos);
    // The custom space stays reserved when it is empty: it starts at 30056, and the next fixed
    // entry at 30168 leaves 112 words between them.
    EXPECT_NE(text.find("<Customizable Space Begin>\r\n<Customizable Space End>\r\n30168-30171"),
              std::string::npos);
    EXPECT_NE(text.find("\r\n30230-30240, reserved\r\n"), std::string::npos);
    EXPECT_NE(fileKind().find("with CRLF line terminators"), std::string::npos) << fileKind();
    ASSERT_TRUE(boxShown());
    EXPECT_EQ(boxText(), savedBoxText());
    EXPECT_EQ(editor->MessageBox()->Box()->ButtonStyle(), 1) << "the progress box gave way";
}

TEST_F(MapFile, EveryProtocolNumbersItsCustomizedMapTheCheckerAccepts) {
    // The first custom line shows the numbering of each protocol. MODBUS and PCCC count from
    // 30001, so 30056 is the offset 55 used by EIP and DISABLE. PROFINET counts bytes: 4 to 27 is
    // 24 bytes, the same 12 words as 55 to 66.
    struct Case {
        int32_t mode;
        const char* protocol;
        const char* firstCustomLine;
    } cases[] = {
        {kIndustrialEthModbus, "MODBUS", "30056-30066, Area Sensor (1), Name, 1-Word Length"},
        {kIndustrialEthPccc, "PCCC", "30056-30066, Area Sensor (1), Name, 1-Word Length"},
        {kIndustrialEthEtherNetIp, "EIP", "55-66, Area Sensor (1), Name, 2-Word Length"},
        {kIndustrialEthProfinet, "PROFINET", "4-27, Area Sensor (1), Name, 2-Word Length"},
        {kIndustrialEthDisabled, "DISABLE", "55-65, Area Sensor (1), Name, 1-Word Length"},
    };
    customize();
    // The PROFINET sensor-output module of 200 bytes holds 100 words.
    ASSERT_EQ(DevSettingsSetProfinetSenOutModuleSize(200, 0, 1), kDevSettingsOk);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protocol);
        DevSettingsSetIndustrialEthMode(c.mode, 0, 1);
        save();
        EXPECT_EQ(checked(c.protocol).substr(0, 2), "ok") << checked(c.protocol);
        EXPECT_NE(readFile(kIEMapFileName).find(c.firstCustomLine), std::string::npos);
        kit.pm->Remove(editor);
    }
}

TEST_F(MapFile, SecondSaveReplacesTheFileAndLeavesNothingBeside) {
    DevSettingsSetIndustrialEthMode(kIndustrialEthModbus, 0, 1);
    save();
    const std::string first = readFile(kIEMapFileName);
    kit.pm->Remove(editor);
    customize();
    save();
    const std::string second = readFile(kIEMapFileName);
    EXPECT_NE(second, first);
    EXPECT_EQ(checked("MODBUS").substr(0, 2), "ok");
    // The pattern would also match a temporary or backup file with the same beginning, so a count
    // of 1 means none was left.
    EXPECT_EQ(HostListFiles(HostCurrentFolder(), "QueloIEMap*").size(), 1u);
}

TEST_F(MapFile, DeviceNameIsOneSafeFieldAndPrintedAsWritten) {
    DevSettingsSetIndustrialEthMode(kIndustrialEthModbus, 0, 1);
    DevSettingsSetSensorName(u"=Line,1\r\u4E0Ax", 0, 1);
    testing::internal::CaptureStdout();
    save();
    const std::string printed = testing::internal::GetCapturedStdout();
    // A leading equals sign gets an apostrophe, since a spreadsheet would read the field as a
    // formula. The comma, the carriage return and the non-ASCII character each become a question
    // mark, so the name cannot split the line.
    const std::string safe = "'=Line?1??x";
    EXPECT_EQ(checked("MODBUS", safe), "ok 29");
    EXPECT_NE(printed.find("A:\\TARVEK\\" + safe + "\\QueloIEMap.csv"), std::string::npos)
        << printed;
}

TEST_F(MapFile, FailedWriteShowsTheErrorAndKeepsTheEarlierFile) {
    DevSettingsSetIndustrialEthMode(kIndustrialEthModbus, 0, 1);
    save();
    const std::string earlier = readFile(kIEMapFileName);
    kit.pm->Remove(editor);
    customize();

    // Counts the ways that could be set up here. Root cannot use the read-only folder, but at
    // least one way must have run or the test would prove nothing.
    int32_t run = 0;
    for (const FailingWrite& c : kFailingWrites) {
        SCOPED_TRACE(c.name);
        const bool failing = c.fail();
        if (failing)
            save();
        // Undone before the assertions, because a failing ASSERT leaves the test at once. It also
        // runs when fail() gave false, as the signal may already be ignored by then.
        c.restore();
        if (!failing)
            continue;
        ++run;
        ASSERT_TRUE(boxShown());
        EXPECT_EQ(boxText(), LookupSidText(1407));
        EXPECT_EQ(editor->MessageBox()->Box()->ButtonStyle(), 1);
        // The layout was customized after the first save, so a completed write would have changed
        // the text.
        EXPECT_EQ(readFile(kIEMapFileName), earlier);
        kit.pm->Remove(editor);
    }
    EXPECT_GE(run, 1);
}

TEST_F(MapFile, LayoutLargerThanTheSpaceIsNotWritten) {
    // Only an edited CONFIG.CFG holds such a layout: the editor refuses it.
    DevSettingsSetIndustrialEthMode(kIndustrialEthModbus, 0, 1);
    // Five Sort tools with 11 pattern words, an 11-word name and a 1-word type each need 5 x 23 =
    // 115 words, 3 more than fit.
    DevSettingsSetCustomMapSortToolCount(5, 0, 1);
    for (int32_t i = 0; i <= 10; ++i)
        DevSettingsSetCustomMapSortPatternEnabled(i, 1, 0, 1);
    DevSettingsSetCustomMapSensorNameEnabled(1, 0, 1);
    DevSettingsSetCustomMapSensorTypeIdEnabled(1, 0, 1);
    ASSERT_GT(CustomMapWordsStored(), 112);
    std::string text;
    EXPECT_EQ(BuildIEMapText(text), kIEMapOverfull);
    editor->WriteMapFile();
    // The text "missing" is what readFile gives for a file that does not exist.
    EXPECT_EQ(readFile(kIEMapFileName), "missing");
    EXPECT_EQ(boxText(), LookupSidText(1407));
}

} // namespace
