/*
 * Drives the statistics page inside a running home screen and checks its page stepping, row trees,
 * row pool, reset, heap use and the way to the time summary and back. A test stores an inspection,
 * copies it into the buffer the main frame shows, picks a page kind and calls ShowPage, then reads
 * the rows under Root. The shell, and with it the page, is shared by the whole suite, so state
 * left on the page reaches the next test. The global new and delete operators are replaced for the
 * whole program, but allocations are counted only while a flag is set.
 */
#include "gui/home/HomeScreen.h"

#include "datastore/inspections/InspBuf.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/texts/SidTexts.h"
#include "gui/system/AdvStatTableWnd.h"
#include "gui/system/InspectionTimeSummaryScrn.h"
#include "gui/system/QueloStatPage.h"
#include "platform/peg/PegPrompt.h"
#include "shell/frame/MainFrame.h"
#include "shell/screen/L16Screen.h"
#include "support/ShellInFolder.h"
#include "support/StoredInspections.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {
// Atomic, as is the counter, because the replaced operators serve each thread of the program, not
// just the one running the test.
std::atomic<bool> gCountNew{false};
std::atomic<int> gNewCalls{0};
} // namespace

namespace {
// Common source for the throwing and the nothrow forms: it reports failure as null and leaves the
// reaction to the caller. A request for 0 bytes asks for 1, since malloc(0) may return null and
// that would be taken for exhausted memory.
void* counted(std::size_t size) noexcept {
    if (gCountNew)
        ++gNewCalls;
    return std::malloc(size == 0 ? 1 : size);
}
} // namespace

// Every form counts what the code between arming and disarming takes from
// the heap.
void* operator new(std::size_t size) {
    // The throwing forms may not return null, so a failed malloc has to become bad_alloc here.
    if (void* p = counted(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = counted(size))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
// Memory from the operators above comes from malloc, so the delete forms must all end in free;
// mixing in another deallocator would corrupt the heap.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// The size is ignored because free needs only the pointer.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// The language calls this form when a constructor throws inside a nothrow new expression.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

// The page kinds of the normal view, which also serve as table indexes for Root and Table. Kinds 3
// to 6 belong to the log view.
constexpr int32_t kHistory = 0, kResult = 1, kInputs = 2;

// Keeps only the low byte of each UTF-16 unit, which is enough for ASCII texts. The text must be
// non-null and end in a zero.
std::string narrow(const char16_t* text) {
    std::string out;
    for (size_t i = 0; text[i] != 0; ++i)
        out += char(text[i]);
    return out;
}

// Fixture around one shell for all tests. Tests call useInspection before ShowPage, because the
// page is checked against the inspection in the shown buffer.
class StatisticsPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        shell = new ShellInFolder("statpages", HomeScreen::Create);
        ASSERT_TRUE(shell->started);
    }
    static void TearDownTestSuite() { delete shell; }
    // Both fields survive from the previous test, so they are set back here. Nothing is drawn yet:
    // a test has to call ShowPage itself.
    void SetUp() override {
        ASSERT_NE(nullptr, GetHomeScreen());
        ASSERT_NE(nullptr, GetMainFrame()->GetActiveInspBuf());
        home().logView = false;
        page().pageKind = kResult;
    }
    void TearDown() override {
        home().logView = false;
        emptyInspectionList(kOtherProductLine);
    }
    static HomeScreen& home() { return *GetHomeScreen(); }
    static QueloStatPage& page() { return *home().ScreensForTest().queloStatPage; }
    static Inspection& shown() { return GetMainFrame()->GetActiveInspBuf()->inspection; }

    // A running inspection with tools of these types, named prefix + number,
    // copied into the buffer shown.
    Inspection& useInspection(const std::vector<int32_t>& types, const char16_t* prefix = u"T") {
        // The list is emptied first, so repeated calls within one test don't pile up inspections
        // named Bottle.
        InspectionList& list = emptyInspectionList(kOtherProductLine);
        EXPECT_NE(nullptr, storeInspection(u"Bottle", 1));
        Inspection& running = *list.GetRunning();
        for (size_t i = 0; i < types.size(); ++i) {
            // The suffix is a single character counted up from 'A': index 0 with prefix T gives
            // TA. Past 'Z' it runs on through the following characters, so 40 tools still get
            // distinct names (index 39 is 'h').
            const std::u16string name = prefix + std::u16string(1, char16_t(u'A' + i));
            EXPECT_NE(nullptr, appendTool(running, types[i], name.c_str()));
        }
        // Returns the copy in the shown buffer, not the stored one. Counts a test changes through
        // the reference leave the running inspection in the list untouched.
        EXPECT_EQ(0, list.CopyInspection(shown(), u"Bottle"));
        return shown();
    }
    // Looks at direct children only, which is how a button that is taken off the page is told from
    // one that is on it.
    static bool hasChild(PegThing& parent, uint16_t id) {
        for (PegThing* c = parent.First(); c != nullptr; c = c->Next())
            if (c->Id() == id)
                return true;
        return false;
    }
    // The index must be below ChildCount. In the result table row 0 is the file name, so the first
    // tool is at 1; in the inputs table it is at 0.
    static StatRowNode& sectionOf(int32_t table, int32_t i) {
        return *page().Root(table).GetChildNode(i);
    }

    static ShellInFolder* shell;
};

