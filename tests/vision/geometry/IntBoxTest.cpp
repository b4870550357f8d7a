/*
 * Checks an integer box whose two corners are both part of it, so that 0 to 9 is ten pixels wide.
 * Rasterised runs are expanded into sets of pixels and compared with a plain double loop or with
 * the float box, whose far edge lies one past the last pixel. The remaining tests follow the
 * corners through transforms, downscaling, outline and centre, including reversed corners and the
 * ends of the int32 range.
 */
#include "vision/geometry/IntBox.h"
#include "vision/geometry/Box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace {

using PixelSet = std::set<std::pair<int, int>>; // (row, column)

// Expands each run with both ends included. A set hides the order of runs and any overlap between
// them, so a test that cares about the number of runs has to check list.count as well.
PixelSet streakPixels(const VC::StreakList& list) {
    PixelSet pixels;
    for (int32_t i = 0; i < list.count; ++i)
        for (int c = list[i].start; c <= list[i].end; ++c)
            pixels.insert({list[i].row, c});
    return pixels;
}

// Independent model: the pixels x0..x1 by y0..y1, both corners included.
PixelSet modelPixels(int x0, int y0, int x1, int y1) {
    // Reversed corners leave a loop without a pass, so the model of such a box is the empty set.
    PixelSet pixels;
    for (int r = y0; r <= y1; ++r)
        for (int c = x0; c <= x1; ++c)
            pixels.insert({r, c});
    return pixels;
}

void expectCorners(const VC::IntBox& b, int x0, int y0, int x1, int y1) {
    EXPECT_EQ(b.p0.x, x0);
    EXPECT_EQ(b.p0.y, y0);
    EXPECT_EQ(b.p1.x, x1);
    EXPECT_EQ(b.p1.y, y1);
}

TEST(IntBoxTest, NewBoxHasCornersAtOrigin) {
    expectCorners(VC::IntBox(), 0, 0, 0, 0);
}

// The integer box 0..9 and the float box 0..10 cover the same ten columns and rows. The count
// check adds that each row gives a single run, which the sets alone would not show.
TEST(IntBoxTest, RasterisesSameRunsAsCoveringFloatBox) {
    VC::StreakList fromInt(32, nullptr);
    VC::StreakList fromFloat(32, nullptr);
    const VC::IntBox box(0, 0, 9, 9);
    EXPECT_EQ(box.rasterize(fromInt), VC::kShapeDone);
    EXPECT_EQ(VC::Box(0, 0, 10, 10).rasterize(fromFloat), VC::kShapeDone);
    ASSERT_EQ(fromInt.count, 10);
    EXPECT_EQ(streakPixels(fromInt), streakPixels(fromFloat));
    const VC::Box bounds = box.getBoundingBox();
    EXPECT_EQ(bounds.p0, VC::FloatPoint(0, 0));
    EXPECT_EQ(bounds.p1, VC::FloatPoint(10, 10));
}

TEST(IntBoxTest, RasterisesInclusivePixels) {
    VC::StreakList list(32, nullptr);
    // The ranges cross on purpose: x0 = 3 with x1 = -3 is a reversed box, which must report
    // success and give no pixels.
    for (int x0 = -2; x0 <= 3; ++x0)
        for (int x1 = -3; x1 <= 4; ++x1)
            for (int y0 : {-1, 0, 5})
                for (int y1 : {-2, 0, 5, 9}) {
                    // One list serves all the boxes, so rasterize has to empty it first; runs left
                    // from the previous box would show up in the comparison.
                    ASSERT_EQ(VC::IntBox(x0, y0, x1, y1).rasterize(list), VC::kShapeDone);
                    EXPECT_EQ(streakPixels(list), modelPixels(x0, y0, x1, y1));
                }
}

