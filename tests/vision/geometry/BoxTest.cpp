/*
 * Checks a box with float corners: which pixels it covers, its integer bounds, point tests,
 * transforms, outline, scaling and printing. Rasterising writes one run per covered row into a
 * streak list, with both end columns included, and replaces what the list held. The results are
 * compared with an independent model of pixel centres and, where truncation toward zero departs
 * from it, with numbers worked by hand. Lists that are too small and coordinates beyond the
 * integer range must give a status or a limit value.
 */
#include "vision/geometry/Box.h"
#include "vision/geometry/IntBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace {

using PixelSet = std::set<std::pair<int, int>>; // (row, column)

// Large enough for the farthest edge used with the model, 12.5, whose last pixel is 12.
constexpr int kModelSize = 14;

// Independent model: a pixel belongs to a box when its centre lies in
// (x0, x1] x (y0, y1]. Truncation toward zero departs from it for far edges
// below 0.5, so the model is used for far edges from 0.5 on.
PixelSet modelPixels(const VC::Box& box) {
    PixelSet pixels;
    for (int r = 0; r < kModelSize; ++r) {
        for (int c = 0; c < kModelSize; ++c) {
            const double cx = c + 0.5;
            const double cy = r + 0.5;
            // A centre on the near edge is out and one on the far edge is in: from 0.5 to 2.5 the
            // pixels are 1 and 2, not 0.
            if (box.p0.x < cx && cx <= box.p1.x && box.p0.y < cy && cy <= box.p1.y)
                pixels.insert({r, c});
        }
    }
    return pixels;
}

// A set hides pixels written twice, so expectRowsAscending is needed beside it to rule out
// repeated rows.
PixelSet streakPixels(const VC::StreakList& list) {
    PixelSet pixels;
    for (int32_t i = 0; i < list.count; ++i)
        for (int c = list[i].start; c <= list[i].end; ++c)
            pixels.insert({list[i].row, c});
    return pixels;
}

// Each row must be exactly one more than the last, so there are neither gaps nor second runs in a
// row.
void expectRowsAscending(const VC::StreakList& list) {
    for (int32_t i = 1; i < list.count; ++i)
        EXPECT_EQ(list[i].row, list[i - 1].row + 1);
}

TEST(BoxTest, TenByTenRasterisesToRowsAndColumnsZeroToNine) {
    VC::StreakList list(32, nullptr);
    EXPECT_EQ(VC::Box(0, 0, 10, 10).rasterize(list), VC::kShapeDone);
    ASSERT_EQ(list.count, 10);
    for (int32_t i = 0; i < list.count; ++i) {
        EXPECT_EQ(list[i].row, i);
        EXPECT_EQ(list[i].start, 0);
        EXPECT_EQ(list[i].end, 9);
    }
}

TEST(BoxTest, RasterisesPixelsWhoseCentresLieInside) {
    const std::vector<float> coords = {0.0f,  0.25f, 0.4f,  0.5f,  0.6f, 1.0f, 1.5f,
                                       2.49f, 2.5f,  2.51f, 3.75f, 7.0f, 12.5f};
    VC::StreakList list(32, nullptr);
    for (float x0 : coords)
        for (float x1 : coords)
            for (float y0 : {0.0f, 0.5f, 2.6f})
                for (float y1 : {0.5f, 0.6f, 3.5f, 9.9f}) {
                    // Far edges below half a pixel do not follow the model; a test of their own
                    // covers them.
                    if (x1 < 0.5f)
                        continue;
                    const VC::Box box(x0, y0, x1, y1);
                    // A leftover run that must be gone afterwards; if rasterising added to the
                    // list, pixel (99, 99) would show up in the comparison.
                    list.append(VC::Streak(99, 99, 99));
                    ASSERT_EQ(box.rasterize(list), VC::kShapeDone);
                    EXPECT_EQ(streakPixels(list), modelPixels(box))
                        << x0 << " " << y0 << " " << x1 << " " << y1;
                    expectRowsAscending(list);
                }
}

// 0.4 - 0.5 is -0.1, which truncates to 0, so pixel 0 is filled although its centre lies outside
// the box.
TEST(BoxTest, FarEdgeBelowHalfPixelTruncatesToPixelZero) {
    VC::StreakList list(8, nullptr);
    EXPECT_EQ(VC::Box(0, 0, 0.4f, 0.4f).rasterize(list), VC::kShapeDone);
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list[0].row, 0);
    EXPECT_EQ(list[0].start, 0);
    EXPECT_EQ(list[0].end, 0);
}

