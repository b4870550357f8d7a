/*
 * Checks what the home screen's statistics pages show for figures set by hand. A test stores a
 * running inspection with the tools it wants, copies it into the frame shown, writes results or
 * settings on that copy, then shows a page and compares the names, values and kinds of its row
 * nodes. The order counts: view first, inspection next, figures after that, and the showing last,
 * since the rows are read as that showing left them. One shell serves the whole suite, so view
 * flags, the menu host, the edition and attached windows must be put back for later tests.
 */
#include "gui/home/HomeScreen.h"

#include "datastore/files/ImageFolder.h"
#include "datastore/inspections/InspBuf.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/texts/SidTexts.h"
#include "gui/setup/BarcodeDataCompareScrn.h"
#include "gui/system/QueloStatPage.h"
#include "inspection/AreaTool.h"
#include "inspection/BarcodeTool.h"
#include "inspection/BlemishTool.h"
#include "inspection/IntegerRangeCondition.h"
#include "inspection/LocateTool.h"
#include "inspection/MatchTool.h"
#include "inspection/SortTool.h"
#include "inspection/SortToolCondition.h"
#include "inspection/StringCondition.h"
#include "inspection/TestTool.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/MainFrame.h"
#include "shell/widgets/AdvEditBox.h"
#include "shell/widgets/HelpWnd.h"
#include "support/FakeMenuHost.h"
#include "support/PythonOracle.h"
#include "support/ShellInFolder.h"
#include "support/StoredInspections.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Values for the page's pageKind. These three also serve as the index of the table the page fills,
// which section() relies on.
constexpr int32_t kHistory = 0, kResult = 1, kInputs = 2;
// Page kinds whose number is not their table's index: the two log pages reuse tables 1 and 2,
// while imager and system have the tables below.
constexpr int32_t kLogResult = 3, kLogInputs = 4, kImager = 5, kSystem = 6;
constexpr int32_t kImagerTable = 3, kSystemTable = 4;

// A copy of a row node's texts and kind, so a test can hold what one showing gave while the page
// is shown again.
struct Row {
    std::string name;
    std::string value;
    int32_t kind;
};

// Takes the direct children in display order; the section's own title and any deeper nodes are
// left out. Index 0 is thus the first row under the title.
std::vector<Row> rowsOf(const StatRowNode& section) {
    std::vector<Row> rows;
    for (int32_t i = 0; i < section.ChildCount(); ++i) {
        const StatRowNode& r = *section.GetChildNode(i);
        rows.push_back({narrow(r.name), narrow(r.value), r.kind});
    }
    return rows;
}

std::vector<std::string> valuesOf(const StatRowNode& section) {
    std::vector<std::string> values;
    for (const Row& r : rowsOf(section))
        values.push_back(r.value);
    return values;
}

// The tools' figures are set by hand on the frame shown, as a run leaves
// them.
class StatisticsRowsTest : public ::testing::Test {
protected:
    // googletest makes a new fixture object for each test, so the shell is built once here and
    // kept in a static.
    static void SetUpTestSuite() {
        shell = new ShellInFolder("statrows", HomeScreen::Create);
        ASSERT_TRUE(shell->started);
    }
    static void TearDownTestSuite() { delete shell; }
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, so these two checks must
        // come before the accessors below, which dereference the same pointers unchecked.
        ASSERT_NE(nullptr, GetHomeScreen());
        ASSERT_NE(nullptr, GetMainFrame()->GetActiveInspBuf());
        home().logView = false;
        // Puts back what an earlier test may have left: page kind and run state live in objects
        // that the suite shares.
        page().pageKind = kResult;
        buffer().runState = 0;
    }
    void TearDown() override {
        home().logView = false;
        // Asks for new rows at the next showing, since a test that ended in the log view leaves
        // rows built for that view.
        page().rebuildRequested = true;
        emptyInspectionList(kOtherProductLine);
    }
    static HomeScreen& home() { return *GetHomeScreen(); }
    static QueloStatPage& page() { return *home().ScreensForTest().queloStatPage; }
    // Looked up at each call and not cached, because the active buffer differs between the live
    // view and the log view. A reference taken from buffer() or shown() before enterLogView()
    // belongs to the earlier view.
    static InspBuf& buffer() { return *GetMainFrame()->GetActiveInspBuf(); }
    static Inspection& shown() { return buffer().inspection; }

    // The running inspection of these tools, named "TA", "TB", ...; `more`
    // adds to it before it is copied into the frame shown.
    template <class More = void (*)(Inspection&)>
    Inspection& useInspection(
        const std::vector<int32_t>& types, uint32_t line = kOtherProductLine,
        More more = [](Inspection&) {}) {
        // Starts from an empty list on the given product line, so calling this several times in
        // one test does not pile up tools from earlier cases.
        InspectionList& list = emptyInspectionList(line);
        EXPECT_NE(nullptr, storeInspection(u"Bottle", 1));
        Inspection& running = *list.GetRunning();
        for (size_t i = 0; i < types.size(); ++i) {
            // Index 0 gives "TA", index 4 gives "TE". tool() builds the same name from the same
            // index, so the two must change together.
            const std::u16string name = u"T" + std::u16string(1, char16_t(u'A' + i));
            EXPECT_NE(nullptr, appendTool(running, types[i], name.c_str()));
        }
        // Runs after the tools are appended, so it can find them by name as condition sources, and
        // before the copy, so that what it adds reaches the frame shown.
        more(running);
        EXPECT_EQ(0, list.CopyInspection(shown(), u"Bottle"));
        // Makes the running inspection and its copy agree on the reset count, so that the frame
        // shown does not start out as one from before a reset.
        running.resetCount = shown().resetCount;
        // Returns the copy, not the running inspection: results and settings that a test writes
        // afterwards go to the frame shown.
        return shown();
    }
    // The index is the tool's place in the list given to useInspection, and T must be the class of
    // that tool: the cast is unchecked and the lookup must succeed.
    template <class T> static T& tool(int32_t i) {
        const std::u16string name = u"T" + std::u16string(1, char16_t(u'A' + i));
        return *static_cast<T*>(shown().findToolByName(name.c_str()));
    }
    // The section of the i-th tool (or of the inspection after the tools).
    static StatRowNode& section(int32_t kind, int32_t i) {
        // Each call shows the page again, so the rows reflect whatever the test wrote just before.
        // Set figures first, then call this.
        page().pageKind = kind;
        page().ShowPage();
        // Maps the log pages onto the tables they share with the live pages: kLogResult (3) reads
        // table 1 and kLogInputs (4) table 2. Imager and system pages have no tool sections and
        // are read through Root() instead.
        const int32_t table = kind == kLogResult ? kResult : kind == kLogInputs ? kInputs : kind;
        // The live result table has the file name title as child 0, so tool 0 is child 1 there.
        // The log result page uses the same table without that title, so its first tool is child
        // 0.
        const int32_t first = kind == kResult ? 1 : 0;
        return *page().Root(table).GetChildNode(first + i);
    }
    // Call this before useInspection: the switch changes which buffer shown() returns, and figures
    // set earlier would stay in the other one. The rebuild request is needed because the two views
    // build different rows, for instance plain input rows in the log.
    static void enterLogView(bool on) {
        home().logView = on;
        page().rebuildRequested = true;
    }

    static ShellInFolder* shell;
};

