/*
 * Checks how a table turns column widths, row heights and spacing into the rectangles of its
 * cells' things, what becomes of those things when the grid shrinks, and that signals from
 * controls inside cells reach the table's parent. The first two tests use a bare table; the last
 * puts one on a harness screen and clicks it.
 */
#include "platform/peg/PegTable.h"

#include "platform/peg/PegCheckBox.h"
#include "platform/peg/PegGroup.h"
#include "platform/peg/PegRadioButton.h"
#include "support/ToolkitHarness.h"

#include <gtest/gtest.h>

namespace {

TEST(PegTableTest, CellsFollowTheColumnWidthsRowHeightsAndSpacing) {
    PegTable table(PegRect(10, 20, 10, 20), 2, 3);
    table.SetCellSpacing(2);
    const int32_t widths[] = {30, 40, 50};
    for (int32_t c = 0; c < 3; ++c)
        table.SetColumnWidth(c, widths[c]);
    table.SetRowHeight(0, 15);
    table.SetRowHeight(1, 25);
    PegThing* things[2][3];
    for (int32_t r = 0; r < 2; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            things[r][c] = new PegThing;
            table.SetCellClient(r, c, things[r][c]);
        }
    }
    table.Layout();
    EXPECT_EQ(things[0][0]->Rect(), PegRect(10, 20, 39, 34));
    // Column 2 starts at 10 + (30 + 2) + (40 + 2) = 84 and row 1 at 20 + 15 + 2 = 37. Rectangles
    // include their last pixel, so 50 by 25 ends at 133, 61.
    EXPECT_EQ(things[1][2]->Rect(), PegRect(10 + 32 + 42, 37, 10 + 32 + 42 + 49, 61));
    EXPECT_EQ(table.Rect(), PegRect(10, 20, 133, 61));
    EXPECT_FALSE(table.SetCellClient(2, 0, nullptr));
}

TEST(PegTableTest, ShrinkingTheGridTakesOffTheThingsBeyondIt) {
    PegTable table(PegRect(0, 0, 0, 0), 2, 2);
    PegThing kept;
    PegThing dropped;
    table.SetCellClient(0, 0, &kept);
    table.SetCellClient(1, 1, &dropped);
    table.SetGridSize(1, 2);
    EXPECT_EQ(table.GetCellClient(0, 0), &kept);
    EXPECT_EQ(dropped.Parent(), nullptr);
    EXPECT_EQ(table.GetCellClient(1, 1), nullptr);
    // The thing lives on the stack and is destroyed before the table, so it has to be off the
    // table by then.
    EXPECT_EQ(table.RemoveCellClient(0, 0), &kept);
    EXPECT_EQ(kept.Parent(), nullptr);
}

TEST(PegTableTest, TheControlsInTheCellsTellTheTablesParent) {
    ToolkitHarness kit;
    auto* screen = new SignalLog();
    kit.pm->Add(screen);
    auto* table = new PegTable(PegRect(0, 0, 0, 0), 2, 1);
    screen->Add(table);
    table->SetColumnWidth(0, 100);
    table->SetRowHeight(0, 20);
    table->SetRowHeight(1, 20);
    auto* box = new PegCheckBox(PegRect(), u"Box", 7);
    auto* group = new PegGroup(PegRect(), u"");
    auto* radio = new PegRadioButton(PegRect(0, 20, 99, 39), u"Radio", 9);
    group->Add(radio);
    table->SetCellClient(0, 0, box);
    table->SetCellClient(1, 0, group);
    table->Layout();
    // Fitted after the layout, which gives the group its rectangle; otherwise the click at y 30
    // could miss the button.
    radio->Resize(group->Rect());

    kit.clickAt(10, 10);
    kit.clickAt(10, 30);
    EXPECT_EQ(screen->types(), (std::vector<uint16_t>{SignalType(7, kSignalChecked),
                                                       SignalType(9, kSignalRadioOn)}));
}

} // namespace