// The left edge 5 lies beyond the right edge 2. That counts as an empty shape, not as an error, so
// the status is still done.
TEST(BoxTest, InvertedBoxHasNoRunsAndContainsNothing) {
    const VC::Box box(5, 5, 2, 8);
    VC::StreakList list(8, nullptr);
    EXPECT_EQ(box.rasterize(list), VC::kShapeDone);
    EXPECT_EQ(list.count, 0);
    EXPECT_FALSE(box.contains(VC::FloatPoint(3, 6)));
    EXPECT_FALSE(box.contains(VC::FloatPoint(5, 6)));
}

// Of ten rows only the first three fit. They stay in the list, and the status is what tells the
// caller that the shape is incomplete.
TEST(BoxTest, FullListStopsWithRunsAlreadyWritten) {
    VC::StreakList list(3, nullptr);
    EXPECT_EQ(VC::Box(0, 0, 10, 10).rasterize(list), VC::kShapeStreakListFull);
    ASSERT_EQ(list.count, 3);
    EXPECT_EQ(list[2].row, 2);
}

TEST(BoxTest, ListWithoutStorageFails) {
    VC::StreakList none(0, nullptr);
    EXPECT_EQ(VC::Box(0, 0, 10, 10).rasterize(none), VC::kShapeStreakListFull);
    // A heap of 256 bytes cannot hold 1000 streaks, so the list exists but has no storage.
    // Rasterising must answer as it does for a list of capacity zero.
    alignas(16) static unsigned char buffer[256];
    BlockHeap heap;
    heap.init(buffer, sizeof buffer);
    VC::StreakList failed(1000, &heap);
    ASSERT_TRUE(failed.allocationFailed);
    EXPECT_EQ(VC::Box(0, 0, 10, 10).rasterize(failed), VC::kShapeStreakListFull);
}

TEST(BoxTest, BoundingIntBoxTruncatesHalfPixelsInward) {
    const VC::IntBox b = VC::Box(0.4f, 0.6f, 9.6f, 9.4f).getBoundingIntBox();
    EXPECT_EQ(b.p0.x, 0);
    EXPECT_EQ(b.p0.y, 1);
    EXPECT_EQ(b.p1.x, 9);
    EXPECT_EQ(b.p1.y, 8);
}

// Corners x0 + 0.5 and x1 - 0.5 truncated toward zero, worked by hand: left of
// the origin this keeps the pixel nearer to zero, not the pixel whose centre
// lies inside.
TEST(BoxTest, BoundingIntBoxTruncatesTowardZeroLeftOfTheOrigin) {
    // In the first case -3 + 0.5 = -2.5 becomes -2 and -1 - 0.5 = -1.5 becomes -1. In the last,
    // -10.2 gives -9.7 and so -9, and -4.7 gives -5.2 and so -5.
    const struct {
        VC::Box box;
        int x0, y0, x1, y1;
    } cases[] = {
        {VC::Box(-3, -3, -1, -1), -2, -2, -1, -1},
        {VC::Box(-0.4f, -0.6f, 0.4f, 0.6f), 0, 0, 0, 0},
        {VC::Box(-10.2f, 2, -4.7f, 5), -9, 2, -5, 4},
    };
    for (const auto& c : cases) {
        const VC::IntBox b = c.box.getBoundingIntBox();
        EXPECT_EQ(b.p0.x, c.x0) << c.box.p0.x;
        EXPECT_EQ(b.p0.y, c.y0) << c.box.p0.x;
        EXPECT_EQ(b.p1.x, c.x1) << c.box.p0.x;
        EXPECT_EQ(b.p1.y, c.y1) << c.box.p0.x;
    }
}