ShellInFolder* StatisticsRowsTest::shell = nullptr;

// Call this from useInspection's `more`, so the Test tool is part of the copy. The checks here are
// EXPECT and not ASSERT because googletest's ASSERT macros work only in functions returning void.
Insp::TestTool& addTestTool(Inspection& inspection) {
    EXPECT_NE(nullptr, appendTool(inspection, Insp::kTestTool, kTheTestToolName));
    return *inspection.getTestTool(kTheTestToolName);
}

// Appends at the end of the chain, so conditions stand in the order of the calls. The source tool
// ties the condition to one tool's section, and T must be the class that `type` creates.
template <class T> T& addCondition(Insp::TestTool& test, int32_t type, Insp::Tool* source) {
    Insp::TestCondition* condition = nullptr;
    EXPECT_EQ(0, test.createConditionAfter(test.lastCondition, type, &condition));
    condition->setSourceTool(source);
    return *static_cast<T*>(condition);
}

// Covers the three forms of a range cell: a fixed text for no result, the bare number for one, and
// "(low, high)" for several.
TEST_F(StatisticsRowsTest, MatchAndAreaResultsWithNoneOneOrSeveral) {
    const struct {
        std::vector<int32_t> qualities;
        const char* count;
        // Qualities 70, 95, 82 must read "(70, 95)": lowest and highest, not first and last.
        const char* percent;
    } matches[] = {{{}, "0", "0"}, {{87}, "1", "87"}, {{70, 95, 82}, "3", "(70, 95)"}};
    // Each case builds the inspection anew, so results from the case before cannot leak into it.
    for (const auto& c : matches) {
        useInspection({Insp::kMatchTool});
        auto& match = tool<Insp::MatchTool>(0);
        match.myResultMatches.reset(8);
        for (int32_t q : c.qualities) {
            VC::FeatureFindMatch m;
            m.quality = q;
            match.myResultMatches.append(m);
        }
        const std::vector<Row> rows = rowsOf(section(kResult, 0));
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].name, "Count");
        EXPECT_EQ(rows[0].value, c.count);
        EXPECT_EQ(rows[1].name, "Percent Match");
        EXPECT_EQ(rows[1].value, c.percent);
        EXPECT_EQ(rows[2].name, "Time (ms)");
    }
    const struct {
        std::vector<int32_t> areas;
        // The range comes from these two indexes into the blob list and not from a search. In the
        // third case indexes 0 and 1 pick areas 50 and 900, giving "(50, 900)"; with no blobs both
        // are -1.
        int32_t smallest, largest;
        const char* count;
        const char* range;
    } blobs[] = {{{}, -1, -1, "0", "(0,0)"},
                 {{1234}, 0, 0, "1", "1234"},
                 {{50, 900, 300}, 0, 1, "3", "(50, 900)"},
                 {{50, 900}, 0, 2, "2", "(0,0)"}}; // an index outside the list
    for (const auto& c : blobs) {
        useInspection({Insp::kAreaTool});
        auto& area = tool<Insp::AreaTool>(0);
        area.myResultBlobs.reset(8);
        for (int32_t a : c.areas) {
            VC::BlobRecord b;
            b.area = a;
            area.myResultBlobs.append(b);
        }
        // Set after the blobs are appended, since a tool run would leave both the list and the
        // indexes into it.
        area.myResultIndexOfSmallestBlob = c.smallest;
        area.myResultIndexOfLargestBlob = c.largest;
        const std::vector<Row> rows = rowsOf(section(kResult, 0));
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[1].name, "Area Range");
        EXPECT_EQ(rows[0].value, c.count);
        EXPECT_EQ(rows[1].value, c.range) << c.areas.size();
    }
}

// A Barcode tool with its count and compare conditions; `read` codes
// decoded of `wanted`.
Insp::BarcodeTool& barcodeReading(Inspection& shownInspection, int32_t wanted,
                                  const std::vector<std::string>& read) {
    auto& barcode = *static_cast<Insp::BarcodeTool*>(shownInspection.findToolByName(u"TA"));
    barcode.myParamNumBarcodesToLookFor = wanted;
    // Clears first, so a second call on the same tool replaces its codes: {"ABC"} followed by
    // {"ABC", "DEF"} leaves two codes, not three.
    barcode.clearResults();
    for (const std::string& code : read)
        EXPECT_EQ(0, barcode.addBarcode(Insp::kBarcodeCode128, code.data(), int32_t(code.size()),
                                        Insp::CodeRegion(), false));
    return barcode;
}

// Has the signature useInspection expects of `more`. The string condition gets a target with a
// control byte, so its length of 3 is passed explicitly.
void addBarcodeConditions(Inspection& running) {
    Insp::TestTool& test = addTestTool(running);
    Insp::Tool* barcode = running.findToolByName(u"TA");
    addCondition<Insp::IntegerRangeCondition>(test, Insp::kIntegerRangeCondition, barcode);
    auto& text = addCondition<Insp::StringCondition>(test, Insp::kStringCondition, barcode);
    const uint8_t target[] = {'A', 'B', 1};
    text.setTargetData(nullptr, target, 3);
}