TEST(IntBoxTest, BoundingBoxRoundTripsThroughFloatBox) {
    // Going to float adds one to the far corner and coming back takes it off again: the single
    // pixel (3, 7) becomes the area (3, 7) to (4, 8) and returns as (3, 7).
    for (const auto& b :
         {VC::IntBox(0, 0, 9, 9), VC::IntBox(3, 7, 3, 7), VC::IntBox(5, 1, 700, 470)}) {
        const VC::IntBox back = b.getBoundingBox().getBoundingIntBox();
        expectCorners(back, b.p0.x, b.p0.y, b.p1.x, b.p1.y);
    }
}

TEST(IntBoxTest, TranslationTruncatesTowardZero) {
    struct Case {
        float dx;
        float dy;
        int x0;
        int y0;
        int x1;
        int y1;
    };
    // Truncation drops the fraction on both sides of zero: -0.6 moves nothing and -1.7 moves by
    // -1, where rounding down would give -1 and -2. Both corners shift by the same whole number,
    // so the size stays.
    const std::vector<Case> cases = {
        {0.6f, 0.0f, 0, 0, 9, 9},   {-0.6f, 0.0f, 0, 0, 9, 9},   {1.2f, 0.0f, 1, 0, 10, 9},
        {0.0f, -1.7f, 0, -1, 9, 8}, {-2.0f, 3.0f, -2, 3, 7, 12},
    };
    for (const auto& c : cases) {
        VC::Transform t;
        t.translation = VC::FloatPoint(c.dx, c.dy);
        VC::IntBox box(0, 0, 9, 9);
        box.transform(t);
        expectCorners(box, c.x0, c.y0, c.x1, c.y1);
    }
}

TEST(IntBoxTest, RotationMovesCentreAndKeepsPixelSize) {
    VC::Transform t;
    // The angle, its cosine and its sine are separate fields of the transform, so the test sets
    // all three to agree on a half turn.
    t.rotationOrigin = VC::FloatPoint(0, 0);
    t.rotationAngle = 3.1415927f;
    t.cosOfRotation = -1.0f;
    t.sinOfRotation = 0.0f;
    VC::IntBox box(10, 20, 13, 21);
    // Centre (12, 21) turned half about the origin is (-12, -21).
    box.transform(t);
    // The box is 4 by 2 pixels, so the new corner is (-12 - 2, -21 - 1) = (-14, -22) and the far
    // one lies 3 and 1 further on. The inverse has to restore the exact starting corners.
    expectCorners(box, -14, -22, -11, -21);
    box.inverseTransform(t);
    expectCorners(box, 10, 20, 13, 21);
}

TEST(IntBoxTest, TransformAndRasterizeLeavesBoxUnchanged) {
    VC::Transform t;
    t.translation = VC::FloatPoint(2, 1);
    const VC::IntBox box(0, 0, 1, 1);
    VC::StreakList list(8, nullptr);
    EXPECT_EQ(box.transformAndRasterize(t, list), VC::kShapeDone);
    EXPECT_EQ(streakPixels(list), modelPixels(2, 1, 3, 2));
    expectCorners(box, 0, 0, 1, 1);
}

// Ten rows do not fit into two places: the call fails but the first two runs stay in the list. A
// list without storage gives the same result code.
TEST(IntBoxTest, FullOrMissingListFails) {
    VC::StreakList small(2, nullptr);
    EXPECT_EQ(VC::IntBox(0, 0, 9, 9).rasterize(small), VC::kShapeStreakListFull);
    EXPECT_EQ(small.count, 2);
    VC::StreakList none(0, nullptr);
    EXPECT_EQ(VC::IntBox(0, 0, 9, 9).rasterize(none), VC::kShapeStreakListFull);
}