// Values too large for an integer end at its limits, and NaN becomes 0.
TEST(BoxTest, CoordinatesFromFilesOutsideIntRangeAreDefined) {
    const VC::Box huge(-1e30f, 0.0f, 1e30f, std::numeric_limits<float>::quiet_NaN());
    const VC::IntBox b = huge.getBoundingIntBox();
    EXPECT_EQ(b.p0.x, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(b.p1.x, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(b.p1.y, 0);
    VC::StreakList list(4, nullptr);
    EXPECT_EQ(VC::Box(0, 0, 1e30f, 1e30f).rasterize(list), VC::kShapeStreakListFull);
    EXPECT_EQ(list.count, 4);
    // A run's columns stop at the largest signed 16-bit value, so the far edge does not wrap to a
    // negative column.
    EXPECT_EQ(list[0].end, 32767);
}

// Both borders belong to the box here, unlike in rasterising, where a pixel centre on the near
// edge is left out. NaN is outside because comparisons with it are false.
TEST(BoxTest, ContainsIncludesBorder) {
    const VC::Box box(1, 2, 4, 6);
    EXPECT_TRUE(box.contains(VC::FloatPoint(1, 2)));
    EXPECT_TRUE(box.contains(VC::FloatPoint(4, 6)));
    EXPECT_TRUE(box.contains(VC::FloatPoint(2.5f, 3)));
    EXPECT_FALSE(box.contains(VC::FloatPoint(4.01f, 3)));
    EXPECT_FALSE(box.contains(VC::FloatPoint(std::nanf(""), 3)));
}

TEST(BoxTest, TransformMovesCentreAndKeepsSize) {
    VC::Transform t;
    t.rotationOrigin = VC::FloatPoint(0, 0);
    // Sine and cosine are fields of their own, set by hand to match the angle. The exact 0 and 1
    // make the results exact, so they can be compared without a tolerance.
    t.rotationAngle = 1.5707964f;
    t.cosOfRotation = 0.0f;
    t.sinOfRotation = 1.0f;
    VC::Box box(0, 0, 4, 2);
    box.transform(t);
    // Centre (2, 1) turned a quarter about the origin is (-1, 2).
    EXPECT_EQ(box.getCenter(), VC::FloatPoint(-1, 2));
    // The half size of 2 by 1 is laid around the new centre. The box stays 4 wide and 2 high; its
    // sides do not turn with it.
    EXPECT_EQ(box.p0, VC::FloatPoint(-3, 1));
    EXPECT_EQ(box.p1, VC::FloatPoint(1, 3));
    box.inverseTransform(t);
    EXPECT_EQ(box.p0, VC::FloatPoint(0, 0));
    EXPECT_EQ(box.p1, VC::FloatPoint(4, 2));
}

// Moved by 3, the box spans x from 3 to 5 and so covers columns 3 and 4, while the original
// corners stay as they were.
TEST(BoxTest, TransformAndRasterizeLeavesBoxUnchanged) {
    VC::Transform t;
    t.translation = VC::FloatPoint(3, 0);
    const VC::Box box(0, 0, 2, 2);
    VC::StreakList list(8, nullptr);
    EXPECT_EQ(box.transformAndRasterize(t, list), VC::kShapeDone);
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list[0].start, 3);
    EXPECT_EQ(list[0].end, 4);
    EXPECT_EQ(box.p0, VC::FloatPoint(0, 0));
    EXPECT_EQ(box.p1, VC::FloatPoint(2, 2));
}

// A list with room for three points is refused before anything is written, so its old point
// survives. With enough room the old point is replaced by the four corners, which run round the
// box from p0, first along x.
TEST(BoxTest, OutlineNeedsFourPlaces) {
    const VC::Box box(1, 2, 3, 5);
    VC::PointList small(3, nullptr);
    small.append(VC::FloatPoint(9, 9));
    EXPECT_EQ(box.getOutline(small), VC::kShapeOutlineTooShort);
    EXPECT_EQ(small.count, 1);
    EXPECT_EQ(small[0], VC::FloatPoint(9, 9));

    VC::PointList outline(6, nullptr);
    outline.append(VC::FloatPoint(9, 9));
    ASSERT_EQ(box.getOutline(outline), VC::kShapeDone);
    ASSERT_EQ(outline.count, 4);
    EXPECT_EQ(outline[0], VC::FloatPoint(1, 2));
    EXPECT_EQ(outline[1], VC::FloatPoint(3, 2));
    EXPECT_EQ(outline[2], VC::FloatPoint(3, 5));
    EXPECT_EQ(outline[3], VC::FloatPoint(1, 5));
}

// Two levels divide by four, without rounding: 16.5 becomes 4.125.
TEST(BoxTest, DownscaleHalvesPerLevel) {
    VC::Box box(4, 8, 12, 16.5f);
    EXPECT_EQ(box.downscale(2), VC::kShapeDone);
    EXPECT_EQ(box.p0, VC::FloatPoint(1, 2));
    EXPECT_EQ(box.p1, VC::FloatPoint(3, 4.125f));
}

TEST(BoxTest, PrintsCorners) {
    testing::internal::CaptureStdout();
    VC::Box(0.4f, 0.6f, 9.6f, 9.4f).print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Box: {0.40, 0.60} to {9.60, 9.40}\n");
}

// The centre is the mean of the corners, (1 + 4) / 2 and (2 + 7) / 2, with the fractions kept.
TEST(BoxTest, BoundingBoxAndCentre) {
    const VC::Box box(1, 2, 4, 7);
    const VC::Box copy = box.getBoundingBox();
    EXPECT_EQ(copy.p0, box.p0);
    EXPECT_EQ(copy.p1, box.p1);
    EXPECT_EQ(box.getCenter(), VC::FloatPoint(2.5f, 4.5f));
}

} // namespace
