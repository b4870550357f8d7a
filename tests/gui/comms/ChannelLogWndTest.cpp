/*
 * Checks the channel log window and its detail window against COMMS.LOG files generated from short
 * JSON descriptions. The fixture writes a file into a temporary working folder, opens the window
 * on one log type and reads the rows back as text, lengths, times and icons. One log entry can
 * fill two rows, and the detail window steps through those same rows. The loaded log and the home
 * links are shared beyond the window, so the links are set up and cleared around each test. Button
 * presses are simulated by sending the window the clicked signal of the button's id.
 */
#include "gui/comms/ChannelLogWnd.h"
#include "gui/comms/ChannelLogDetail.h"

#include "datastore/files/CommsLogFile.h"
#include "datastore/files/VCIChannelLog.h"
#include "datastore/system/SystemData.h"
#include "inspection/DeviceModel.h"
#include "platform/host/HostText.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTable.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/AdvEditBox.h"
#include "shell/widgets/DualTextBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/TableWnd.h"
#include "support/LogFixtures.h"
#include "support/ToolkitHarness.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The home link callbacks capture nothing and so count in globals, which outlive a fixture and are
// reset in SetUp.
int gBacks = 0;
int gHelps = 0;

// The copy is sized by the box's data length and not by a terminator, so zero bytes and bytes
// above 0x7F come through unchanged.
std::string bytesOf(const AdvEditBox& box) {
    std::vector<uint8_t> data(size_t(box.DataLength()));
    box.GetByteData(data.data(), int32_t(data.size()), nullptr);
    return std::string(data.begin(), data.end());
}

// A COMMS.LOG whose command channel section holds the entries.
std::string commandLog(const std::string& entries) {
    // The entries go into the fourth of seven sections. The first and third hold one and two blank
    // entries, so reading the wrong section would show up as a wrong row count.
    return R"({"log": "comms", "hours": 9, "up": 3600000, "rate": 1000,
               "sections": [[{}], [], [{}, {}], [)" +
           entries + R"(], [], [], []]})";
}

class ChannelLogWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        gBacks = gHelps = 0;
        HomeLinks links;
        links.goBack = [] { ++gBacks; };
        links.showHelp = [] { ++gHelps; };
        links.helpWindow = &help;
        SetHomeLinks(links);
        // The window opens rows in this detail window, so it has to be known before a test calls
        // OpenDetail or clicks a row's button.
        window.SetDetailWindow(&detail);
    }
    // The links hold a pointer to the help window, a member of the fixture, so they are cleared
    // before it is destroyed.
    void TearDown() override { SetHomeLinks(HomeLinks()); }

    // Replaces COMMS.LOG and then opens it. The result is the window's own answer, while a
    // description that cannot be turned into a file is reported separately by the EXPECT.
    bool open(const std::string& description, int32_t type = kCommandChannelLog) {
        EXPECT_TRUE(MakeLogFile(description, "COMMS.LOG"));
        return window.Open(type);
    }
    PegTable* rows() const { return window.List()->Table(); }
    ChannelLogRow* row(int32_t r) const {
        return dynamic_cast<ChannelLogRow*>(rows()->GetCellClient(r, 2));
    }
    std::string data(int32_t r) const {
        return row(r) != nullptr ? bytesOf(*row(r)->DataBox()) : "<none>";
    }
    std::string length(int32_t r) const { return Utf16ToUtf8(row(r)->LengthText()); }
    // Pictures are told apart by the address of their pixels, so the expected value must be the
    // same bitmap object and not a lookalike. A cell that holds no icon gives null.
    const uint8_t* icon(int32_t r) const {
        auto* i = dynamic_cast<PegIcon*>(rows()->GetCellClient(r, 1));
        return i != nullptr ? i->GetIcon()->pixels : nullptr;
    }
    std::string time(int32_t r) const {
        return Utf16ToUtf8(dynamic_cast<PegPrompt*>(rows()->GetCellClient(r, 0))->Text());
    }

    // Members are destroyed in reverse order, so the windows go first, then the toolkit they live
    // in, and the working folder last.
    WorkingFolder folder{"quelo-commslog-"};
    ToolkitHarness toolkit;
    HelpWnd help{GetWindowBodyRect()};
    ChannelLogWnd window;
    ChannelLogDetail detail;
};

