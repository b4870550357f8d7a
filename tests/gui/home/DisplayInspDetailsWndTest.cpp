// The details window of a Sort tool: one row per trained pattern, in the
// four views, rebuilt only when the view or the row count changes.

#include "gui/home/DisplayInspDetailsWnd.h"

#include "datastore/inspections/InspBuf.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "inspection/SortTool.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTable.h"
#include "shell/frame/MainFrame.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/TableWnd.h"
#include "support/StoredInspections.h"
#include "support/ViewHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::u16string cellText(const DisplayInspDetailsWnd& wnd, int32_t row, int32_t column) {
    const auto* cell = dynamic_cast<const PegPrompt*>(wnd.Table()->Table()->GetCellClient(row, column));
    return cell != nullptr ? cell->Text() : u"<none>";
}

// The shell is started once for the whole suite, while the Sort tool and the window are made anew
// for each test. The active inspection and the selected-tool reference outlive a test, so they are
// set up before it and cleared after it.
class DisplayInspDetailsWndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shell = new ViewHomeShell("inspdetails"); }
    static void TearDownTestSuite() { delete shell; }
    void SetUp() override {
        ASSERT_TRUE(shell->started);
        emptyInspectionList(kOtherProductLine, Edition::Tolv);
        inspection().removeAllTools();
        Insp::Tool* made = nullptr;
        ASSERT_EQ(0, inspection().createToolAtTail(Insp::kSortTool, u"Sort1", &made));
        // The downcast is unchecked and rests on the tool having been created with kSortTool just
        // above.
        sort = static_cast<Insp::SortTool*>(made);
        SelectedToolRef::Set(GetSelectedToolRef(), u"Sort1", -1, &inspection());
        wnd = std::make_unique<DisplayInspDetailsWnd>();
    }
    void TearDown() override {
        // The window goes before the tools, so it is never left standing beside a tool that has
        // been removed.
        wnd.reset();
        inspection().removeAllTools();
        GetSelectedToolRef() = SelectedToolRef();
        SetEdition(Edition::Marq);
    }
    static Inspection& inspection() { return GetMainFrame()->GetActiveInspBuf()->inspection; }

    // Fills one slot directly, without any training run: target.valid alone marks the pattern as
    // trained. The slot index is also the number shown in the row label, so slot 4 named Nut reads
    // " 4:  Nut". A failed ASSERT here leaves only this helper, not the calling test.
    void addPattern(int32_t slot, const char16_t* name, bool trained, int32_t count = 0,
                    int32_t minQuality = 0, int32_t maxQuality = 0) {
        BlockHeap* heap = inspection().heap;
        sort->patterns[slot] = new (heap) Insp::SortPattern(heap);
        ASSERT_EQ(0, sort->patterns[slot]->setName(name));
        sort->patterns[slot]->target.valid = trained ? 1 : 0;
        sort->slotMatchCount[slot] = count;
        sort->slotMinQuality[slot] = minQuality;
        sort->slotMaxQuality[slot] = maxQuality;
    }

    static ViewHomeShell* shell;
    Insp::SortTool* sort = nullptr;
    std::unique_ptr<DisplayInspDetailsWnd> wnd;
};

ViewHomeShell* DisplayInspDetailsWndTest::shell = nullptr;

// Rows are packed while labels keep the slot number: of slots 1, 4, 5 and 7, slot 5 is untrained,
// so rows 0, 1 and 2 show slots 1, 4 and 7.
TEST_F(DisplayInspDetailsWndTest, TrainedPatternsGiveRowsByTheirSlotNumbers) {
    addPattern(1, u"Bolt", true, 3);
    addPattern(4, u"Nut", true, -2);
    addPattern(5, u"Untrained", false, 9);
    addPattern(7, u"Washer", true, 1);
    wnd->SetViewMode(kDetailsPatternCount);
    ASSERT_TRUE(wnd->Refresh());
    EXPECT_EQ(3, wnd->RowsShown()) << "the untrained pattern gets no empty row";
    EXPECT_EQ(3, wnd->Table()->Table()->Rows());
    EXPECT_EQ(2, wnd->Table()->Table()->Columns());
    EXPECT_EQ(u" 1:  Bolt", cellText(*wnd, 0, 0));
    EXPECT_EQ(u" 4:  Nut", cellText(*wnd, 1, 0));
    EXPECT_EQ(u" 7:  Washer", cellText(*wnd, 2, 0));
    EXPECT_EQ(u" 3", cellText(*wnd, 0, 1));
    EXPECT_EQ(u" 0", cellText(*wnd, 1, 1)) << "a negative count shows 0";
    EXPECT_EQ(u" 1", cellText(*wnd, 2, 1));
}

