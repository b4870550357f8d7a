/*
 * Exercises a rectangle given by centre, size and angle: its pixel runs, corners, outline,
 * bounding box, containment, transforms, scaling and printout. Rasterising writes runs into a
 * StreakList whose capacity the test picks, so a short list also shows how a full one is reported.
 * Expected runs are worked by hand for simple shapes and otherwise taken from the pixel-set model,
 * or from a second rasterisation that must agree.
 */
#include "vision/regions/Rectangle.h"

#include "RegionModel.h"
#include "vision/geometry/Box.h"
#include "vision/regions/StreakOps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using VC::FloatPoint;
using VC::Rectangle;
using VC::StreakList;

// The box spans x 8 to 12 and y 9 to 11. A pixel counts when its centre is inside, so rows run
// from trunc(9.5) = 9 to trunc(10.5) = 10 and columns from 8 to 11, both ends included.
TEST(Rectangle, AxisAlignedExampleRuns) {
    const Rectangle r(FloatPoint(10, 10), 4, 2, 0);
    StreakList runs(10, nullptr);
    ASSERT_EQ(r.rasterize(runs), VC::kShapeDone);
    ASSERT_EQ(runs.count, 2);
    EXPECT_EQ(runs[0].row, 9);
    EXPECT_EQ(runs[1].row, 10);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(runs[i].start, 8);
        EXPECT_EQ(runs[i].end, 11);
    }
}

// 0.0005 is that far from 0, and 1.5712 is about 0.0004 from a quarter turn. Both must give
// exactly the upright box, the quarter turn with width and height exchanged.
TEST(Rectangle, AnglesInsideAxisToleranceRasteriseAsBox) {
    StreakList axis(40, nullptr), tilted(40, nullptr), swapped(40, nullptr), turned(40, nullptr);
    Rectangle(FloatPoint(20.3f, 15.7f), 11.2f, 7.9f, 0).rasterize(axis);
    Rectangle(FloatPoint(20.3f, 15.7f), 11.2f, 7.9f, 0.0005f).rasterize(tilted);
    Rectangle(FloatPoint(20.3f, 15.7f), 7.9f, 11.2f, 0).rasterize(swapped);
    Rectangle(FloatPoint(20.3f, 15.7f), 11.2f, 7.9f, 1.5712f).rasterize(turned);
    EXPECT_EQ(model::pixelsOf(tilted), model::pixelsOf(axis));
    EXPECT_EQ(model::pixelsOf(turned), model::pixelsOf(swapped));
}

TEST(Rectangle, ThinTurnedRectangleNeverDividesByZero) {
    // Zero width: two corners coincide and a side is level in fixed point.
    const float angles[] = {0.5f, -0.5f, 1.0f, 2.0f, -2.9f, 0.0011f};
    // 0.0011 lies just past the 0.001 within which the model treats an angle as upright, so the
    // sloped sides are worked out while nearly level.
    for (float angle : angles) {
        StreakList runs(100, nullptr);
        EXPECT_EQ(Rectangle(FloatPoint(20, 20), 0, 30, angle).rasterize(runs), VC::kShapeDone);
        EXPECT_EQ(runs.count, 0) << angle;
        // The list can be reused because the zero-width shape before it left no runs. A height of
        // 0.0001 is about a tenth of a 1/1024 pixel step, so the short sides can round to level.
        EXPECT_EQ(Rectangle(FloatPoint(20, 20), 30, 0.0001f, angle).rasterize(runs),
                  VC::kShapeDone);
        EXPECT_EQ(model::pixelsOf(runs), model::rectanglePixels(20, 20, 30, 0.0001f, angle));
    }
}

