/*
 * Drives the system log window with log files made from short JSON descriptions. Each load writes
 * SYSTEM.LOG and lets the same window read it; the checks then look at the table, the header line,
 * the boxes the fake menu host recorded and the number of times the window went back. Model code,
 * language and home links are global, so the fixture restores them after each test. Entries stand
 * oldest first in a description and newest first in the table.
 */
#include "gui/system/SystemLogWnd.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/SystemData.h"
#include "datastore/texts/SidTexts.h"
#include "inspection/DeviceModel.h"
#include "platform/host/HostText.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTable.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/TableWnd.h"
#include "support/FakeMenuHost.h"
#include "support/LogFixtures.h"
#include "support/ToolkitHarness.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Lives outside the fixture because the captureless lambda that increments it cannot reach a
// fixture member.
int gBacks = 0;

// Models by their serial and Ethernet fields (generation 2).
constexpr uint32_t kPlainModel = 0x02;
// The shift binds tighter than the or, so this is 0x40002 and the serial model 0x10002; both keep
// the plain model's low bits.
constexpr uint32_t kEthernetModel = 0x02 | 1u << 18;
constexpr uint32_t kSerialModel = 0x02 | 1u << 16;

class SystemLogWndTest : public ::testing::Test {
protected:
    // The window member is already constructed when this runs, so the model code and settings set
    // here reach it only through what it reads later, such as during a load.
    void SetUp() override {
        gBacks = 0;
        HomeLinks links;
        links.goBack = [] { ++gBacks; };
        SetHomeLinks(links);
        GetDeviceSettings().SetDefaults();
        savedModel = GetDeviceModelInfo().code;
        GetDeviceModelInfo().code = kEthernetModel;
    }
    // Without this, a test that ends in German or on another model would change the texts and time
    // cells of the next one.
    void TearDown() override {
        GetDeviceModelInfo().code = savedModel;
        DevSettingsSetLanguageIndex(0, 0, 0);
        SetUiLanguage(0);
        SetHomeLinks(HomeLinks());
    }

    // Overwrites the previous log, so one test can load many. A file that cannot be made is
    // recorded as a failure but the load still runs; the result speaks for the window alone.
    bool load(const std::string& description) {
        EXPECT_TRUE(MakeLogFile(description, "SYSTEM.LOG"));
        return window.LoadSystemLog();
    }
    // Null for a cell without a client and for a client of another type; the tests tell blank rows
    // by it.
    PegPrompt* cell(int32_t row, int32_t column) const {
        return dynamic_cast<PegPrompt*>(window.Table()->Table()->GetCellClient(row, column));
    }
    std::string text(int32_t row, int32_t column) const {
        PegPrompt* p = cell(row, column);
        return p != nullptr ? Utf16ToUtf8(p->Text()) : "<none>";
    }
    int32_t rows() const { return window.Table()->Table()->Rows(); }
    int32_t width(int32_t column) const { return window.Table()->Table()->ColumnWidth(column); }

    // The order of these members matters: the window comes after the folder, toolkit and menu
    // host, so it is built after them and destroyed before them.
    WorkingFolder folder{"quelo-systemlog-"};
    ToolkitHarness toolkit;
    FakeMenuHost menu;
    SystemLogWnd window;
    uint32_t savedModel = 0;
};

// Entry n carries n as its value and its hours, so row r shows entry 751 - r: row 1 holds 750, row
// 500 holds 251, and the oldest 250 are left out.
TEST_F(SystemLogWndTest, ShowsTheNewest500EntriesNewestFirst) {
    ASSERT_TRUE(load(R"({"log": "system", "repeat": 750, "repeat_event": 105})"));
    EXPECT_EQ(rows(), 501);
    EXPECT_EQ(text(0, 0), "Time");
    EXPECT_EQ(text(0, 1), "[ID]  Events");
    EXPECT_EQ(cell(0, 0)->TextColor(), 0xBDE0);
    EXPECT_EQ(text(1, 1), "[105] System error, value 750");
    EXPECT_EQ(text(500, 1), "[105] System error, value 251");
    EXPECT_EQ(text(500, 0), "251-0:0:0");
}

// Eight rows are the least these logs give: the toggling test loads three entries and also gets
// eight. A row without an entry has no cell client.
TEST_F(SystemLogWndTest, AnEmptyLogShowsTheTitleRowAndSevenBlankRows) {
    ASSERT_TRUE(load(R"({"log": "system", "hours": 3})"));
    EXPECT_EQ(rows(), 8);
    EXPECT_EQ(text(0, 1), "[ID]  Events");
    EXPECT_EQ(cell(1, 0), nullptr);
    EXPECT_EQ(Utf16ToUtf8(window.HeaderLine()->Text()), "Hour Count 3");
}