// The count view has two columns and the percent view three, label, lowest and highest, so
// switching between them needs new cells.
TEST_F(DisplayInspDetailsWndTest, ChangingTheViewRebuildsOtherwiseOnlyTextsChange) {
    addPattern(2, u"Cap", true, 1, 71, 88);
    wnd->SetViewMode(kDetailsPatternCount);
    ASSERT_TRUE(wnd->Refresh());
    wnd->SetViewMode(kDetailsPercentMatch);
    ASSERT_TRUE(wnd->Refresh());
    EXPECT_EQ(3, wnd->PageKind());
    ASSERT_EQ(3, wnd->Table()->Table()->Columns());
    EXPECT_EQ(u" 2:  Cap", cellText(*wnd, 0, 0));
    EXPECT_EQ(u" 71", cellText(*wnd, 0, 1));
    EXPECT_EQ(u" 88", cellText(*wnd, 0, 2));

    // The cell addresses are kept to tell an update in place from a rebuild: after the minimum
    // goes from 71 to 65, the same cells must carry the new text.
    const PegThing* label = wnd->Table()->Table()->GetCellClient(0, 0);
    const PegThing* value = wnd->Table()->Table()->GetCellClient(0, 1);
    sort->slotMinQuality[2] = 65;
    ASSERT_TRUE(wnd->Refresh());
    EXPECT_EQ(label, wnd->Table()->Table()->GetCellClient(0, 0)) << "the cells are kept";
    EXPECT_EQ(value, wnd->Table()->Table()->GetCellClient(0, 1));
    EXPECT_EQ(u" 65", cellText(*wnd, 0, 1));

    // History views read the tool's ranges since the last reset.
    sort->statistics.slotCount[1].update(4);
    // The statistics are indexed one below the slot, so slot 2 reads slotCount[1]; the updates 4
    // and 9 leave a range of 4 to 9.
    sort->statistics.slotCount[1].update(9);
    wnd->SetViewMode(kDetailsHistoryCount);
    ASSERT_TRUE(wnd->Refresh());
    EXPECT_EQ(u" 4", cellText(*wnd, 0, 1));
    EXPECT_EQ(u" 9", cellText(*wnd, 0, 2));
}

// The first Refresh builds a one-row table, so each refused Refresh has something it could wrongly
// clear or overwrite.
TEST_F(DisplayInspDetailsWndTest, NothingToShowLeavesTheTableAlone) {
    addPattern(1, u"Bolt", true, 3);
    wnd->SetViewMode(kDetailsPatternCount);
    ASSERT_TRUE(wnd->Refresh());
    struct Case {
        const char* what;
        int32_t mode;
        const char16_t* selected;
    } cases[] = {
        {"a view outside 1 to 4", 5, u"Sort1"},
        {"a view of 0 (after a reset)", 0, u"Sort1"},
        {"no Sort tool of the selected name", kDetailsPatternCount, u"Other"},
    };
    // The last case goes back to a valid view, so there only the unmatched tool name can make
    // Refresh return false.
    for (const Case& c : cases) {
        wnd->SetViewMode(c.mode);
        std::u16string name(c.selected);
        std::copy(name.begin(), name.end() + 1, GetSelectedToolRef().name);
        EXPECT_FALSE(wnd->Refresh()) << c.what;
        EXPECT_EQ(u" 1:  Bolt", cellText(*wnd, 0, 0)) << c.what;
        EXPECT_EQ(1, wnd->RowsShown()) << c.what;
    }
    wnd->Reset();
    EXPECT_EQ(0, wnd->ViewMode());
    // After a reset the row count is -1, not 0, which no real number of rows can equal.
    EXPECT_EQ(-1, wnd->RowsShown());
    EXPECT_EQ(u"", std::u16string(wnd->RowLabel(1)));
}

} // namespace