// Sizes up to 1e30 exceed every integer type used for pixels. A column that wrapped round could
// put a run's end before its start or break the order, which sortedAndDisjoint catches. Either
// status will do, since only the runs written are judged.
TEST(Rectangle, CoordinatesFarBeyondAnyImageStayInStreakRange) {
    const float sizes[] = {1e5f, 1e9f, 1e30f};
    for (float size : sizes) {
        StreakList runs(VC::kStreakWorkListCapacity, nullptr);
        const int status = Rectangle(FloatPoint(size, -size), size, size / 3, 0.5f).rasterize(runs);
        EXPECT_TRUE(status == VC::kShapeDone || status == VC::kShapeStreakListFull) << size;
        EXPECT_TRUE(model::sortedAndDisjoint(runs)) << size;
    }
}

// Upright, the square covers rows 15 to 24, ten runs for a list of three. The runs kept must be
// the first three of the complete result, for the upright and the turned shape alike.
TEST(Rectangle, FullListStopsAndKeepsRunsWritten) {
    for (float angle : {0.0f, 0.6f}) {
        StreakList runs(3, nullptr);
        EXPECT_EQ(Rectangle(FloatPoint(20, 20), 10, 10, angle).rasterize(runs),
                  VC::kShapeStreakListFull);
        ASSERT_EQ(runs.count, 3);
        StreakList all(40, nullptr);
        Rectangle(FloatPoint(20, 20), 10, 10, angle).rasterize(all);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(runs[i].row, all[i].row);
            EXPECT_EQ(runs[i].start, all[i].start);
            EXPECT_EQ(runs[i].end, all[i].end);
        }
    }
}

// Zero capacity must be reported for both a turned and an upright rectangle.
TEST(Rectangle, ListWithoutStorageFails) {
    StreakList none(0, nullptr);
    EXPECT_EQ(Rectangle(FloatPoint(20, 20), 10, 10, 0.6f).rasterize(none),
              VC::kShapeStreakListFull);
    EXPECT_EQ(Rectangle(FloatPoint(20, 20), 10, 10, 0).rasterize(none), VC::kShapeStreakListFull);
}

// The centre is the midpoint, and each size is the second corner minus the first: 2 - 10 = -8 and
// 8 - 4 = 4. Corners given right to left therefore keep a negative width.
TEST(Rectangle, FromCornersKeepsSignedSizes) {
    const Rectangle r(FloatPoint(10, 4), FloatPoint(2, 8), 0.25f);
    EXPECT_EQ(r.center, FloatPoint(6, 6));
    EXPECT_EQ(r.width, -8.0f);
    EXPECT_EQ(r.height, 4.0f);
    EXPECT_EQ(r.angle, 0.25f);
}

TEST(Rectangle, CornersAndOutlineTurnAboutCentre) {
    const Rectangle r(FloatPoint(10, 10), 4, 2, 1.5707964f);
    // A quarter turn takes (-2, -1) to (1, -2).
    EXPECT_NEAR(r.getULPoint().x, 11, 1e-5);
    EXPECT_NEAR(r.getULPoint().y, 8, 1e-5);
    VC::PointList outline(4, nullptr);
    ASSERT_EQ(r.getOutline(outline), VC::kShapeDone);
    ASSERT_EQ(outline.count, 4);
    // The outline goes round the border from the turned upper left corner: upper left, upper
    // right, lower right, lower left, as named before the turn.
    const FloatPoint expected[] = {{11, 8}, {11, 12}, {9, 12}, {9, 8}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(outline[i].x, expected[i].x, 1e-5) << i;
        EXPECT_NEAR(outline[i].y, expected[i].y, 1e-5) << i;
    }
}

// An outline takes four points. With room for three in all, the call must refuse before writing,
// so the point already there survives.
TEST(Rectangle, OutlineIntoShortListIsRefusedAndLeavesIt) {
    VC::PointList outline(3, nullptr);
    outline.append(FloatPoint(7, 7));
    EXPECT_EQ(Rectangle(FloatPoint(10, 10), 4, 2, 0.3f).getOutline(outline),
              VC::kShapeOutlineTooShort);
    EXPECT_EQ(outline.count, 1);
    EXPECT_EQ(outline[0], FloatPoint(7, 7));
}