TEST_F(ChannelLogWndTest, ShowsEachEntryWithItsTimeAndTheHeaderLine) {
    ASSERT_TRUE(open(commandLog(R"({"stamp": 1000, "seq": 1001, "data": "GET"},
                                   {"stamp": 3725000, "seq": 7, "flags": 16392, "data": "ERR"})")));
    EXPECT_EQ(Utf16ToUtf8(window.Title()->Text()), "Command Channel Logs");
    // The header time comes from 3600000 ticks at 1000 per second, which is 3600 seconds or 1:0:0,
    // after the 9 given as hours. The one error is the second entry, whose flags 16392 are 16384 +
    // 8.
    EXPECT_EQ(Utf16ToUtf8(window.HeaderLine()->Text()), "Time 9-1:0:0          Total Errors: 1");
    ASSERT_EQ(window.RowsShown(), 2);
    EXPECT_EQ(time(0), "1-0:0:1");
    // Stamp 3725000 is 3725 seconds, that is 1 hour, 2 minutes and 5 seconds, and the prefix is
    // the sequence number 7.
    EXPECT_EQ(time(1), "7-1:2:5");
    EXPECT_EQ(data(0), "GET");
    EXPECT_EQ(length(0), "3");
}

// An entry holds at most 76 data bytes here but records its full length, and the length column
// shows the recorded one. Data that fills all 76 bytes gets "..." even when nothing was cut,
// except for text entries (flag 512). With flag 2048 the value is the length of the first part,
// limited to the entry's length, and the rest becomes a second row.
TEST_F(ChannelLogWndTest, ShowsPartsKeptToTheHeldBytes) {
    const std::string held76(76, 'x');
    struct Case {
        const char* what;
        std::string entry;
        std::vector<std::pair<std::string, std::string>> rows; // data, length
    };
    // For length 100 split at 80, the first row shows the 76 held bytes and length 80; the second
    // has 100 - 80 = 20 bytes, none of them held. A value of 200 for 12 bytes is cut to 12 and
    // leaves 0. The value 0xFFFFFFFF must be taken as unsigned, since as -1 it would slip under
    // the limit.
    const std::vector<Case> cases = {
        {"split 5 of 12",
         R"({"flags": 2052, "value": 5, "data": "HELLOWORLD!!"})",
         {{"HELLO", "5"}, {"WORLD!!", "7"}}},
        {"100 bytes", R"({"length": 100, "data": ")" + held76 + R"("})", {{held76 + "...", "100"}}},
        {"exactly 76", R"({"data": ")" + held76 + R"("})", {{held76 + "...", "76"}}},
        {"text without a terminator",
         R"({"flags": 516, "length": 300, "data": ")" + held76 + R"("})",
         {{held76, "300"}}},
        {"split value past the length",
         R"({"flags": 2052, "value": 200, "data": "HELLOWORLD!!"})",
         {{"HELLOWORLD!!", "12"}, {"", "0"}}},
        {"split past the held bytes",
         R"({"flags": 2052, "value": 80, "length": 100, "data": ")" + held76 + R"("})",
         {{held76 + "...", "80"}, {"", "20"}}},
        {"split value 0xFFFFFFFF",
         R"({"flags": 2052, "value": 4294967295, "data": "AB"})",
         {{"AB", "2"}, {"", "0"}}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(open(commandLog(c.entry))) << c.what;
        ASSERT_EQ(window.RowsShown(), int32_t(c.rows.size())) << c.what;
        for (size_t r = 0; r < c.rows.size(); ++r) {
            EXPECT_EQ(data(int32_t(r)), c.rows[r].first) << c.what << " row " << r;
            EXPECT_EQ(length(int32_t(r)), c.rows[r].second) << c.what << " row " << r;
        }
    }
}

// Each password character becomes one asterisk while the line end stays, in the list as well as in
// both modes of the detail window. The command word is matched in any case, and only in requests:
// a response with the same text is shown as it is.
TEST_F(ChannelLogWndTest, NoRowOrDetailRevealsALoginPassword) {
    struct Case {
        const char* what;
        const char* entry;
        std::vector<std::string> rows;
    };
    // The entry has to be recognised as a whole before it is split. Cut at 9, "LOGIN password"
    // leaves "sword" in a second row that no longer contains the command word, and cut at 3
    // neither row does.
    const std::vector<Case> cases = {
        {"request", R"({"data": "LOGIN admin\r\n"})", {"LOGIN *****\r\n"}},
        {"lower case", R"({"data": "login pw"})", {"login **"}},
        {"status request", R"({"flags": 32772, "data": "LOGIN secret"})", {"LOGIN ******"}},
        {"text request", R"({"flags": 516, "data": "LOGIN secret"})", {"LOGIN ******"}},
        {"split request",
         R"({"flags": 2052, "value": 9, "data": "LOGIN password\r\n"})",
         {"LOGIN ***", "*****\r\n"}},
        {"split in the command word",
         R"({"flags": 2052, "value": 3, "data": "LOGIN pw"})",
         {"LOG", "IN **"}},
        {"response is not a login", R"({"flags": 8, "data": "LOGIN ok"})", {"LOGIN ok"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(open(commandLog(c.entry))) << c.what;
        ASSERT_EQ(window.RowsShown(), int32_t(c.rows.size())) << c.what;
        for (int32_t r = 0; r < window.RowsShown(); ++r) {
            EXPECT_EQ(data(r), c.rows[size_t(r)]) << c.what;
            // Opening a row starts in text mode, even though the previous row's detail was left
            // showing hex.
            window.OpenDetail(r);
            EXPECT_EQ(bytesOf(*detail.DataBox()), c.rows[size_t(r)]) << c.what;
            detail.Message(PegMessage(SignalType(9, kSignalClicked)));
            const std::string hex = bytesOf(*detail.DataBox());
            std::string expected;
            // The expected hex is built from the masked text, so an asterisk must appear as 2A.
            // The unsigned type keeps a byte above 0x7F from being sign-extended into more than
            // two digits, and the buffer holds two digits, a space and the terminator.
            for (unsigned char ch : c.rows[size_t(r)]) {
                char two[4];
                std::snprintf(two, sizeof two, "%02X ", ch);
                expected += two;
            }
            EXPECT_EQ(hex, expected) << c.what;
        }
    }
}

TEST_F(ChannelLogWndTest, IconsFollowKindAndState) {
    struct Case {
        const char* what;
        int32_t type;
        const char* entries;
        std::vector<const PegBitmap*> icons;
    };
    // Flag 4 is a request with an up arrow, 8 a response with a down arrow, and 16384 adds an
    // error. On the command channel an error reply also turns its request red: 4 followed by 16392
    // gives a red up arrow. Of two status requests the newest shows the hourglass. The industrial
    // Ethernet log judges the same flags differently: a plain 8 has no icon there, while 1024,
    // which has none on the command channel, gets a green up arrow.
    const std::vector<Case> cases = {
        {"request answered by an error",
         kCommandChannelLog,
         R"({"stamp": 1, "flags": 4}, {"stamp": 2, "flags": 16392})",
         {&kLogRedUpArrow, &kLogGreenDownArrow}},
        {"status requests",
         kCommandChannelLog,
         R"({"stamp": 1, "flags": 32772}, {"stamp": 2, "flags": 32772})",
         {&kLogGreenUpArrow, &kLogHourglass}},
        {"responses",
         kCommandChannelLog,
         R"({"stamp": 1, "flags": 49160}, {"stamp": 2, "flags": 32776}, {"stamp": 3, "flags": 8},
            {"stamp": 4, "flags": 4})",
         {&kLogRedDownArrow, &kLogGreenDownArrow, &kLogYellowDownArrow, &kLogGreenUpArrow}},
        {"events",
         kCommandChannelLog,
         R"({"stamp": 1, "flags": 32769}, {"stamp": 2, "flags": 32800}, {"stamp": 3, "flags": 49216},
            {"stamp": 4, "flags": 1024})",
         {&kLogLightGreenBall, &kLogDarkGreenBall, &kLogRedDownArrow, nullptr}},
        {"industrial Ethernet",
         kIndustrialEthernetLog,
         R"({"stamp": 1, "flags": 16388}, {"stamp": 2, "flags": 4}, {"stamp": 3, "flags": 16392},
            {"stamp": 4, "flags": 8}, {"stamp": 5, "flags": 16}, {"stamp": 6, "flags": 1024})",
         {&kLogRedUpArrow, &kLogGreenUpArrow, &kLogRedDownArrow, nullptr, &kLogLightGreenBall,
          &kLogGreenUpArrow}},
    };
    for (const Case& c : cases) {
        // Industrial Ethernet entries sit in the seventh and last section, so commandLog cannot
        // build this file.
        const std::string file =
            c.type == kCommandChannelLog
                ? commandLog(c.entries)
                : R"({"log": "comms", "sections": [[], [], [], [], [], [], [)" +
                      std::string(c.entries) + "]]}";
        ASSERT_TRUE(open(file, c.type)) << c.what;
        ASSERT_EQ(window.RowsShown(), int32_t(c.icons.size())) << c.what;
        for (int32_t r = 0; r < window.RowsShown(); ++r)
            EXPECT_EQ(icon(r), c.icons[size_t(r)] != nullptr ? c.icons[size_t(r)]->pixels : nullptr)
                << c.what << " row " << r;
    }
}

TEST_F(ChannelLogWndTest, NewestEntryTurnsYellowWhenItsLengthDidNotChange) {
    const std::string log = commandLog(R"({"stamp": 1, "flags": 8}, {"stamp": 2, "data": "ABC"})");
    ASSERT_TRUE(open(log));
    EXPECT_EQ(icon(1), kLogGreenUpArrow.pixels);
    // The file is unchanged, so the newest entry still has 3 bytes and turns yellow. The next open
    // finds 4 bytes and the arrow is green again, which means the window remembers the last length
    // between opens.
    ASSERT_TRUE(window.Open(kCommandChannelLog));
    EXPECT_EQ(icon(1), kLogYellowUpArrow.pixels);
    ASSERT_TRUE(open(commandLog(R"({"stamp": 1, "flags": 8}, {"stamp": 2, "data": "ABCD"})")));
    EXPECT_EQ(icon(1), kLogGreenUpArrow.pixels);
}

TEST_F(ChannelLogWndTest, RefusesMissingEmptyAndOtherGenerationLogs) {
    // This check has to come first, because each later open call leaves a COMMS.LOG in the folder.
    EXPECT_FALSE(window.Open(kCommandChannelLog)) << "no file";
    EXPECT_FALSE(open(commandLog(""))) << "empty section";
    EXPECT_FALSE(open(R"({"log": "comms", "kind": 1379401731,
                          "sections": [[], [], [], [{}], [], [], []]})"))
        << "kind 0x0003";
    // The section claims 208 bytes but holds a single entry, so its end would lie beyond the end
    // of the file.
    EXPECT_FALSE(open(R"({"log": "comms", "sizes": [0, 0, 0, 208, 0, 0, 0],
                          "sections": [[], [], [], [{}], [], [], []]})"))
        << "section past the end";
}

TEST_F(ChannelLogWndTest, ASectionOfPartialEntriesOpensWithoutRefreshing) {
    ASSERT_TRUE(open(commandLog(R"({"stamp": 1, "data": "A"}, {"stamp": 2, "data": "B"})")));
    ASSERT_EQ(window.RowsShown(), 2);
    // The section size of 105 is not a whole number of entries, and the padding byte keeps it
    // inside the file. Unlike a section past the end, this still counts as opened, but the earlier
    // rows and the loaded log stay as they were.
    ASSERT_TRUE(MakeLogFile(R"({"log": "comms", "sizes": [0, 0, 0, 105, 0, 0, 0], "pad_file": 1,
                                "sections": [[], [], [], [{"data": "C"}], [], [], []]})",
                            "COMMS.LOG"));
    EXPECT_TRUE(window.Open(kCommandChannelLog));
    EXPECT_EQ(window.RowsShown(), 2);
    EXPECT_EQ(data(1), "B");
    EXPECT_EQ(GetChannelLog().GetCount(), 2u);
}