// An up count of 3725000 at the fixture's usual rate is 3725 seconds, that is 3600 + 2 * 60 + 5,
// shown as 1:2:5 without leading zeros. A rate of 0 gives 0:0:0, while the nonzero up count still
// puts the timer in the header.
TEST_F(SystemLogWndTest, HeaderLineShowsTheUpTimerOnlyWhenSet) {
    struct Case {
        const char* what;
        int32_t language;
        const char* description;
        const char* header;
    };
    const Case cases[] = {
        {"up timer 0", 0, R"({"log": "system", "hours": 12, "up": 0})", "Hour Count 12"},
        {"English: ten blanks", 0, R"({"log": "system", "hours": 12, "up": 3725000})",
         "Hour Count 12          Up Timer 1:2:5"},
        {"German: one blank", 1, R"({"log": "system", "hours": 12, "up": 3725000})",
         "Betriebsstunden 12 Laufzeit 1:2:5"},
        {"tick rate 0", 0, R"({"log": "system", "hours": 1, "up": 99, "rate": 0})",
         "Hour Count 1          Up Timer 0:0:0"},
    };
    for (const Case& c : cases) {
        // The window was built before this switch and is not rebuilt, so the header must take its
        // language at load time.
        ASSERT_EQ(DevSettingsSetLanguageIndex(c.language, 0, 0), kDevSettingsOk);
        SetUiLanguage(c.language);
        ASSERT_TRUE(load(c.description)) << c.what;
        EXPECT_EQ(Utf16ToUtf8(window.HeaderLine()->Text()), c.header) << c.what;
    }
}

// The log runs from source 1 to 4 and the table is newest first, so the cells read from source 4,
// which has no mark, down to source 1 with (D). The plain model drops the marks of all four.
TEST_F(SystemLogWndTest, TimeCellShowsHoursUpTimeAndSourceOnModelsWithPorts) {
    const char* log = R"({"log": "system", "entries": [
        {"event": 100, "hours": 12, "up": 3725000, "source": 1},
        {"event": 100, "hours": 12, "up": 3725000, "source": 2},
        {"event": 100, "hours": 12, "up": 3725000, "source": 3},
        {"event": 100, "hours": 12, "up": 3725000, "source": 4}]})";
    struct Case {
        uint32_t model;
        std::vector<std::string> cells; // newest first
    };
    const Case cases[] = {
        {kEthernetModel, {"12-1:2:5", "12-1:2:5 (I)", "12-1:2:5 (C)", "12-1:2:5 (D)"}},
        {kSerialModel, {"12-1:2:5", "12-1:2:5 (I)", "12-1:2:5 (C)", "12-1:2:5 (D)"}},
        {kPlainModel, {"12-1:2:5", "12-1:2:5", "12-1:2:5", "12-1:2:5"}},
    };
    for (const Case& c : cases) {
        GetDeviceModelInfo().code = c.model;
        ASSERT_TRUE(load(log));
        for (int32_t row = 1; row <= 4; ++row)
            EXPECT_EQ(text(row, 0), c.cells[size_t(row - 1)]) << c.model << " row " << row;
    }
    ASSERT_TRUE(load(R"({"log": "system", "rate": 0,
                         "entries": [{"event": 100, "hours": 2, "up": 123456789}]})"));
    EXPECT_EQ(text(1, 0), "2-0:0:0");
}

