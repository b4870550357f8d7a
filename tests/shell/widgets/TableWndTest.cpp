/*
 * Builds table windows and checks the cell layout, the two ways of emptying the cells, and the
 * signals of a control placed in a scrolled cell. The first tests need no toolkit around the
 * window, while the last one attaches it to a screen so that a click can travel through it.
 */
#include "shell/widgets/TableWnd.h"

#include "platform/peg/PegCheckBox.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTable.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

namespace {

TEST(TableWndTest, CellsShareTheWindowWithTwoPixelsBetweenThem) {
    TableWnd w(PegRect(0, 0, 300, 100), 2, 3);
    PegTable* t = w.Table();
    // A column's pitch is 100 pixels: 98 for the cell and 2 for the gap, so the second cell runs
    // from 100 to 197.
    EXPECT_EQ(t->ColumnWidth(0), 98);
    EXPECT_EQ(t->ColumnWidth(2), 98);
    EXPECT_EQ(t->RowHeight(1), 48);
    EXPECT_EQ(t->Parent(), &w);
    auto* first = static_cast<PegPrompt*>(t->GetCellClient(0, 0));
    auto* second = static_cast<PegPrompt*>(t->GetCellClient(0, 1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Text(), u" ");
    EXPECT_EQ(second->Text(), u"");
    EXPECT_EQ(second->Rect(), PegRect(100, 0, 197, 47));
    EXPECT_EQ(t->GetCellClient(1, 0), nullptr);
}

TEST(TableWndTest, ClearCellsTakesTheThingsOffAndDestroysThemWhenAsked) {
    TableWnd w(PegRect(0, 0, 300, 100), 2, 2);
    w.ClearCells(true); // the first row's prompts: the sanitizer tells a leak
    EXPECT_EQ(w.Table()->GetCellClient(0, 0), nullptr);
    EXPECT_EQ(w.Table()->First(), nullptr);
    // A stack object, so it must be detached and not deleted.
    PegThing kept;
    w.Table()->SetCellClient(1, 1, &kept);
    w.ClearCells(false);
    EXPECT_EQ(kept.Parent(), nullptr);
}

TEST(TableWndTest, AControlScrolledIntoItsCellTellsTheWindowsParent) {
    ToolkitHarness kit;
    auto* screen = new SignalLog();
    kit.pm->Add(screen);
    auto* w = new TableWnd(PegRect(0, 0, 199, 59), 4, 1);
    screen->Add(w);
    w->ClearCells(true);
    w->SetScrollMode(kScrollAutoVertical);
    PegTable* grid = w->Table();
    for (int32_t r = 0; r < 4; ++r)
        grid->SetRowHeight(r, 30);
    auto* box = new PegCheckBox(PegRect(), u"Last", 5);
    grid->SetCellClient(3, 0, box);
    grid->Layout();
    w->CheckScrollBars();
    // Far past the end: the four 30-pixel rows exceed the 60-pixel window, and the scroll stops at
    // the last row.
    w->ScrollTo(0, 1000);
    ASSERT_EQ(box->Rect().bottom, 59) << "the last row at the window's bottom";

    kit.clickAt(10, 50);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(screen->types(), std::vector<uint16_t>{SignalType(5, kSignalChecked)});
}

} // namespace