// Coordinates are cut toward zero before the comparison, so 9.99 counts as 9 and -0.5 as 0, both
// inside. NaN and 1e30 have no int32 value and must be refused before any conversion. A reversed
// box contains nothing, even for x = 3 between its corners 5 and 2.
TEST(IntBoxTest, ContainsByTruncatedCoordinates) {
    const VC::IntBox box(0, 0, 9, 9);
    EXPECT_TRUE(box.contains(VC::FloatPoint(9.99f, 0)));
    EXPECT_TRUE(box.contains(VC::FloatPoint(-0.5f, 4)));
    EXPECT_FALSE(box.contains(VC::FloatPoint(10, 0)));
    EXPECT_FALSE(box.contains(VC::FloatPoint(-1, 0)));
    EXPECT_FALSE(box.contains(VC::FloatPoint(std::nanf(""), 0)));
    EXPECT_FALSE(box.contains(VC::FloatPoint(1e30f, 0)));
    EXPECT_FALSE(VC::IntBox(5, 0, 2, 9).contains(VC::FloatPoint(3, 3)));
}

// The argument is a power of two: 1 halves and 2 divides by four, so 751 becomes 187. Negative
// corners show the rounding: -3 halves to -1, while an arithmetic shift would give -2.
TEST(IntBoxTest, DownscaleDividesTowardZero) {
    VC::IntBox box(-3, 5, 7, 9);
    EXPECT_EQ(box.downscale(1), VC::kShapeDone);
    expectCorners(box, -1, 2, 3, 4);
    box = VC::IntBox(100, 40, 751, 479);
    box.downscale(2);
    expectCorners(box, 25, 10, 187, 119);
}

TEST(IntBoxTest, OutlineCoversWholePixels) {
    const VC::IntBox box(1, 2, 3, 5);
    // Four corners need four places; with three the call must fail before it writes any of them.
    VC::PointList small(3, nullptr);
    EXPECT_EQ(box.getOutline(small), VC::kShapeOutlineTooShort);
    EXPECT_EQ(small.count, 0);
    VC::PointList outline(4, nullptr);
    ASSERT_EQ(box.getOutline(outline), VC::kShapeDone);
    ASSERT_EQ(outline.count, 4);
    EXPECT_EQ(outline[0], VC::FloatPoint(1, 2));
    EXPECT_EQ(outline[1], VC::FloatPoint(4, 2));
    EXPECT_EQ(outline[2], VC::FloatPoint(4, 6));
    EXPECT_EQ(outline[3], VC::FloatPoint(1, 6));
}

// The centre is that of the covered area, (p0 + p1 + 1) / 2: columns 0 to 9 give 5, and the single
// column 2 gives 2.5.
TEST(IntBoxTest, CentreOfPixelArea) {
    EXPECT_EQ(VC::IntBox(0, 0, 9, 9).getCenter(), VC::FloatPoint(5, 5));
    EXPECT_EQ(VC::IntBox(2, 3, 2, 6).getCenter(), VC::FloatPoint(2.5f, 5));
}

// The sum for the centre, the far edge at kMax + 1 and the translated corner all leave the int32
// range. The first two must come out as their true values, 0 and 2147483648, and the moved corner
// must stop at kMax.
TEST(IntBoxTest, ExtremeCornersDoNotOverflow) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    VC::IntBox box(kMin, kMin, kMax, kMax);
    EXPECT_EQ(box.getCenter(), VC::FloatPoint(0, 0));
    EXPECT_EQ(box.getBoundingBox().p1, VC::FloatPoint(2147483648.0f, 2147483648.0f));
    VC::Transform t;
    t.translation = VC::FloatPoint(1e9f, 0);
    box.transform(t);
    EXPECT_EQ(box.p1.x, kMax);
    VC::StreakList list(2, nullptr);
    // Columns are cut to the 16-bit limit of 32767, and the two-place list ends the call early
    // although the box has 2^31 rows.
    EXPECT_EQ(VC::IntBox(0, 0, kMax, kMax).rasterize(list), VC::kShapeStreakListFull);
    EXPECT_EQ(list[0].end, 32767);
}

TEST(IntBoxTest, PrintsCorners) {
    testing::internal::CaptureStdout();
    VC::IntBox(-1, 2, 30, 400).print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "IntBox: {-1, 2} to {30, 400}\n");
}

} // namespace