// Follows one Barcode tool through changing status, wanted count and outcome without building the
// inspection again, so each showing must update the rows from the tool's present state.
TEST_F(StatisticsRowsTest, CodeRowsFollowTheCodesLookedForAndRead) {
    useInspection({Insp::kBarcodeTool}, kOtherProductLine, addBarcodeConditions);
    Insp::BarcodeTool& barcode = barcodeReading(shown(), 3, {"ABC"});
    // Three codes are wanted and one is read, so rows 2 and 3 have no code. With status 0 they are
    // dimmed "NO READ" rows; after a timeout they read "Timeout" and are action rows like a read
    // code.
    const struct {
        int32_t status;
        std::vector<Row> rows;
    } cases[] = {
        {0,
         {{"Count", "1", StatRowValue},
          {"Barcode #1", "ABC", StatRowAction},
          {"Barcode #2", "NO READ", StatRowValueDimmed},
          {"Barcode #3", "NO READ", StatRowValueDimmed},
          {"Time (ms)", "N/A", StatRowValue}}},
        {Insp::kToolTimedOut,
         {{"Count", "1", StatRowValue},
          {"Barcode #1", "ABC", StatRowAction},
          {"Barcode #2", "Timeout", StatRowAction},
          {"Barcode #3", "Timeout", StatRowAction},
          {"Time (ms)", "N/A", StatRowValue}}},
    };
    for (const auto& c : cases) {
        // Status is the sole difference between the two cases; the code list stays as it was.
        barcode.myResultStatus = c.status;
        const std::vector<Row> rows = rowsOf(section(kResult, 0));
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].name, c.rows[i].name) << i;
            EXPECT_EQ(rows[i].value, c.rows[i].value) << i;
            EXPECT_EQ(rows[i].kind, c.rows[i].kind) << i;
        }
    }
    StatRowNode& codes = section(kResult, 0);
    // Row 0 is the count, so a code's row index equals its number. The id carries that number,
    // which the help title and the viewer checks further down depend on.
    for (int32_t i = 1; i <= 3; ++i)
        EXPECT_EQ(codes.GetChildNode(i)->id, i);

    // Raising the wanted number from 3 to 5 must add rows at the next showing without a rebuild
    // request: 1 count + 5 codes + 1 time = 7.
    barcode.myParamNumBarcodesToLookFor = 5;
    EXPECT_EQ(section(kResult, 0).ChildCount(), 7) << "Count, five codes, Time";
    EXPECT_EQ(narrow(section(kResult, 0).GetChildNode(5)->name), "Barcode #5");

    // Code 1 of a frame whose data compare failed.
    barcodeReading(shown(), 5, {"ABC", "DEF"});
    shown().InspectionOutcome = kInspFail;
    Insp::TestTool& test = *shown().getTestTool(kTheTestToolName);
    // Fails every condition but gives the differing-strings reason to the string condition alone,
    // so the frame's result code comes out as unequal data.
    for (Insp::TestCondition* c = test.firstCondition; c != nullptr; c = c->next) {
        c->myResultOutcome = Insp::kOutcomeFail;
        c->myResultOutcomeReason = c->getConditionType() == Insp::kStringCondition
                                       ? Insp::kReasonStringsDiffer
                                       : Insp::kReasonNone;
    }
    // A precondition for the rows below: "MISMATCH" is expected for this result code, so a wrong
    // setup stops here and does not look like a wrong row.
    ASSERT_EQ(GetInspBufResultCode(buffer()), kResultDataNotEqual);
    const std::vector<std::string> values = valuesOf(section(kResult, 0));
    // The first code's text gives way to the mismatch word, while the second code and the codes
    // not read keep their usual texts.
    EXPECT_EQ(values[1], "MISMATCH");
    EXPECT_EQ(values[2], "DEF");
    EXPECT_EQ(values[3], "NO READ");
}

// Two Barcode tools, each with its count and compare conditions: every
// section shows its own tool's codes, on every showing, and its rows act on
// that tool, also where both sections bear the barcode line's one name.
TEST_F(StatisticsRowsTest, TwoBarcodeToolsEachKeepTheirOwnRows) {
    // Notes which tool is selected at the moment a menu node runs. The node's id is ignored,
    // because what matters here is that the row selected its own tool beforehand.
    struct RecordingHost : FakeMenuHost {
        void RunMenuNode(int32_t) override { selected.push_back(narrow(GetSelectedToolRef().name)); }
        std::vector<std::string> selected;
    };
    // On the barcode line both sections are titled "Marq", so a section cannot be matched to its
    // tool by the title.
    const struct {
        uint32_t line;
        const char* first;
        const char* second;
    } lines[] = {{kOtherProductLine, "TA", "TB"}, {kBarcodeProductLine, "Marq", "Marq"}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.first);
        useInspection({Insp::kBarcodeTool, Insp::kBarcodeTool}, l.line, [](Inspection& running) {
            Insp::TestTool& test = addTestTool(running);
            // Both tools' conditions sit in one Test tool, one pair after the other, so the source
            // tool is what tells the pairs apart.
            for (const char16_t* name : {u"TA", u"TB"}) {
                Insp::Tool* barcode = running.findToolByName(name);
                addCondition<Insp::IntegerRangeCondition>(test, Insp::kIntegerRangeCondition,
                                                          barcode);
                addCondition<Insp::StringCondition>(test, Insp::kStringCondition, barcode);
            }
        });
        // The wanted and read counts differ between the tools, so swapped rows would show. TB
        // wants 3 and reads 1: count "1", its code, two "NO READ" and the time "N/A".
        const struct {
            const char16_t* tool;
            int32_t wanted;
            std::vector<std::string> read;
            std::vector<std::string> values;
        } tools[] = {{u"TA", 2, {"AAA", "BBB"}, {"2", "AAA", "BBB", "N/A"}},
                     {u"TB", 3, {"CCC"}, {"1", "CCC", "NO READ", "NO READ", "N/A"}}};
        for (const auto& t : tools) {
            auto& barcode = *static_cast<Insp::BarcodeTool*>(shown().findToolByName(t.tool));
            barcode.myParamNumBarcodesToLookFor = t.wanted;
            barcode.clearResults();
            for (const std::string& code : t.read)
                EXPECT_EQ(0, barcode.addBarcode(Insp::kBarcodeCode128, code.data(),
                                                int32_t(code.size()), Insp::CodeRegion(), false));
        }
        // Shows the sections in turn three times, so rows that move to the other section on a
        // later update are caught as well as rows built wrongly at first.
        for (int32_t showing = 0; showing < 3; ++showing)
            for (int32_t s = 0; s < 2; ++s) {
                StatRowNode& codes = section(kResult, s);
                EXPECT_EQ(narrow(codes.name), s == 0 ? l.first : l.second);
                EXPECT_EQ(valuesOf(codes), tools[s].values) << "showing " << showing;
                // The parent link is checked too, as a row can show the right text while still
                // pointing to the other section.
                for (int32_t i = 0; i < codes.ChildCount(); ++i)
                    EXPECT_EQ(codes.GetChildNode(i)->Parent(), &codes) << s << " row " << i;
            }

        // The second tool's first code opens the viewer on that code.
        home().SetLayoutState(3, 0);
        // Child 1 is the first code's row, below the count. The viewer must offer TB's three
        // wanted codes and select "TB", even where the title says "Marq".
        StatRowNode& second = section(kResult, 1);
        QueloStatPage::OnBarcodeRowAction(second.GetChildNode(1));
        BarcodeDataCompareScrn& viewer = *home().ScreensForTest().barcodeDataCompareScrn;
        EXPECT_EQ(narrow(viewer.DataBox()->DataGet()), "CCC");
        EXPECT_EQ(viewer.OfferedCount(), 3);
        EXPECT_EQ(narrow(GetSelectedToolRef().name), "TB");
        // Takes the viewer off and clears the flag and layout, so the next product line starts
        // from the same screen.
        GetMainFrame()->Remove(&viewer);
        home().SetOpenedFromStatistics(false);
        home().SetLayoutState(1, 0);

        // Each section's input rows open the editors on its own tool.
        MenuHost& before = GetMenuHost();
        for (int32_t s = 0; s < 2; ++s) {
            // The recording host lives for one pass of the loop, so the earlier host has to be set
            // again before it goes out of scope.
            RecordingHost recording;
            StatRowNode& row = *section(kInputs, s).GetChildNode(0);
            ASSERT_NE(row.action, nullptr);
            SetMenuHost(&recording);
            row.action(&row);
            SetMenuHost(&before);
            // Comparing with a list of one name also checks that the action runs exactly one menu
            // node.
            EXPECT_EQ(recording.selected, std::vector<std::string>{s == 0 ? "TA" : "TB"}) << s;
        }
    }
}

