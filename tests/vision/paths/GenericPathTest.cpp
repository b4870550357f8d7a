/*
 * Checks a holder that is either nil or contains one linear or circular path and answers geometry
 * calls from what it holds. The helpers linear() and circular() build a fresh path for each use,
 * so a test may change its copy freely. Calls that move or scale the path are verified by fetching
 * the held path again, which shows that the result was stored back and not applied to a temporary.
 */
#include "vision/paths/GenericPath.h"
#include "vision/geometry/Box.h"
#include "vision/images/Image.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using VC::CircularPath;
using VC::FloatPoint;
using VC::GenericPath;
using VC::LinearPath;

constexpr float kHalfPi = 1.5707964f;

LinearPath linear() {
    return LinearPath(FloatPoint(1, 1), FloatPoint(5, 1), 7.0f, 2.0f, 3.0f);
}

// The arc runs from (30, 20) to (20, 30), a quarter turn about (20, 20).
CircularPath circular() {
    return CircularPath(FloatPoint(20, 20), 10.0f, 0.0f, kHalfPi, true, 4.0f, 1.0f, 1.0f);
}

// The capture must be fetched before another one begins, as googletest allows one stdout capture
// at a time.
std::string printed(const GenericPath& path) {
    testing::internal::CaptureStdout();
    path.print();
    return testing::internal::GetCapturedStdout();
}

TEST(GenericPathTest, NilPathHasNoGeometry) {
    const GenericPath nil;
    EXPECT_EQ(nil.getTypeId(), GenericPath::kNilPath);
    EXPECT_EQ(nil.getStartPoint(), FloatPoint(0, 0));
    EXPECT_EQ(nil.getCenter(), FloatPoint(0, 0));
    EXPECT_EQ(nil.getSpineSampleCount(), 0);
    EXPECT_FLOAT_EQ(nil.getSpineLength(), 0.0f);
    EXPECT_FALSE(nil.isClosed());
    EXPECT_FALSE(nil.contains(FloatPoint(0, 0)));
    const VC::Box box = nil.getBoundingBox();
    EXPECT_EQ(box.p1, FloatPoint(0, 0));
    VC::StreakList streaks(4, nullptr);
    EXPECT_EQ(nil.rasterize(streaks), VC::kPathInvalid);
    EXPECT_EQ(nil.transformAndRasterize(VC::Transform(), streaks), VC::kPathInvalid);
    VC::GrayImage image(8, 8);
    VC::GrayImage band(4, 4);
    EXPECT_EQ(nil.sampleImage(image, band), VC::kPathInvalid);
    EXPECT_EQ(printed(nil), "(Generic) Nil Path\n");
}

TEST(GenericPathTest, HoldsALinearPathWithItsOwnValues) {
    const GenericPath path(linear());
    EXPECT_EQ(path.getTypeId(), GenericPath::kLinearPath);
    // Its own fields stay as constructed; the held path keeps its rates.
    EXPECT_FLOAT_EQ(path.spineSampleRate, 1.0f);
    // The ends are 4 apart, which counts as a spine length of 5; at 2 samples a pixel that makes
    // 10. The 21 rows are the span of 7 at 3 a pixel.
    EXPECT_EQ(path.getSpineSampleCount(), 10);
    EXPECT_EQ(path.getSpanSampleCount(), 21);
    EXPECT_FLOAT_EQ(path.getSpan(), 7.0f);
    const LinearPath back = path.getLinearPath();
    EXPECT_EQ(back.endPoint, FloatPoint(5, 1));
    EXPECT_FLOAT_EQ(back.spanSampleRate, 3.0f);
    // Searching backward from position 0 can match only at the very start, so this tests a prefix
    // and leaves the rest of the text open.
    EXPECT_EQ(printed(path).rfind("(Generic) LinearPath: startPoint={1.00, 1.00}", 0), 0u);
}