TEST_F(ChannelLogWndTest, HidingTheTimeColumnWidensTheDataColumnBy110) {
    ASSERT_TRUE(open(commandLog(R"({"data": "A"})")));
    const PegRect body = GetWindowBodyRect();
    const int32_t bodyWidth = body.right - body.left;
    struct State {
        int32_t time;
        int32_t data;
        int32_t header;
        const PegBitmap* picture;
    };
    // The three columns always fill the body width less 25. Shown, they take 110 + 20 + (width -
    // 155); hidden, 0 + 20 + (width - 45). The 110 freed by the time column goes entirely to the
    // data column.
    const State states[] = {
        {110, bodyWidth - 155, bodyWidth - 155, &kTableCollapseButton},
        {0, bodyWidth - 45, bodyWidth - 45, &kTableExpandButton},
        {110, bodyWidth - 155, bodyWidth - 155, &kTableCollapseButton},
    };
    for (size_t i = 0; i < std::size(states); ++i) {
        // The first pass checks the state right after opening; each later pass toggles the column
        // first, so the third must restore the first.
        if (i > 0)
            window.Message(PegMessage(SignalType(5, kSignalClicked)));
        EXPECT_EQ(rows()->ColumnWidth(0), states[i].time) << i;
        EXPECT_EQ(rows()->ColumnWidth(1), 20) << i;
        EXPECT_EQ(rows()->ColumnWidth(2), states[i].data) << i;
        EXPECT_EQ(window.ColumnHeader()->Table()->ColumnWidth(0), states[i].time) << i;
        EXPECT_EQ(window.ColumnHeader()->Table()->ColumnWidth(2), states[i].header) << i;
        EXPECT_EQ(window.TableButton()->ReleasedBitmap().pixels, states[i].picture->pixels) << i;
        // The detail button has to move with the right edge of the widened data column.
        EXPECT_EQ(row(0)->DetailButton()->Rect().right, rows()->CellRect(0, 2).right) << i;
    }
}