TEST_F(StatisticsRowsTest, CodeTextsAreEscapedAndCutToTheLabelBudget) {
    useInspection({Insp::kBarcodeTool}, kOtherProductLine, addBarcodeConditions);
    // The explicit length keeps the code independent of C string rules. Its middle byte is not
    // printable and must appear as the four characters \x01, making "A\x01Z".
    Insp::BarcodeTool& barcode = barcodeReading(shown(), 2, {std::string("A\x01Z", 3)});
    // A Unicode tool's code held as bytes shows its bytes.
    barcode.myParamUnicodeEnable = true;
    // Sixty characters are well past the row's field, so the text has to be cut and end in three
    // dots within 31 characters.
    const std::string longCode(60, 'x');
    EXPECT_EQ(0, barcode.addBarcode(Insp::kBarcodeCode128, longCode.data(), 60, Insp::CodeRegion(),
                                    false));
    const std::vector<std::string> values = valuesOf(section(kResult, 0));
    EXPECT_EQ(values[1], "A\\x01Z");
    ASSERT_LE(values[2].size(), 31u) << "the row's field";
    EXPECT_EQ(values[2].substr(values[2].size() - 3), "...");

    // The budget of 100 / (w - 1) + 3 characters: a width below 2 counts as 2.
    const struct {
        // The division is of whole numbers: width 7 gives 100 / 6 = 16, plus 3 is 19; width 6
        // gives 100 / 5 + 3 = 23. Widths -3 to 1 are raised to 2 and give 100 / 1 + 3 = 103.
        int32_t width;
        int32_t limit;
    } limits[] = {{-3, 103}, {0, 103}, {1, 103}, {2, 103}, {6, 23}, {7, 19}};
    for (const auto& c : limits)
        EXPECT_EQ(CodeTextLimit(c.width), c.limit) << c.width;
}

// Calls the row action directly for a code not read and for one that was, and checks which window
// takes the page's place.
TEST_F(StatisticsRowsTest, CodeRowsOpenTheViewerOrTheNoReadHelp) {
    useInspection({Insp::kBarcodeTool}, kOtherProductLine, addBarcodeConditions);
    barcodeReading(shown(), 3, {"HELLO"});
    shown().InspFrameNumber = 42;
    home().SetLayoutState(3, 0);
    StatRowNode& codes = section(kResult, 0);
    // The page must be on the main frame beforehand, or the later check that the action took it
    // off would prove nothing.
    ASSERT_EQ(page().Parent(), GetMainFrame());

    // One of three wanted codes was read, so row 3 stands for a missing code; its number goes into
    // the help window's title.
    QueloStatPage::OnBarcodeRowAction(codes.GetChildNode(3));
    HelpWnd& help = *home().ScreensForTest().helpWindow;
    EXPECT_EQ(help.Parent(), GetMainFrame());
    EXPECT_EQ(narrow(help.TitleBox()->DataGet()), "Barcode #3 - NO READ");
    EXPECT_EQ(help.BodySid(), 59);
    EXPECT_EQ(page().Parent(), nullptr) << "the page is taken off";
    EXPECT_TRUE(home().OpenedFromStatistics());
    GetMainFrame()->Remove(&help);

    // Cleared between the two actions, so the check after the viewer opens shows that this second
    // action set the flag by itself.
    home().SetOpenedFromStatistics(false);
    QueloStatPage::OnBarcodeRowAction(codes.GetChildNode(1));
    BarcodeDataCompareScrn& viewer = *home().ScreensForTest().barcodeDataCompareScrn;
    EXPECT_EQ(viewer.Parent(), GetMainFrame());
    EXPECT_EQ(narrow(viewer.Title()->DataGet()), "Frame #42");
    // The viewer offers the wanted number, 3, although a single code was read.
    EXPECT_EQ(viewer.OfferedCount(), 3);
    EXPECT_TRUE(home().OpenedFromStatistics());
    GetMainFrame()->Remove(&viewer);
    home().SetLayoutState(1, 0);
}

