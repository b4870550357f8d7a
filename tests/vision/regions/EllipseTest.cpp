/*
 * Checks ellipses, which take full width and height where a circle takes a radius, together with a
 * turn angle in radians. Pixels are compared as sets with those of a circle or of a second
 * ellipse, and outlines and boxes with the ellipse equation. Other tests pin down what happens to
 * the caller's list when it is too short or when the size or angle is degenerate.
 */
#include "vision/regions/Ellipse.h"

#include "RegionModel.h"
#include "vision/geometry/Box.h"
#include "vision/regions/Circle.h"
#include "vision/regions/StreakOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using VC::Ellipse;
using VC::FloatPoint;
using VC::StreakList;

TEST(Ellipse, RoundEllipseIsNearlyTheCircle) {
    StreakList circle(40, nullptr);
    // Radius 8 corresponds to the full sizes of 16 below and gives 16 rows, well within the 40
    // places.
    VC::Circle(FloatPoint(20, 20), 8).rasterize(circle);
    const model::PixelSet round = model::pixelsOf(circle);
    for (float angle : {0.0f, 0.7f, 2.0f}) {
        StreakList runs(40, nullptr);
        ASSERT_EQ(Ellipse(FloatPoint(20, 20), 16, 16, angle).rasterize(runs), VC::kShapeDone);
        const model::PixelSet pixels = model::pixelsOf(runs);
        // Sampled half a pixel higher: at most a pixel at a row's ends, plus
        // the last row.
        EXPECT_LE(model::minus(pixels, round).size() + model::minus(round, pixels).size(), 40u);
    }
}

TEST(Ellipse, WithoutExtentHasNoPixels) {
    StreakList runs(10, nullptr);
    EXPECT_EQ(Ellipse(FloatPoint(0, 0), 0, 0, 0.3f).rasterize(runs), VC::kShapeDone);
    EXPECT_EQ(runs.count, 0);
}

TEST(Ellipse, EndsForAnyAngleValue) {
    // The sine and cosine of an infinite or NaN angle are NaN, so no particular pixels are
    // expected; the call has to return, report success and keep to one run per row.
    for (float angle : {1e30f, -1e30f, std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN()}) {
        StreakList runs(100, nullptr);
        const int status = Ellipse(FloatPoint(20, 20), 10, 6, angle).rasterize(runs);
        EXPECT_TRUE(status == VC::kShapeDone) << angle;
        EXPECT_TRUE(model::oneRunPerRow(runs));
    }
}

TEST(Ellipse, FullListStopsWithRunsWritten) {
    StreakList runs(3, nullptr);
    EXPECT_EQ(Ellipse(FloatPoint(20, 20), 10, 10, 0.4f).rasterize(runs), VC::kShapeStreakListFull);
    EXPECT_EQ(runs.count, 3);
    StreakList none(0, nullptr);
    EXPECT_EQ(Ellipse(FloatPoint(20, 20), 10, 10, 0.4f).rasterize(none), VC::kShapeStreakListFull);
}

TEST(Ellipse, OutlinePointsLieOnTheEllipse) {
    const Ellipse e(FloatPoint(30, 20), 16, 6, 0.6f);
    VC::PointList outline(16, nullptr);
    ASSERT_EQ(e.getOutline(outline), VC::kShapeDone);
    ASSERT_EQ(outline.count, 16);
    for (int i = 0; i < outline.count; ++i) {
        // Turning the point back by the angle gives u along the width and v along the height; the
        // half sizes 8 and 3 supply the divisors 64 and 9.
        const double c = std::cos(0.6), s = std::sin(0.6);
        const double u = c * (outline[i].x - 30) + s * (outline[i].y - 20);
        const double v = -s * (outline[i].x - 30) + c * (outline[i].y - 20);
        EXPECT_NEAR(u * u / 64 + v * v / 9, 1.0, 1e-4) << i;
    }
    // Place 0 is the end of the width axis, turned with the ellipse, not the point straight to the
    // right of the centre.
    EXPECT_NEAR(outline[0].x, 30 + 8 * std::cos(0.6), 1e-4);
}

TEST(Ellipse, OutlineIntoShortListIsRefusedAndEmptiesIt) {
    VC::PointList outline(3, nullptr);
    outline.append(FloatPoint(7, 7));
    EXPECT_EQ(Ellipse(FloatPoint(30, 20), 16, 6, 0.6f).getOutline(outline),
              VC::kShapeOutlineTooShort);
    // Unlike the circle, a refused ellipse outline also drops the points the caller already had in
    // the list.
    EXPECT_EQ(outline.count, 0);
}

TEST(Ellipse, BoundingBoxOfTurnedEllipse) {
    // A quarter turn swaps the extents: half the width, 8, now runs along y and half the height,
    // 3, along x.
    const VC::Box b = Ellipse(FloatPoint(30, 20), 16, 6, 1.5707964f).getBoundingBox();
    EXPECT_NEAR(b.p0.x, 27, 1e-4);
    EXPECT_NEAR(b.p1.x, 33, 1e-4);
    EXPECT_NEAR(b.p0.y, 12, 1e-4);
    EXPECT_NEAR(b.p1.y, 28, 1e-4);
}

TEST(Ellipse, ContainsInTurnedFrame) {
    const Ellipse e(FloatPoint(30, 20), 16, 6, 1.5707964f);
    EXPECT_TRUE(e.contains(FloatPoint(30, 27.9f)));
    // 7.9 lies within the half size of 8, but this point is on the turned short axis, where the
    // limit is 3.
    EXPECT_FALSE(e.contains(FloatPoint(37.9f, 20)));
}

TEST(Ellipse, AreaUsesFullSizes) {
    EXPECT_NEAR(Ellipse(FloatPoint(0, 0), 4, 2, 0).area(), 25.13f, 0.01f);
}

TEST(Ellipse, TransformAndRasterizeMovesACopy) {
    const Ellipse e(FloatPoint(20, 20), 12, 6, 0.3f);
    VC::Transform t;
    t.translation = FloatPoint(5, 0);
    StreakList moved(40, nullptr), direct(40, nullptr);
    ASSERT_EQ(e.transformAndRasterize(t, moved), VC::kShapeDone);
    Ellipse(FloatPoint(25, 20), 12, 6, 0.3f).rasterize(direct);
    EXPECT_EQ(model::pixelsOf(moved), model::pixelsOf(direct));
    // The call is made on a const ellipse, and its centre must still be the one before the move.
    EXPECT_EQ(e.center, FloatPoint(20, 20));
}

TEST(Ellipse, PrintsOneLine) {
    ::testing::internal::CaptureStdout();
    Ellipse(FloatPoint(1, 2), 3, 4, 0.5f).print();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Ellipse: center={1.00, 2.00}, width=3.00, height=4.00, angle=0.50(rads) or "
              "28.65(degs)\n");
}

} // namespace