TEST_F(ChannelLogWndTest, DetailStepsBetweenRowsAndStopsAtTheEnds) {
    ASSERT_TRUE(open(commandLog(R"({"stamp": 1, "hex": "80ff41"}, {"stamp": 2, "data": "B"},
                                   {"stamp": 3, "flags": 8, "data": "C"})")));
    window.OpenDetail(0);
    EXPECT_EQ(Utf16ToUtf8(detail.PositionText()->Text()), "1 / 3");
    EXPECT_EQ(Utf16ToUtf8(detail.LengthLine()->Text()), "Length: 3");
    EXPECT_EQ(Utf16ToUtf8(detail.TimeLine()->Text()), "Time: 1-0:0:0");
    // The button names the mode a press would switch to, so it reads HEX while text is shown and
    // abc... while hex is shown.
    EXPECT_EQ(Utf16ToUtf8(detail.ModeButton()->TextBox()->LeftText()->Text()), "HEX");
    detail.Message(PegMessage(SignalType(9, kSignalClicked)));
    EXPECT_EQ(bytesOf(*detail.DataBox()), "80 FF 41 ");
    EXPECT_EQ(Utf16ToUtf8(detail.ModeButton()->TextBox()->LeftText()->Text()), "abc...");
    // Previous on the first row stays there instead of wrapping to the last.
    detail.Message(PegMessage(SignalType(7, kSignalClicked)));
    EXPECT_EQ(detail.Row(), 0);
    // The third press finds no further row and stays at index 2.
    for (int32_t expected : {1, 2, 2}) {
        detail.Message(PegMessage(SignalType(8, kSignalClicked)));
        EXPECT_EQ(detail.Row(), expected);
    }
    EXPECT_EQ(Utf16ToUtf8(detail.PositionText()->Text()), "3 / 3");
    // Stepping keeps the hex mode, unlike opening a row anew, so "C" appears as 43.
    EXPECT_EQ(bytesOf(*detail.DataBox()), "43 ");
    ASSERT_NE(detail.Icon()->GetIcon(), nullptr);
    EXPECT_EQ(detail.Icon()->GetIcon()->pixels, kLogGreenDownArrow.pixels);
}

TEST_F(ChannelLogWndTest, ADetailButtonOpensItsRow) {
    ASSERT_TRUE(open(commandLog(R"({"stamp": 1, "data": "A"}, {"stamp": 2, "data": "B"})")));
    toolkit.pm->Add(&window);
    PegMessage click(SignalType(kChannelLogDetailButtonId, kSignalClicked));
    // The message is built by hand with the button as its source and given to the row, which has
    // to pass the request on for its own index 1.
    click.source = row(1)->DetailButton();
    row(1)->Message(click);
    EXPECT_EQ(detail.Parent(), toolkit.pm);
    EXPECT_EQ(detail.Row(), 1);
    EXPECT_EQ(bytesOf(*detail.DataBox()), "B");
    // Both windows are fixture members, so they are detached from the manager before they are
    // destroyed.
    toolkit.pm->Remove(&detail);
    toolkit.pm->Remove(&window);
}

TEST_F(ChannelLogWndTest, HelpAndBackFollowTheLogType) {
    const struct {
        int32_t type;
        uint16_t body;
    } cases[] = {{kCommandChannelLog, 808}, {kDataExportLog, 809}, {kImageExportLog, 810}};
    for (const auto& c : cases) {
        // No log file exists in this test, so the result is ignored: the log type chosen here
        // decides the help text even when there is nothing to show.
        window.Open(c.type);
        window.Message(PegMessage(SignalType(2, kSignalClicked)));
        EXPECT_EQ(help.TitleSid(), 140);
        EXPECT_EQ(help.BodySid(), c.body);
    }
    window.Message(PegMessage(SignalType(3, kSignalClicked)));
    EXPECT_EQ(gBacks, 1);
    EXPECT_EQ(gHelps, 3);
}

} // namespace