// The live view hides times as "N/A" and the log view formats them. The expected texts come from
// Python, so the rounding is checked against a second formatter.
TEST_F(StatisticsRowsTest, TimesReadNAliveAndTheLoggedTimeInTheLogView) {
    // The values cover zero, a negative time, a tie at the second decimal (12.25) and a round up
    // into the next whole number (3.96 to "4.0"). For -1 the Area tool shows "--" but the others
    // "-1.0".
    const float times[] = {0.0f, 12.25f, 0.05f, 3.96f, -1.0f, 1234.5f};
    std::string arguments;
    // to_string gives six decimals, enough for these values to become the same 32-bit float again
    // when the script packs them.
    for (float t : times)
        arguments += " " + std::to_string(double(t));
    // Area's time of 0 or less is "--"; the others' only of exactly 0.
    const std::string expected = RunPython("times", R"(import sys, struct
for a in sys.argv[1:]:
    t = struct.unpack('<f', struct.pack('<f', float(a)))[0]
    area = '--' if t <= 0 else '%0.1f' % t
    other = '--' if t == 0 else '%0.1f' % t
    print(area, other)
)",
                                           arguments);
    // The log view shows a buffer of its own.
    auto useTimes = [this](float t) {
        useInspection({Insp::kAreaTool, Insp::kMatchTool});
        tool<Insp::AreaTool>(0).myResultExecutionTimeMS = t;
        tool<Insp::MatchTool>(1).myResultExecutionTimeMS = t;
        shown().TotalInspTime = t;
    };
    std::string got;
    for (float t : times) {
        enterLogView(false);
        useTimes(t);
        // Sections 0 and 1 are the tools and 2 is the inspection. Their row counts differ, so the
        // time is found as the last row.
        for (int32_t i : {0, 1, 2}) {
            const StatRowNode& s = section(kResult, i);
            const StatRowNode& time = *s.GetChildNode(s.ChildCount() - 1);
            EXPECT_EQ(narrow(time.value), "N/A") << i;
            EXPECT_EQ(time.kind, StatRowValue) << "no arrow once written";
        }
        enterLogView(true);
        useTimes(t);
        const StatRowNode& area = section(kLogResult, 0);
        const StatRowNode& match = section(kLogResult, 1);
        // Joins both times as the script prints them, with a space between and a newline after, so
        // the whole run is compared as one string.
        got +=
            narrow(area.GetChildNode(2)->value) + " " + narrow(match.GetChildNode(2)->value) + "\n";
        // The inspection's log section has its time in row 1, not row 2, and shows "--" for zero
        // but not for a negative time.
        EXPECT_EQ(narrow(section(kLogResult, 2).GetChildNode(1)->value),
                  narrow(match.GetChildNode(2)->value))
            << "the inspection's time as the Match tool's";
    }
    EXPECT_EQ(got, expected);
}

TEST_F(StatisticsRowsTest, AfterAResetTheFrameShownHasNoFiguresButSortAndBarcodeCountRanges) {
    Inspection& inspection =
        useInspection({Insp::kAreaTool, Insp::kMatchTool, Insp::kSortTool, Insp::kBarcodeTool});
    // 4 passed and 3 failed give the total of "7" in the last section, while firstCount there
    // holds the 4 passed.
    inspection.passCount = 4;
    inspection.failCount = 3;
    auto& area = tool<Insp::AreaTool>(0);
    // Two updates set the ends of the range, "(2, 9)". A tracker updated once shows its value at
    // both ends, such as "(100, 100)".
    area.statistics.count.update(2);
    area.statistics.count.update(9);
    area.statistics.measure.update(100);
    auto& match = tool<Insp::MatchTool>(1);
    match.statistics.count.update(1);
    match.statistics.measure.update(88);
    auto& sort = tool<Insp::SortTool>(2);
    sort.statistics.overall.count.update(0);
    sort.statistics.overall.count.update(5);
    sort.statistics.overall.measure.update(61);
    tool<Insp::BarcodeTool>(3).countTracker.update(1);
    tool<Insp::BarcodeTool>(3).countTracker.update(2);
    // The case without reset must come first: the figures are set once above, and the second case
    // depends on what the reset leaves. Sort's and Barcode's count ranges stay, while the other
    // ranges go to "(N/A, N/A)" and the frame total to 0.
    const struct {
        bool reset;
        std::vector<std::vector<std::string>> sections;
    } cases[] = {
        {false,
         {{"(2, 9)", "(100, 100)", "N/A"},
          {"(1, 1)", "(88, 88)", "N/A"},
          {"(0, 5)", "(61, 61)", "N/A"},
          {"(1, 2)", "(N/A, N/A)"},
          {"7", "0", "(N/A, N/A)"}}},
        {true,
         {{"(N/A, N/A)", "(N/A, N/A)", "N/A"},
          {"(N/A, N/A)", "(N/A, N/A)", "N/A"},
          {"(0, 5)", "(N/A, N/A)", "N/A"},
          {"(1, 2)", "(N/A, N/A)"},
          {"0", "0", "(N/A, N/A)"}}},
    };
    for (const auto& c : cases) {
        // Refresh() is the step that resets; nothing else changes between the two cases.
        if (c.reset)
            page().Refresh();
        for (size_t i = 0; i < c.sections.size(); ++i)
            EXPECT_EQ(valuesOf(section(kHistory, int32_t(i))), c.sections[i]) << c.reset << i;
        EXPECT_EQ(section(kHistory, 4).firstCount, c.reset ? 0 : 4);
    }
    const std::vector<Row> sortRows = rowsOf(section(kHistory, 2));
    EXPECT_EQ(sortRows[0].name, "Count Range");
    EXPECT_EQ(sortRows[0].kind, StatRowAction);
    EXPECT_EQ(section(kHistory, 2).GetChildNode(1)->id, 4) << "details view 4";
    EXPECT_EQ(rowsOf(section(kHistory, 4))[0].name, "Total Frames");
}

// The pattern row gives a name when exactly one slot matched, "NONE" for no match and "MULTIPLE"
// for two or more.
TEST_F(StatisticsRowsTest, SortPatternNamesTheOnlyPatternThatMatched) {
    const struct {
        std::vector<int32_t> matched;
        const char* pattern;
    } cases[] = {{{}, "NONE"}, {{5}, "Cap5"}, {{2, 5}, "MULTIPLE"}, {{9}, "Cap9"}};
    for (const auto& c : cases) {
        useInspection({Insp::kSortTool});
        auto& sort = tool<Insp::SortTool>(0);
        // All three patterns are stored in every case, so a pattern that is taught but did not
        // match must not be named.
        for (int32_t slot : {2, 5, 9}) {
            Insp::SortPattern pattern(sort.heap);
            // The name ends in the slot's digit, which works for slots 0 to 9: slot 5 becomes
            // "Cap5".
            const std::u16string name = u"Cap" + std::u16string(1, char16_t(u'0' + slot));
            pattern.setName(name.c_str());
            ASSERT_EQ(0, sort.setPattern(slot, pattern));
        }
        for (int32_t slot : c.matched) {
            // The result set is placed on the tool's own heap, like the pattern above. The match
            // count and quality bounds beside it are filled by hand, since no run derives them
            // from the list.
            sort.resultSets[slot] = new (sort.heap) Insp::SortResultSet(sort.heap);
            VC::FeatureFindMatch m;
            m.quality = 70 + slot;
            sort.resultSets[slot]->matches.append(m);
            sort.slotMatchCount[slot] = 1;
            sort.slotMinQuality[slot] = sort.slotMaxQuality[slot] = 70 + slot;
        }
        const std::vector<Row> rows = rowsOf(section(kResult, 0));
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[2].name, "Pattern:");
        EXPECT_EQ(rows[2].value, c.pattern) << c.matched.size();
        // Each matched slot holds one match, so the count row equals the number of slots: {2, 5}
        // gives "2" beside "MULTIPLE".
        EXPECT_EQ(rows[0].value, std::to_string(c.matched.size()));
    }
}