ShellInFolder* StatisticsPagesTest::shell = nullptr;

TEST_F(StatisticsPagesTest, ArrowsStepThroughThePagesOfEachViewWithoutWrapping) {
    useInspection({Insp::kAreaTool});
    constexpr uint16_t kNext = 148, kPrevious = 164;
    // Each case is view, starting kind, arrow and expected kind. At either end the kind stays:
    // from 2 the next arrow leads to 2, and in the log view the previous arrow from 3 leads to 3.
    const struct {
        bool logView;
        int32_t from;
        uint16_t arrow;
        int32_t to;
    } cases[] = {
        {false, 0, kNext, 1},     {false, 1, kNext, 2},     {false, 2, kNext, 2},
        {false, 1, kPrevious, 0}, {false, 2, kPrevious, 1}, {false, 0, kPrevious, 0},
        {true, 3, kNext, 4},      {true, 4, kNext, 5},      {true, 5, kNext, 6},
        {true, 6, kNext, 6},      {true, 4, kPrevious, 3},  {true, 5, kPrevious, 4},
        {true, 6, kPrevious, 5},  {true, 3, kPrevious, 3},
    };
    // Title, previous, next and Reset of each kind.
    const struct {
        uint16_t sid;
        bool previous, next, reset;
    } looks[] = {{999, false, true, true},   {1065, true, true, false}, {1050, true, false, false},
                 {1065, false, true, false}, {1050, true, true, false}, {1049, true, true, false},
                 {1051, true, false, false}};
    for (const auto& c : cases) {
        home().logView = c.logView;
        page().pageKind = c.from;
        // The starting page is shown before the arrow is sent. ShowPage keeps the kind here
        // because each case pairs it with its own view.
        page().ShowPage();
        page().Message(PegMessage(c.arrow));
        EXPECT_EQ(page().pageKind, c.to) << c.from << " " << c.arrow;
        // Indexed by the kind the page landed on, not the one it started from.
        const auto& look = looks[c.to];
        EXPECT_EQ(hasChild(page(), 2), look.previous) << c.to;
        EXPECT_EQ(hasChild(page(), 1), look.next) << c.to;
        // The Reset button is a control of the home screen; having a parent means it is currently
        // shown.
        EXPECT_EQ(home().Control(kResetButtonId)->Parent() != nullptr, look.reset) << c.to;
        PegThing* title = page().First();
        bool titled = false;
        // Searches all prompts among the children, so the test doesn't depend on where the title
        // stands in the child order.
        for (PegThing* t = title; t != nullptr; t = t->Next())
            if (auto* p = dynamic_cast<PegPrompt*>(t))
                titled = titled || narrow(p->DataGet()) == narrow(LookupSidText(look.sid));
        EXPECT_TRUE(titled) << c.to;
    }
    // Showing maps the kinds of the other view.
    for (int32_t kind = 0; kind <= 2; ++kind) {
        home().logView = true;
        page().pageKind = kind;
        page().ShowPage();
        EXPECT_EQ(page().pageKind, 3);
    }
    for (int32_t kind = 3; kind <= 6; ++kind) {
        home().logView = false;
        page().pageKind = kind;
        page().ShowPage();
        // Back in the normal view, any log kind lands on the result page, not on the first page,
        // whereas kinds 0 to 2 in the log view go to its first page, 3.
        EXPECT_EQ(page().pageKind, 1);
    }
}