TEST_F(SystemLogWndTest, EventCellShowsNameMessageAndValueByValueForm) {
    // 31 and 30 units stand on either side of the longest name that is shown; a longer one
    // vanishes with its quotes instead of being shortened.
    const std::string name31 = std::string(31, 'N');
    const std::string name30 = std::string(30, 'M');
    struct Case {
        const char* what;
        std::string entry;
        std::string cell;
    };
    // The event decides whether the value is an integer, a decimal or a name, and where a name
    // goes. 2.25 is exact in binary, so one decimal is a tie, and rounding it to even gives 2.2.
    // An unknown event drops its value.
    const std::vector<Case> cases = {
        {"integer", R"({"event": 105, "int": -3})", "[105] System error, value -3"},
        {"one decimal", R"({"event": 1643, "float": 2.25})",
         "[1643] Same code hold time set to 2.2"},
        {"quoted name", R"({"event": 1041, "name": "Tool A"})",
         "[1041] Inspection ID set to \"Tool A\""},
        {"quoted name of 30 units", R"({"event": 1041, "name": ")" + name30 + R"("})",
         "[1041] Inspection ID set to \"" + name30 + "\""},
        {"name of 31 units dropped", R"({"event": 1041, "name": ")" + name31 + R"("})",
         "[1041] Inspection ID set to"},
        {"plain name", R"({"event": 1043, "name": "VGA"})", "[1043] Resolution changedVGA"},
        {"name before the message", R"({"event": 100, "name": "Cam"})",
         "[100] \"Cam\" System error"},
        {"31-unit name before the message dropped",
         R"({"event": 100, "name": ")" + name31 + R"("})", "[100] System error"},
        {"unknown event", R"({"event": 9999, "int": 5})", "[9999] Information not available"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(load(R"({"log": "system", "entries": [)" + c.entry + "]}")) << c.what;
        EXPECT_EQ(text(1, 1), c.cell) << c.what;
    }
}

TEST_F(SystemLogWndTest, RowsAreColouredByLevelAndMessage) {
    const struct {
        int32_t event;
        COLORVAL colour;
    } cases[] = {
        {100, 0xB800},  // level 1
        {200, 0xFFE0},  // level 2
        {620, 0x05E0},  // the boot message
        {1762, 0x05F7}, // the inspection set
        {1300, 0xFFFF}, // another known event
        {9999, 0xFFFF}, // unknown
    };
    std::string entries;
    for (const auto& c : cases)
        entries += (entries.empty() ? "" : ", ") + std::string(R"({"event": )") +
                   std::to_string(c.event) + "}";
    ASSERT_TRUE(load(R"({"log": "system", "entries": [)" + entries + "]}"));
    const int32_t count = int32_t(std::size(cases));
    for (int32_t i = 0; i < count; ++i) {
        const int32_t row = count - i; // the newest entry first
        EXPECT_EQ(cell(row, 0)->TextColor(), cases[i].colour) << cases[i].event;
        EXPECT_EQ(cell(row, 1)->TextColor(), cases[i].colour) << cases[i].event;
    }
}

TEST_F(SystemLogWndTest, RefusesABadFileWithItsBoxAfterGoingBack) {
    struct Case {
        const char* what;
        const char* description;
        const char* box;
    };
    const Case cases[] = {
        {"wrong check value", R"({"log": "system", "bad_check": true})",
         "box System Log | System Log file not found. 1"},
        {"shorter than its header", R"({"log": "system", "cut": 2090})",
         "box System Log | System Log file not found. 1"},
        {"other record kind", R"({"log": "system", "kind": 1379401746})",
         "box System Log | System Log file not found. 1"},
        {"other generation", R"({"log": "system", "kind": 1379401731})",
         "box WARNING | This System Log file is not compatible with Quelo Wave2 emulator. Use "
         "latest version of Quelo Tolv/Marq emulator. 1"},
        {"entry format 3", R"({"log": "system", "version": 3})",
         "box System Log | The System Log file is not compatible with this version of emulator. "
         "To open this file use emulator version 1.0.0 - 1.1.2. 1"},
    };
    for (const Case& c : cases) {
        // A good log fills the table first, so the empty cell checked below proves that the
        // refusal cleared it. The recorded calls and the go-back count are then zeroed to hold
        // only what the bad file causes.
        ASSERT_TRUE(load(R"({"log": "system", "repeat": 3, "repeat_event": 100})"));
        menu.calls.clear();
        gBacks = 0;
        EXPECT_FALSE(load(c.description)) << c.what;
        EXPECT_EQ(gBacks, 1) << c.what;
        ASSERT_EQ(menu.calls.size(), 1u) << c.what;
        EXPECT_EQ(menu.calls[0], c.box) << c.what;
        EXPECT_EQ(cell(1, 1), nullptr) << c.what << ": the table stays empty";
    }
    menu.calls.clear();
    std::filesystem::remove("SYSTEM.LOG");
    EXPECT_FALSE(window.LoadSystemLog());
    ASSERT_EQ(menu.calls.size(), 1u);
    EXPECT_EQ(menu.calls[0], "box System Log | System Log file not found. 1");
}

TEST_F(SystemLogWndTest, RefusesAFileAbove64MiBLikeAnUnreadableOne) {
    ASSERT_TRUE(MakeLogFile(R"({"log": "system"})", "SYSTEM.LOG"));
    // One byte past 64 * 1048576 = 67108864. The file grows at its end, so the log at its front is
    // still whole.
    std::filesystem::resize_file("SYSTEM.LOG", (64u << 20) + 1);
    EXPECT_FALSE(window.LoadSystemLog());
    ASSERT_EQ(menu.calls.size(), 1u);
    EXPECT_EQ(menu.calls[0], "box System Log | System Log file not found. 1");
}

TEST_F(SystemLogWndTest, ConvertsVersion1EntriesBeforeShowingThem) {
    const std::string name32(32, 'Q');
    // The conversion reports an event it does not know on standard output. Only event 9999 does
    // that here, yet its entry still gets a row.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(load(R"({"log": "system", "version": 1, "entries": [
        {"event": 105, "int": 77, "hours": 8, "up": 2000, "source": 2},
        {"event": 1300},
        {"event": 1041, "name": ")" +
                     name32 + R"("},
        {"event": 9999, "int": 1}]})"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "error in GetLogEntryFromV1\n");
    EXPECT_EQ(text(4, 1), "[105] System error, value 77");
    EXPECT_EQ(text(4, 0), "8-0:0:2 (C)");
    EXPECT_EQ(text(3, 1), "[1300] \"Area\" ROI changed");
    EXPECT_EQ(text(2, 1), "[1041] Inspection ID set to");
    EXPECT_EQ(text(1, 1), "[9999] Information not available");
    EXPECT_EQ(cell(1, 1)->TextColor(), 0xFFFF);
}