TEST_F(StatisticsRowsTest, InputRowsRunTheirEditorsMenuNodes) {
    // Records the node ids in the order the rows run them, so both the ids and the order of the
    // rows are checked.
    struct RecordingHost : FakeMenuHost {
        void RunMenuNode(int32_t id) override { ids.push_back(id); }
        std::vector<int32_t> ids;
    };
    // Kept as a function because the same inspection is needed twice, once in the live buffer and
    // once in the log's.
    auto use = [this] {
        useInspection({Insp::kAreaTool, Insp::kBlemishTool, Insp::kMatchTool, Insp::kSortTool,
                       Insp::kBarcodeTool},
                      kOtherProductLine, [](Inspection& running) {
                          Insp::TestTool& test = addTestTool(running);
                          // Barcode is the fifth tool in the list, hence "TE". It needs its
                          // conditions in place for its input rows to be filled.
                          Insp::Tool* barcode = running.findToolByName(u"TE");
                          addCondition<Insp::StringCondition>(test, Insp::kStringCondition,
                                                              barcode);
                          addCondition<Insp::IntegerRangeCondition>(
                              test, Insp::kIntegerRangeCondition, barcode);
                      });
    };
    use();
    // One list per section in row order; the sixth belongs to the inspection, which follows the
    // five tools.
    const std::vector<std::vector<int32_t>> nodes = {{10, 11, 25},         {18, 19, 20},
                                                     {12, 13, 25, 117},    {22, 23, 24, 117},
                                                     {132, 134, 135, 131}, {14, 15, 16, 17}};
    MenuHost& before = GetMenuHost();
    RecordingHost recording;
    for (size_t s = 0; s < nodes.size(); ++s) {
        StatRowNode& inputs = section(kInputs, int32_t(s));
        EXPECT_EQ(inputs.kind, StatRowStatusTitle);
        std::vector<int32_t> run;
        for (int32_t i = 0; i < inputs.ChildCount(); ++i) {
            StatRowNode& row = *inputs.GetChildNode(i);
            // Plain rows have nothing to run, so they are passed over; a row that lost its action
            // shows up as an id absent from the recorded list.
            if (row.kind != StatRowAction || row.action == nullptr)
                continue;
            SetMenuHost(&recording);
            row.action(&row);
            SetMenuHost(&before);
        }
        // Without a Locate tool the inspection's last three rows are plain.
        const std::vector<int32_t> expected = s == 5 ? std::vector<int32_t>{14} : nodes[s];
        EXPECT_EQ(recording.ids, expected) << s;
        // One host serves all sections, so its record is emptied before the next.
        recording.ids.clear();
    }
    // Logged settings cannot be edited: with the same tools, each input row must now be a plain
    // value.
    enterLogView(true);
    use();
    for (int32_t s = 0; s < 6; ++s)
        for (const Row& r : rowsOf(section(kLogInputs, s)))
            EXPECT_EQ(r.kind, StatRowValue) << s << " " << r.name;
}

// Settings the input rows show, as a user set them.
void setAreaInputs(Insp::AreaTool& area) {
    area.myParamMinIntensity = 40;
    area.myParamMaxIntensity = 200;
    area.myParamMinBlobArea = 10;
    area.myParamMaxBlobArea = 5000;
}
void setMatchInputs(Insp::MatchTool& match) {
    match.myParamMatchQualityThreshold = 75;
    match.myParamRotationRangeDegrees = 12.5f;
}

TEST_F(StatisticsRowsTest, InputRowsShowTheSettings) {
    useInspection(
        {Insp::kAreaTool, Insp::kMatchTool, Insp::kSortTool, Insp::kBarcodeTool}, kOtherProductLine,
        [](Inspection& running) {
            Insp::TestTool& test = addTestTool(running);
            // A range condition on the Area tool supplies its pass count row, so bounds 2 and 30
            // read "(2, 30)".
            auto& count = addCondition<Insp::IntegerRangeCondition>(
                test, Insp::kIntegerRangeCondition, running.findToolByName(u"TA"));
            count.setMinValue(2);
            count.setMaxValue(30);
            addCondition<Insp::SortToolCondition>(test, Insp::kSortToolCondition,
                                                  running.findToolByName(u"TC"))
                .myParamMode = Insp::kSortXor;
            // Barcode gets two string conditions, and its rows must show the later one: the
            // disabled state and the "LOT" data are set on that one alone.
            Insp::Tool* barcode = running.findToolByName(u"TD");
            addCondition<Insp::StringCondition>(test, Insp::kStringCondition, barcode);
            addCondition<Insp::IntegerRangeCondition>(test, Insp::kIntegerRangeCondition, barcode);
            auto& text = addCondition<Insp::StringCondition>(test, Insp::kStringCondition, barcode);
            // The tab is not printable and appears as \x09, so the text reads "LOT\x097", where
            // the last 7 is the code's own character.
            const uint8_t target[] = {'L', 'O', 'T', '\t', '7'};
            text.setTargetData(nullptr, target, 5);
            text.setEnabled(false);
        });
    // Settings go on the copy shown, after useInspection; the conditions had to be added before
    // the copy.
    setAreaInputs(tool<Insp::AreaTool>(0));
    auto& match = tool<Insp::MatchTool>(1);
    setMatchInputs(match);
    match.myParamTimeout = 2500.4f;
    auto& barcode = tool<Insp::BarcodeTool>(3);
    barcode.myParamNumBarcodesToLookFor = 2;
    barcode.myParamBarcodeSelectList = Insp::kBarcodeCode128;

    EXPECT_EQ(valuesOf(section(kInputs, 0)),
              (std::vector<std::string>{"(40, 200)", "(10, 5000)", "(2, 30)"}));
    // Match has no condition: the rows after Pass Count Range stay as built.
    testing::internal::CaptureStdout();
    const std::vector<Row> matchRows = rowsOf(section(kInputs, 1));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("getCondition() return NULL"),
              std::string::npos);
    EXPECT_EQ(matchRows[0].value, "75");
    EXPECT_EQ(matchRows[1].value, "12.5");
    EXPECT_EQ(matchRows[2].value, "(N/A, N/A)");
    EXPECT_EQ(matchRows[3].name, "Timeout");
    const std::vector<Row> sortRows = rowsOf(section(kInputs, 2));
    EXPECT_EQ(sortRows[2].value, "Single Saved Pattern");
    EXPECT_EQ(sortRows[3].name, "Timeout (ms)");
    const std::vector<Row> codeRows = rowsOf(section(kInputs, 3));
    // The kind of 0 just fills the struct: the loop below compares names and values.
    const std::vector<Row> expected = {{"Barcode Count", "2", 0},
                                       {"Compare", "Disabled", 0},
                                       {"Compare Data", "LOT\\x097", 0},
                                       {"Barcode Type", "Code128", 0}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(codeRows[i].name, expected[i].name) << i;
        EXPECT_EQ(codeRows[i].value, expected[i].value) << i;
    }
    // The select list is a set of bits: one bit shows that type's name, two or more set together
    // show "Multiple".
    barcode.myParamBarcodeSelectList = Insp::kBarcodeCode128 | Insp::kBarcodeDataMatrix;
    EXPECT_EQ(valuesOf(section(kInputs, 3))[3], "Multiple");
}