TEST_F(StatisticsPagesTest, OneSensorToolOpensExpandedSeveralCollapsed) {
    // The Locate tool gets no section of its own, so this counts as one sensor tool.
    useInspection({Insp::kAreaTool, Insp::kLocateTool});
    page().ShowPage();
    StatRowNode& root = page().Root(kResult);
    ASSERT_EQ(root.ChildCount(), 3) << "file name, the tool, the inspection";
    EXPECT_EQ(root.GetChildNode(0)->kind, StatRowTitle);
    // Built "File Name: ---", written at once: no image was taken from the folder.
    EXPECT_EQ(narrow(root.GetChildNode(0)->name), "No Image Found");
    EXPECT_EQ(sectionOf(kResult, 1).kind, StatRowCounts);
    EXPECT_EQ(sectionOf(kResult, 1).expanded, 1);
    EXPECT_EQ(narrow(sectionOf(kResult, 1).name), "TA");
    EXPECT_EQ(sectionOf(kResult, 2).expanded, 1);
    EXPECT_EQ(sectionOf(kResult, 2).highlighted, 1);
    EXPECT_EQ(narrow(sectionOf(kResult, 2).name), "Bottle");

    useInspection({Insp::kAreaTool, Insp::kMatchTool});
    page().ShowPage();
    // File name, two tools and the inspection; the loop starts at 1 to pass over the file name
    // row.
    ASSERT_EQ(root.ChildCount(), 4);
    for (int32_t i = 1; i < 4; ++i)
        EXPECT_EQ(sectionOf(kResult, i).expanded, 0) << i;

    // Inputs are status titles; the inspection's own only with an Area tool.
    page().pageKind = kInputs;
    page().ShowPage();
    // Two tools and the inspection itself. Without an Area tool, as below, only the two tools
    // remain.
    ASSERT_EQ(page().Root(kInputs).ChildCount(), 3);
    EXPECT_EQ(sectionOf(kInputs, 0).kind, StatRowStatusTitle);
    useInspection({Insp::kMatchTool, Insp::kSortTool});
    page().ShowPage();
    EXPECT_EQ(page().Root(kInputs).ChildCount(), 2);
}

TEST_F(StatisticsPagesTest, TheSameToolKindsKeepTheRowsAnAddedToolRebuildsEveryTable) {
    // Fourteen sections make the body taller than its table, which the scroll check needs, and
    // even with one tool more the count stays within the 16 that are compared.
    std::vector<int32_t> many(14, Insp::kAreaTool);
    useInspection(many, u"A");
    page().ShowPage();
    StatRowNode* first = &sectionOf(kResult, 1);
    // Set by hand as a mark: with several tools a fresh build leaves sections collapsed, so a 1
    // that survives proves the row was kept.
    first->expanded = 1;
    AdvStatTableInternal& body = *page().Table(kResult)->Body();
    ASSERT_GT(body.Rect().Height(), page().Table(kResult)->Rect().Height());
    body.MoveBy(0, -30);
    const int32_t top = body.Rect().top;
    // Fills the history table too, so that finding it empty at the end shows that a rebuild
    // reaches tables other than the one on screen.
    page().pageKind = kHistory;
    page().ShowPage();
    ASSERT_GT(page().Root(kHistory).ChildCount(), 0);

    useInspection(many, u"B");
    page().pageKind = kResult;
    page().ShowPage();
    EXPECT_EQ(&sectionOf(kResult, 1), first) << "the same rows";
    EXPECT_EQ(first->expanded, 1);
    EXPECT_EQ(body.Rect().top, top) << "the scroll position";
    EXPECT_EQ(narrow(first->name), "BA") << "with the new names";

    many.push_back(Insp::kMatchTool);
    useInspection(many, u"B");
    page().ShowPage();
    EXPECT_EQ(sectionOf(kResult, 1).expanded, 0) << "built again";
    // File name, 15 tools and the inspection. History has not been shown since the change, so it
    // is still empty.
    EXPECT_EQ(page().Root(kResult).ChildCount(), 17);
    EXPECT_EQ(page().Root(kHistory).ChildCount(), 0) << "every table was emptied";
}

