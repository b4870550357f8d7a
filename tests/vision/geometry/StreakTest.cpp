/*
 * Checks the horizontal runs that shapes are rasterised into and the helpers that fill a list with
 * them. beginStreaks empties the list, appendStreak adds a run or reports a full list, and
 * rasterizeSpan writes one run per row of a rectangle after cutting it to 16-bit coordinates.
 */
#include "vision/geometry/Streak.h"
#include "vision/geometry/Shape.h"

#include <gtest/gtest.h>

namespace {

TEST(StreakTest, PrintsRowAndColumns) {
    testing::internal::CaptureStdout();
    VC::Streak(4, -2, 17).print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Streak: row 4 from -2 to 17\n");
}

TEST(StreakTest, BeginEmptiesTheList) {
    VC::StreakList list(4, nullptr);
    list.append(VC::Streak(1, 2, 3));
    EXPECT_EQ(VC::beginStreaks(list), VC::kShapeDone);
    EXPECT_EQ(list.count, 0);
}

// The refused third run must not overwrite the last place, so the second is read back field by
// field.
TEST(StreakTest, FullListRefusesRunAndKeepsLastOne) {
    VC::StreakList list(2, nullptr);
    ASSERT_EQ(VC::beginStreaks(list), VC::kShapeDone);
    EXPECT_EQ(VC::appendStreak(list, 0, 1, 2), VC::kShapeDone);
    EXPECT_EQ(VC::appendStreak(list, 1, 3, 4), VC::kShapeDone);
    EXPECT_EQ(VC::appendStreak(list, 2, 5, 6), VC::kShapeStreakListFull);
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list[1].row, 1);
    EXPECT_EQ(list[1].start, 3);
    EXPECT_EQ(list[1].end, 4);
}

TEST(StreakTest, ListWithoutStorageIsFailure) {
    VC::StreakList empty(0, nullptr);
    EXPECT_EQ(VC::beginStreaks(empty), VC::kShapeStreakListFull);
    EXPECT_EQ(VC::appendStreak(empty, 0, 0, 0), VC::kShapeStreakListFull);
    // Rows 5 to 4 hold nothing to write, yet missing storage is still reported as a failure.
    EXPECT_EQ(VC::rasterizeSpan(empty, 5, 4, 0, 0), VC::kShapeStreakListFull);
    EXPECT_EQ(empty.count, 0);
}

TEST(StreakTest, SpanLeavesOutWhatStreaksCannotHold) {
    VC::StreakList list(8, nullptr);
    // Rows 32765 to 40000 are cut at 32767, which leaves three. A span wholly outside the range is
    // a success with an empty list.
    EXPECT_EQ(VC::rasterizeSpan(list, 32765, 40000, -50000, 50000), VC::kShapeDone);
    ASSERT_EQ(list.count, 3);
    EXPECT_EQ(list[0].row, 32765);
    EXPECT_EQ(list[2].row, 32767);
    EXPECT_EQ(list[0].start, -32768);
    EXPECT_EQ(list[0].end, 32767);
    EXPECT_EQ(VC::rasterizeSpan(list, 40000, 40003, 0, 5), VC::kShapeDone);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(VC::rasterizeSpan(list, 0, 3, 40000, 40005), VC::kShapeDone);
    EXPECT_EQ(list.count, 0);
}

} // namespace