// Without a Test tool the Area, Blemish and Match steps print their line and
// leave the rows from Pass Count Range on as built; the Barcode step prints
// its own and leaves its whole section so.
TEST_F(StatisticsRowsTest, InputRowsWithoutATestToolPrintTheirLineAndKeepWhatWasBuilt) {
    useInspection({Insp::kAreaTool, Insp::kBlemishTool, Insp::kMatchTool, Insp::kBarcodeTool});
    // Makes sure the setup really has no Test tool, which is the condition for all that follows.
    ASSERT_EQ(shown().getTestTool(kTheTestToolName), nullptr);
    setAreaInputs(tool<Insp::AreaTool>(0));
    auto& blemish = tool<Insp::BlemishTool>(1);
    blemish.myParamEdgeSensitivity = 33;
    blemish.myParamMinEdgeLength = 4;
    blemish.myParamMaxEdgeLength = 90;
    setMatchInputs(tool<Insp::MatchTool>(2));
    tool<Insp::BarcodeTool>(3).myParamNumBarcodesToLookFor = 2;

    // One showing of the inputs page updates every section, so a single section() call yields the
    // lines of all four tools, in tool order. The returned node is not needed here.
    testing::internal::CaptureStdout();
    section(kInputs, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "getTestTool() return NULL\ngetTestTool() return NULL\n"
              "getTestTool() return NULL\nUpdateBarcodeToolInputTableRows() return NULL\n");
    struct Case {
        const char* what;
        int32_t section;
        std::vector<std::pair<std::string, std::string>> rows;
    };
    // The first two rows of Area, Blemish and Match come from the tool itself and are filled.
    // Barcode's count stays "N/A" although 2 codes are wanted, as its whole step ends early.
    const Case cases[] = {
        {"Area", 0, {{"Intensity Range", "(40, 200)"}, {"Area Range", "(10, 5000)"},
                     {"Pass Count Range", "(N/A, N/A)"}}},
        {"Blemish", 1, {{"Sensitivity", "33"}, {"Edge Length Range", "(4, 90)"},
                        {"Pass Count Range", "(N/A, N/A)"}}},
        {"Match", 2, {{"Percent Match", "75"}, {"Rotation Range", "12.5"},
                      {"Pass Count Range", "(N/A, N/A)"}, {"Timeout", "N/A"}}},
        {"Barcode", 3, {{"Count", "N/A"}, {"Data Compare", "N/A"}, {"Compare Data", "N/A"},
                        {"Barcode Type", ""}}},
    };
    for (const Case& c : cases) {
        const std::vector<Row> rows = rowsOf(section(kInputs, c.section));
        ASSERT_EQ(rows.size(), c.rows.size()) << c.what;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].name, c.rows[i].first) << c.what << " " << i;
            EXPECT_EQ(rows[i].value, c.rows[i].second) << c.what << " " << i;
        }
    }
}

// The four values are whether locating is on, how many Locate tools there are, the first tool's
// sensitivity, and whether relocation is on.
TEST_F(StatisticsRowsTest, TheInspectionsInputsFollowItsLocateTools) {
    const struct {
        bool first, second;
        // Relocation type 0 on the first tool alone reads "Disable" and type 3 "Enable". With just
        // the second tool the sensitivity is "0" and the last row still "Enable".
        int32_t relocation;
        std::vector<std::string> values;
    } cases[] = {
        {false, false, 0, {"Disable", "N/A", "N/A", "N/A"}},
        {true, false, 0, {"Enable", "1", "33", "Disable"}},
        {true, true, 2, {"Enable", "2", "33", "Enable"}},
        {true, false, 3, {"Enable", "1", "33", "Enable"}},
        {false, true, 0, {"Enable", "1", "0", "Enable"}},
    };
    for (const auto& c : cases) {
        std::vector<int32_t> types = {Insp::kAreaTool};
        useInspection(types, kOtherProductLine, [&](Inspection& running) {
            if (c.first)
                appendTool(running, Insp::kLocateTool, u"The Locate1 Tool");
            if (c.second)
                appendTool(running, Insp::kLocateTool, u"The Locate2 Tool");
        });
        // Settings are written to the first Locate tool where it exists; the second keeps what it
        // was created with.
        if (c.first) {
            auto& locate =
                *static_cast<Insp::LocateTool*>(shown().findToolByName(u"The Locate1 Tool"));
            locate.myParamEdgeSensitivity = 33;
            locate.myParamRelocationType = c.relocation;
        }
        // Locate tools get no section here, so with one Area tool the inspection's section is at
        // index 1 however many of them were added.
        EXPECT_EQ(valuesOf(section(kInputs, 1)), c.values) << c.first << c.second;
    }
}

