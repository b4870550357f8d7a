#include "platform/peg/PegTable.h"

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
    EXPECT_EQ(table.RemoveCellClient(0, 0), &kept);
    EXPECT_EQ(kept.Parent(), nullptr);
}

} // namespace