TEST(GenericPathTest, StoresMovedPathsBack) {
    GenericPath path;
    path.setCircularPath(circular());
    VC::Transform shift;
    shift.translation = FloatPoint(3, 4);
    path.transform(shift);
    EXPECT_EQ(path.getCircularPath().center, FloatPoint(23, 24));
    EXPECT_EQ(path.downscale(1), 0);
    EXPECT_FLOAT_EQ(path.getCircularPath().spineRadius, 5.0f);
    EXPECT_TRUE(path.getCircularPath().positiveDirection);
    path.inverseTransform(shift);
    // Downscaling halved the centre (23, 24) to (11.5, 12). The shift is taken off at its full
    // size, so the centre does not come back to half of (20, 20).
    EXPECT_EQ(path.getCircularPath().center, FloatPoint(8.5f, 8));
}

// The expected span has nothing to do with the held 7: it is 13 times the factor at 2, but remains
// 13 at 0.5 instead of dropping to 6.5.
TEST(GenericPathTest, ScalePathKeepsTheEndsAndResetsSpanAndRates) {
    const struct {
        float factor;
        FloatPoint start;
        FloatPoint end;
        float span;
    } cases[] = {
        {2.0f, FloatPoint(2, 2), FloatPoint(10, 2), 26.0f},
        {0.5f, FloatPoint(0.5f, 0.5f), FloatPoint(2.5f, 0.5f), 13.0f},
    };
    for (const auto& c : cases) {
        GenericPath path(linear());
        path.scalePath(c.factor);
        const LinearPath scaled = path.getLinearPath();
        EXPECT_EQ(scaled.startPoint, c.start) << c.factor;
        EXPECT_EQ(scaled.endPoint, c.end) << c.factor;
        EXPECT_FLOAT_EQ(scaled.span, c.span) << c.factor;
        EXPECT_FLOAT_EQ(scaled.spineSampleRate, 1.0f);
        EXPECT_FLOAT_EQ(scaled.spanSampleRate, 1.0f);
    }
}

TEST(GenericPathTest, ScalePathTurnsAnArcIntoTheLineBetweenItsEnds) {
    GenericPath path;
    path.setCircularPath(circular());
    // Only the arc's end points survive, each multiplied by 2; the bend between them and its
    // direction are lost.
    path.scalePath(2.0f);
    ASSERT_EQ(path.getTypeId(), GenericPath::kLinearPath);
    const LinearPath line = path.getLinearPath();
    EXPECT_NEAR(line.startPoint.x, 60.0f, 1e-4f);
    EXPECT_NEAR(line.startPoint.y, 40.0f, 1e-4f);
    EXPECT_NEAR(line.endPoint.x, 40.0f, 1e-4f);
    EXPECT_NEAR(line.endPoint.y, 60.0f, 1e-4f);
}

TEST(GenericPathTest, ScalePathLeavesANilPathNil) {
    GenericPath nil;
    nil.scalePath(2.0f);
    EXPECT_EQ(nil.getTypeId(), GenericPath::kNilPath);
}

TEST(GenericPathTest, EqualityComparesKindAndEveryValue) {
    GenericPath nil;
    GenericPath a(linear());
    LinearPath other = linear();
    // Each unequal pair of the same kind differs in a single value, here the span rate and below
    // the direction, so a comparison that forgot that value would fail.
    other.spanSampleRate = 3.5f;
    GenericPath b(other);
    GenericPath c1;
    c1.setCircularPath(circular());
    CircularPath turned = circular();
    turned.positiveDirection = false;
    GenericPath c2;
    c2.setCircularPath(turned);
    EXPECT_TRUE(nil.isEqual(GenericPath()));
    EXPECT_TRUE(a.isEqual(GenericPath(linear())));
    EXPECT_FALSE(a.isEqual(b));
    EXPECT_FALSE(a.isEqual(nil));
    EXPECT_FALSE(nil.isEqual(a));
    EXPECT_TRUE(c1.isEqual(c1));
    EXPECT_FALSE(c1.isEqual(c2));
    EXPECT_FALSE(c1.isEqual(a));
}

TEST(GenericPathTest, CopiesTakeTheHeldPath) {
    GenericPath a;
    a.setCircularPath(circular());
    GenericPath copy;
    // Assigning to an existing nil path tests the assignment operator; initialising from a would
    // have tested the copy constructor.
    copy = a;
    EXPECT_TRUE(copy.isEqual(a));
    EXPECT_NEAR(copy.getSpineLength(), 10.0f * kHalfPi, 1e-4f);
}

} // namespace