TEST(Rectangle, BoundingBoxOfTurnedRectangle) {
    const float a = 0.5235988f; // 30 degrees
    const VC::Box b = Rectangle(FloatPoint(10, 10), 4, 2, a).getBoundingBox();
    // Half extents of a turned rectangle add the projections of both half sides: 2 x 0.866 + 1 x
    // 0.5 = 2.232 across and 2 x 0.5 + 1 x 0.866 = 1.866 down.
    const double halfW = 2 * std::cos(a) + 1 * std::sin(a);
    const double halfH = 2 * std::sin(a) + 1 * std::cos(a);
    EXPECT_NEAR(b.p0.x, 10 - halfW, 1e-5);
    EXPECT_NEAR(b.p1.x, 10 + halfW, 1e-5);
    EXPECT_NEAR(b.p0.y, 10 - halfH, 1e-5);
    EXPECT_NEAR(b.p1.y, 10 + halfH, 1e-5);
}

// After the quarter turn the long side runs along y, so the shape reaches 1 across and 2 down from
// its centre. Offset (0.9, 1.9) is inside and (1.9, 0.9) is not. The last point is exactly a
// corner, and the border belongs to the shape.
TEST(Rectangle, ContainsInTurnedFrameWithBorder) {
    const Rectangle r(FloatPoint(10, 10), 4, 2, 1.5707964f);
    EXPECT_TRUE(r.contains(FloatPoint(10.9f, 11.9f)));
    EXPECT_FALSE(r.contains(FloatPoint(11.9f, 10.9f)));
    EXPECT_TRUE(Rectangle(FloatPoint(10, 10), 4, 2, 0).contains(FloatPoint(12, 11)));
}

TEST(Rectangle, TransformMovesCentreAndNormalisesAngle) {
    Rectangle r(FloatPoint(10, 10), 4, 2, 3.0f);
    VC::Transform t;
    t.translation = FloatPoint(1, 2);
    // This is where the translation puts the centre, so the turn leaves it there; turning before
    // translating would end elsewhere. The angle becomes 3.5, past pi, and wraps to about -2.783.
    // The inverse passes -pi and wraps back to 3.
    t.rotationOrigin = FloatPoint(11, 12);
    t.rotationAngle = 0.5f;
    t.cosOfRotation = std::cos(0.5f);
    t.sinOfRotation = std::sin(0.5f);
    r.transform(t);
    EXPECT_EQ(r.center, FloatPoint(11, 12));
    EXPECT_NEAR(r.angle, 3.5f - 6.2831855f, 1e-6);
    r.inverseTransform(t);
    EXPECT_NEAR(r.center.x, 10, 1e-5);
    EXPECT_NEAR(r.center.y, 10, 1e-5);
    EXPECT_NEAR(r.angle, 3.0f, 1e-6);
}

// Two levels divide centre and sizes by 4, with no half-pixel shift of the centre; the angle does
// not depend on scale.
TEST(Rectangle, DownscaleHalvesPerLevel) {
    Rectangle r(FloatPoint(16, 8), 40, 20, 0.7f);
    EXPECT_EQ(r.downscale(2), VC::kShapeDone);
    EXPECT_EQ(r.center, FloatPoint(4, 2));
    EXPECT_EQ(r.width, 10.0f);
    EXPECT_EQ(r.height, 5.0f);
    EXPECT_EQ(r.angle, 0.7f);
}

TEST(Rectangle, PrintsOneLine) {
    ::testing::internal::CaptureStdout();
    Rectangle(FloatPoint(1, 2), 3, 4, 0.5f).print();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Rectangle: center={1.00, 2.00}, width=3.00, height=4.00, angle=0.50(rads) or "
              "28.65(degs)\n");
}

} // namespace
