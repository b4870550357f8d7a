/*
 * Checks circle runs, outlines, containment, boxes, movement and printing against values worked
 * out by hand. The tests share no state: a circle writes into a list whose capacity the test picks
 * and returns a status. A list that is too short is handled in two ways, since rasterized rows
 * stay in it while an outline is refused whole.
 */
#include "vision/regions/Circle.h"

#include "vision/geometry/Box.h"
#include "vision/regions/StreakOps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using VC::Circle;
using VC::FloatPoint;
using VC::StreakList;

TEST(Circle, SamplesRowsOnCentreLines) {
    // Row 3 at y = 3.5: half width sqrt(4 - 2.25) = 1.32, columns 4 to 5.
    StreakList runs(10, nullptr);
    ASSERT_EQ(Circle(FloatPoint(5, 5), 2).rasterize(runs), VC::kShapeDone);
    // Row 4 at y = 4.5 has half width 1.94, so 3.06 to 6.94 covers the centres of columns 3 to 6;
    // both ends are inclusive.
    const int expected[4][3] = {{3, 4, 5}, {4, 3, 6}, {5, 3, 6}, {6, 4, 5}};
    ASSERT_EQ(runs.count, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(runs[i].row, expected[i][0]);
        EXPECT_EQ(runs[i].start, expected[i][1]);
        EXPECT_EQ(runs[i].end, expected[i][2]);
    }
}

TEST(Circle, FullListStopsWithRunsWritten) {
    StreakList runs(2, nullptr);
    EXPECT_EQ(Circle(FloatPoint(5, 5), 2).rasterize(runs), VC::kShapeStreakListFull);
    // Rows 3 and 4 of the four fit and stay in the list despite the failure status.
    EXPECT_EQ(runs.count, 2);
    EXPECT_EQ(runs[1].row, 4);
    StreakList none(0, nullptr);
    EXPECT_EQ(Circle(FloatPoint(5, 5), 2).rasterize(none), VC::kShapeStreakListFull);
}

TEST(Circle, OutlineStartsAtAngleZeroAndFillsEveryPlace) {
    VC::PointList outline(8, nullptr);
    ASSERT_EQ(Circle(FloatPoint(10, 20), 3).getOutline(outline), VC::kShapeDone);
    ASSERT_EQ(outline.count, 8);
    EXPECT_EQ(outline[0], FloatPoint(13, 20));
    EXPECT_NEAR(outline[2].x, 10, 1e-5);
    EXPECT_NEAR(outline[2].y, 23, 1e-5);
    EXPECT_NEAR(outline[5].x, 10 - 3 / std::sqrt(2.0), 1e-5);
}

TEST(Circle, OutlineIntoShortListIsRefusedAndLeavesIt) {
    VC::PointList outline(3, nullptr);
    outline.append(FloatPoint(7, 7));
    EXPECT_EQ(Circle(FloatPoint(10, 20), 3).getOutline(outline), VC::kShapeOutlineTooShort);
    EXPECT_EQ(outline.count, 1);
}

TEST(Circle, ContainsBorderAndBoundingBox) {
    const Circle c(FloatPoint(10, 20), 3);
    EXPECT_TRUE(c.contains(FloatPoint(13, 20)));
    // An offset of 2.2 both ways is 3.11 from the centre: outside the circle, though inside its
    // box.
    EXPECT_FALSE(c.contains(FloatPoint(12.2f, 22.2f)));
    const VC::Box b = c.getBoundingBox();
    EXPECT_EQ(b.p0, FloatPoint(7, 17));
    EXPECT_EQ(b.p1, FloatPoint(13, 23));
    const VC::IntBox ib = c.getBoundingIntBox();
    EXPECT_EQ(ib.p0.x, 7);
    // The integer box names the last pixel covered, so a border at x = 13 ends in column 12.
    EXPECT_EQ(ib.p1.x, 12);
}

TEST(Circle, MovesAndDownscales) {
    Circle c(FloatPoint(10, 20), 8);
    VC::Transform t;
    t.translation = FloatPoint(2, -4);
    c.transform(t);
    EXPECT_EQ(c.center, FloatPoint(12, 16));
    c.inverseTransform(t);
    EXPECT_EQ(c.center, FloatPoint(10, 20));
    // Three halvings divide by 8, which is exact in float for these values.
    EXPECT_EQ(c.downscale(3), VC::kShapeDone);
    EXPECT_EQ(c.center, FloatPoint(1.25f, 2.5f));
    EXPECT_EQ(c.radius, 1.0f);
}

TEST(Circle, PrintsOneLine) {
    ::testing::internal::CaptureStdout();
    Circle(FloatPoint(1, 2), 3).print();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Circle: center={1.00, 2.00}, radius=3.00\n");
}

} // namespace