// Each entry has the unknown event and so prints one line when converted; 500 lines for 600
// entries show that the oldest 100 are not converted.
TEST_F(SystemLogWndTest, ConvertsOnlyTheNewest500Version1Entries) {
    testing::internal::CaptureStdout();
    ASSERT_TRUE(load(R"({"log": "system", "version": 1, "repeat": 600, "repeat_event": 9999})"));
    const std::string out = testing::internal::GetCapturedStdout();
    std::string expected;
    for (int i = 0; i < 500; ++i)
        expected += "error in GetLogEntryFromV1\n";
    EXPECT_EQ(out, expected);
    EXPECT_EQ(rows(), 501);
}

TEST_F(SystemLogWndTest, TogglingTheTimeColumnChangesWidthsAndPicturesOnly) {
    ASSERT_TRUE(load(R"({"log": "system", "repeat": 3, "repeat_event": 100})"));
    const PegRect body = GetWindowBodyRect();
    const int32_t bodyWidth = body.right - body.left;
    const std::string first = text(1, 1);
    struct State {
        bool shown;
        int32_t time;
        int32_t event;
        const PegBitmap* picture;
    };
    // Both layouts add up to the body width less 7: 110 + (width - 117) with the time column, 0 +
    // (width - 7) without, so the event column takes over exactly the 110 freed.
    const State states[] = {
        {true, 110, bodyWidth - 117, &kTableCollapseButton},
        {false, 0, bodyWidth - 7, &kTableExpandButton},
        {true, 110, bodyWidth - 117, &kTableCollapseButton},
    };
    for (size_t i = 0; i < std::size(states); ++i) {
        if (i > 0)
            window.Message(PegMessage(SignalType(7, kSignalClicked)));
        EXPECT_EQ(window.TimeColumnShown(), states[i].shown) << i;
        EXPECT_EQ(width(0), states[i].time) << i;
        EXPECT_EQ(width(1), states[i].event) << i;
        EXPECT_EQ(window.TimeColumnButton()->ReleasedBitmap().pixels, states[i].picture->pixels);
        EXPECT_EQ(rows(), 8) << i;
        EXPECT_EQ(text(1, 1), first) << i;
    }
}

// No log is loaded here: id 5 goes back on its own, while ids 3 and 6 neither go back nor open a
// box.
TEST_F(SystemLogWndTest, ButtonsGoBackAndIgnoreTheUnusedIds) {
    EXPECT_EQ(window.Message(PegMessage(SignalType(5, kSignalClicked))), 0);
    EXPECT_EQ(gBacks, 1);
    window.Message(PegMessage(SignalType(3, kSignalClicked)));
    window.Message(PegMessage(SignalType(6, kSignalClicked)));
    EXPECT_EQ(gBacks, 1);
    EXPECT_TRUE(menu.calls.empty());
}

} // namespace