TEST_F(StatisticsPagesTest, AToolBeyondTheSixteenthPrintsItsLineAndIsNotCompared) {
    std::vector<int32_t> types(16, Insp::kAreaTool);
    types.push_back(Insp::kMatchTool);
    useInspection(types);
    testing::internal::CaptureStdout();
    page().ShowPage();
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "InspBufCheckObj::SetNewInspBuf Tool Count > MAX_NUM_TOOL_PER_INSP"),
              std::string::npos);
    EXPECT_EQ(page().CheckObj().ToolCount(), 17);
    StatRowNode* kept = &sectionOf(kResult, 1);

    // Changes only the kind at index 16, the first one past the compared range; the total stays
    // 17, so the rows must survive.
    types.back() = Insp::kBlemishTool;
    useInspection(types);
    page().ShowPage();
    EXPECT_EQ(&sectionOf(kResult, 1), kept) << "the 17th tool's kind took no part";
}

size_t occurrences(const std::string& text, const std::string& line) {
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

// More tools than the tool memory lets a user add, as a loaded configuration
// may hold them: 40 Match tools need more rows than the pool's 512. History
// takes 40 x 4 + 4 = 164, Inspection Result 1 + 40 x 4 + 3 = 164, and
// Inspection Inputs (5 a tool) has 184 left, 36 sections and 4 rows of the
// 37th. Only whole sections are attached (at most the root's 31).
TEST_F(StatisticsPagesTest, AnExhaustedPoolPrintsItsLineOnceAndAttachesWholeSectionsOnly) {
    useInspection(std::vector<int32_t>(40, Insp::kMatchTool));
    // These two go first so that the pool is already down to 184 rows when the inputs table is
    // built: 36 sections of 5 take 180, and the 37th runs out after 4.
    for (int32_t kind : {kHistory, kResult}) {
        page().pageKind = kind;
        page().ShowPage();
    }
    EXPECT_EQ(page().RowPool().InUse(), 328);
    testing::internal::CaptureStdout();
    page().pageKind = kInputs;
    page().ShowPage();
    EXPECT_EQ(occurrences(testing::internal::GetCapturedStdout(),
                          "GetStatRowNodwFromPool() return NULL\n"),
              1u);
    EXPECT_EQ(page().RowPool().InUse(), 512);
    const StatRowNode& root = page().Root(kInputs);
    ASSERT_EQ(root.ChildCount(), 31);
    // A complete section is its own row plus 4 children, so a partly built one would show up here.
    for (int32_t i = 0; i < root.ChildCount(); ++i)
        EXPECT_EQ(root.GetChildNode(i)->ChildCount(), 4) << i;
}

TEST_F(StatisticsPagesTest, ResetShowsHistoryOrKeepsTheResultWithCountsZero) {
    const struct {
        int32_t before;
        int32_t after;
    } cases[] = {{kHistory, kHistory}, {kResult, kResult}, {kInputs, kHistory}};
    for (const auto& c : cases) {
        Inspection& inspection = useInspection({Insp::kAreaTool});
        // Starts both copies at the same reset count, so that the 5 and 2 set on the shown copy
        // appear on the page before the reset.
        GetInspectionList().GetRunning()->resetCount = inspection.resetCount;
        inspection.passCount = 5;
        inspection.failCount = 2;
        page().pageKind = c.before;
        page().ShowPage();
        // The table the reset ends on. Starting from the inputs page that is history, so its row
        // is the one to watch.
        const int32_t table = c.after == kHistory ? kHistory : kResult;
        // Shows that table once so that the inspection's own row, the last child, exists and can
        // be checked. The reference stays usable afterwards because the tool kinds don't change
        // and the rows are kept.
        page().pageKind = table;
        page().ShowPage();
        StatRowNode& root = page().Root(table);
        StatRowNode& own = *root.GetChildNode(root.ChildCount() - 1);
        EXPECT_EQ(own.firstCount, 5);
        EXPECT_EQ(own.secondCount, 2);
        page().pageKind = c.before;
        page().ShowPage();

        page().Refresh();
        EXPECT_EQ(page().pageKind, c.after) << c.before;
        EXPECT_EQ(own.firstCount, 0) << "the frame shown is from before the reset";
        EXPECT_EQ(own.secondCount, 0);
        EXPECT_EQ(home().Control(kResetButtonId)->Parent() != nullptr, c.after == kHistory);
    }
}

TEST_F(StatisticsPagesTest, ShowingAndRefreshingTakeNothingFromTheHeap) {
    useInspection({Insp::kAreaTool, Insp::kMatchTool, Insp::kSortTool, Insp::kBarcodeTool});
    // A first round before counting, so that whatever the pages allocate on first showing is
    // already done.
    for (int32_t kind : {kHistory, kResult, kInputs}) {
        page().pageKind = kind;
        page().ShowPage();
    }
    // The test host keeps a copy of every frame presented: a host that
    // keeps none, so only the page is counted.
    struct QuietHost : FakeHost {
        void Present(const uint16_t*, int32_t, int32_t, int32_t, const HostRect&, int32_t,
                     int32_t) override {}
    } quiet;
    quiet.clientWidth = 400;
    quiet.clientHeight = 300;
    L16Screen screen(quiet, PegRect(0, 0, 399, 299));
    PegScreen* before = PegThing::Screen();
    PegThing::SetScreen(&screen);
    // Cleared before the flag is set; the flag is dropped again before the check, since the test
    // framework may allocate too.
    gNewCalls = 0;
    gCountNew = true;
    for (int32_t kind : {kHistory, kResult, kInputs}) {
        page().pageKind = kind;
        page().ShowPage();
    }
    // The previous arrow: from the inputs page, shown last, it steps back to the result page,
    // which Refresh then resets.
    page().Message(PegMessage(164));
    page().Refresh();
    gCountNew = false;
    // Must happen before the scope ends, as the temporary screen and its host are locals.
    PegThing::SetScreen(before);
    EXPECT_EQ(gNewCalls, 0);
}

TEST_F(StatisticsPagesTest, TheTimeRowOpensTheSummaryAndBackShowsThePageAsItWas) {
    useInspection({Insp::kAreaTool, Insp::kMatchTool});
    home().SetLayoutState(3, 0);
    page().ShowPage();
    ASSERT_EQ(page().Parent(), GetMainFrame());
    StatRowNode& section = sectionOf(kResult, 1);
    section.expanded = 1;
    // A row on the stack, linked into a section of the shared page. It must be removed before the
    // test returns, or the tree would keep a dangling child; the checks after AddChild are
    // therefore EXPECTs, which don't leave the test early.
    StatRowNode row(1);
    row.kind = StatRowAction;
    row.id = kStatTimeSummaryId;
    section.AddChild(&row);

    QueloStatPage::OnResultRowAction(&row);
    InspectionTimeSummaryScrn& summary = *home().ScreensForTest().inspectionTimeSummaryScrn;
    EXPECT_EQ(page().Parent(), nullptr);
    EXPECT_EQ(summary.Parent(), GetMainFrame());
    EXPECT_EQ(summary.Table()->Body()->RowCount(), 2) << "one row a sensor tool";
    EXPECT_EQ(GetSelectedToolRef().name[0], 0) << "the selected tool is cleared again";

    PegMessage back(SignalType(2004, kSignalClicked));
    summary.Message(back);
    EXPECT_EQ(summary.Parent(), nullptr);
    EXPECT_EQ(page().Parent(), GetMainFrame());
    // The same section, still expanded, shows that going back did not rebuild the table: with two
    // tools a new one would be collapsed.
    EXPECT_EQ(&sectionOf(kResult, 1), &section);
    EXPECT_EQ(section.expanded, 1);
    section.RemoveChild(&row);
    // The home screen is shared, so the layout is changed back for the tests that follow.
    home().SetLayoutState(1, 0);
}

} // namespace