TEST_F(StatisticsRowsTest, ImagerAndSystemInputsOfTheLoggedFrame) {
    // Comes first, so the inspection and the device settings below are both written to the log's
    // buffer.
    enterLogView(true);
    useInspection({Insp::kAreaTool});
    shown().Exposure = 350;
    shown().Gain = 4;
    shown().Resolution = kHalfResolution;
    DeviceSettings& s = buffer().settings;
    s.InputPolarity = 1;
    s.ActivePullup = 0;
    s.FailHoldTime = 3;
    s.DisplayTimeout = 120;
    s.OptimizeDisplayResponse = 1;
    // The cases mix known modes with ones that have no text of their own: trigger 3 and strobe
    // modes 7 and -1 read "None". The internal trigger's text also includes the period, "Internal
    // (200 ms)".
    const struct {
        int32_t trigger, internalStrobe, externalStrobe;
        const char* triggerText;
        const char* internalText;
        const char* externalText;
    } imager[] = {{1, 0, 2, "Internal (200 ms)", "Always OFF", "Exposure Based"},
                  {48, 1, 7, "Continuous", "Always ON", "None"},
                  {512, -1, 0, "Industrial Ethernet Only", "None", "Always OFF"},
                  {3, 0, 0, "None", "Always OFF", "Always OFF"}};
    for (const auto& c : imager) {
        s.TriggerMode = c.trigger;
        s.InternalTriggerPeriod = 200;
        s.InternalStrobeMode = c.internalStrobe;
        s.ExternalStrobeMode = c.externalStrobe;
        // These tables are not split by tool, so the page is shown directly and the rows are read
        // from the table's root.
        page().pageKind = kImager;
        page().ShowPage();
        const std::vector<Row> rows = rowsOf(page().Root(kImagerTable));
        ASSERT_EQ(rows.size(), 6u);
        EXPECT_EQ(rows[0].value, "350");
        EXPECT_EQ(rows[1].value, "4");
        EXPECT_EQ(rows[2].name, "Trigger");
        EXPECT_EQ(rows[2].value, c.triggerText);
        EXPECT_EQ(rows[3].value, c.internalText);
        EXPECT_EQ(rows[4].value, c.externalText);
        EXPECT_EQ(rows[5].value, "Coarse");
    }
    // Function and mode are joined as "PASS, Latched", where mode 0 is latched and 1 pulsed.
    // Function 16 on all three outputs shows that the pattern number follows the output: #1, #2,
    // #3. A function without a text, 3, reads "None".
    const struct {
        int32_t function[3];
        int32_t mode[3];
        const char* texts[3];
    } outputs[] = {
        {{1, 2, 4}, {0, 1, 0}, {"PASS, Latched", "FAIL, Pulsed", "READ, Latched"}},
        {{16, 16, 16},
         {0, 0, 0},
         {"Pattern #1, Latched", "Pattern #2, Latched", "Pattern #3, Latched"}},
        {{512, 1024, 3},
         {1, 0, 0},
         {"Sensor #1 (Pass), Pulsed", "Sensor #2 (Fail), Latched", "None, Latched"}},
    };
    for (const auto& c : outputs) {
        s.Output1Function = c.function[0];
        s.Output2Function = c.function[1];
        s.Output3Function = c.function[2];
        s.Output1Mode = c.mode[0];
        s.Output2Mode = c.mode[1];
        s.Output3Mode = c.mode[2];
        page().pageKind = kSystem;
        page().ShowPage();
        // The system table is one level deeper: the root holds two titles, and the rows hang below
        // them.
        StatRowNode& root = page().Root(kSystemTable);
        ASSERT_EQ(root.ChildCount(), 2);
        const std::vector<std::string> io = valuesOf(*root.GetChildNode(0));
        EXPECT_EQ(io[0], "High-To-Low");
        // ActivePullup is 0 here and yet the row reads "Enabled": the setting's sense is the
        // reverse of its text.
        EXPECT_EQ(io[1], "Enabled");
        // The polarity and pullup rows come first, so output n is at row 2 + n.
        for (int32_t n = 0; n < 3; ++n)
            EXPECT_EQ(io[size_t(2 + n)], c.texts[n]) << n;
        EXPECT_EQ(valuesOf(*root.GetChildNode(1)),
                  (std::vector<std::string>{"3 sec", "120 sec", "Enabled"}));
    }
    // No showing sets the two titles' status: they are built passed.
    StatRowNode& root = page().Root(kSystemTable);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(root.GetChildNode(i)->kind, StatRowTitle);
        EXPECT_EQ(root.GetChildNode(i)->passed, 1);
        EXPECT_EQ(root.GetChildNode(i)->expanded, 1);
    }
    EXPECT_EQ(narrow(root.GetChildNode(0)->name), "Discrete I/O");
    EXPECT_EQ(narrow(root.GetChildNode(1)->name), "Display Settings");
}

TEST_F(StatisticsRowsTest, TheTitleNamesTheFolderImageAndTheFrameRowTheFrame) {
    useInspection({Insp::kAreaTool});
    shown().InspFrameNumber = 17;
    char16_t folder[kImageFolderPathUnits];
    CopyImageFolderPath(folder);
    const std::string file = narrow(folder) + "/part_0042.bmp";
    // An empty file is enough, since the title needs the file's name and not its image.
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    char16_t path[kImageFolderPathUnits];
    // Stepping to the next image makes the new file the current one, which the title then names
    // without its folder.
    ASSERT_TRUE(GetImageFolderList().Next(path, kImageFolderPathUnits));
    section(kResult, 0);
    // Child 0 of the result table is the title row that section() skips.
    EXPECT_EQ(narrow(page().Root(kResult).GetChildNode(0)->name), "File Name: part_0042.bmp");
    // The folder belongs to the shell that all tests share, so the file must not stay behind.
    std::remove(file.c_str());

    const struct {
        bool waiting;
        const char* frame;
    } cases[] = {{false, "17"}, {true, "Waiting for Trigger..."}};
    // Index 1 is the inspection's section after the one tool, and its first row is the frame row.
    // While waiting for a trigger the text replaces the frame number 17.
    for (const auto& c : cases) {
        home().OverlayCtrl().waitingForTrigger = c.waiting;
        EXPECT_EQ(valuesOf(section(kResult, 1))[0], c.frame);
    }
    home().OverlayCtrl().waitingForTrigger = false;
}

// The fixed name needs both the barcode product line and the Marq edition; with either one
// different the section bears the tool's own name.
TEST_F(StatisticsRowsTest, TheBarcodeLinesBarcodeSectionIsNamedMarq) {
    const struct {
        uint32_t line;
        Edition edition;
        const char* name;
    } cases[] = {{kBarcodeProductLine, Edition::Marq, "Marq"},
                 {kOtherProductLine, Edition::Marq, "TA"},
                 {kBarcodeProductLine, Edition::Tolv, "TA"}};
    for (const auto& c : cases) {
        // Builds the inspection step by step and not through useInspection, which has no way to
        // pass an edition.
        InspectionList& list = emptyInspectionList(c.line, c.edition);
        ASSERT_NE(nullptr, storeInspection(u"Bottle", 1));
        ASSERT_NE(nullptr, appendTool(*list.GetRunning(), Insp::kBarcodeTool, u"TA"));
        ASSERT_EQ(0, list.CopyInspection(shown(), u"Bottle"));
        for (int32_t kind : {kHistory, kResult, kInputs})
            EXPECT_EQ(narrow(section(kind, 0).name), c.name) << kind;
    }
    // The last case leaves another edition set, and it would outlive this test.
    SetEdition(Edition::Marq);
}

} // namespace
