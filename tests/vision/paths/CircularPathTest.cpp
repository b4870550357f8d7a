/*
 * Compares an arc-shaped band's lengths, mapped positions, sampled greys, hit tests and rasterized
 * runs with values worked out by hand. Cases mostly build their path through arc(), whose fixed
 * centre and radius make the expected coordinates easy to derive; those that need another centre
 * or rate call the constructor directly. Angles are in radians, and a positive sine points toward
 * larger y. The tests share no state, so each can run alone.
 */
#include "vision/paths/CircularPath.h"
#include "vision/geometry/Angle.h"
#include "vision/geometry/Box.h"
#include "vision/images/Image.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using VC::CircularPath;
using VC::FloatPoint;
using VC::GrayImage;

constexpr float kHalfPi = 1.5707964f;

// The span of 4 lies evenly about the radius, so the default arc belongs to the ring between radii
// 8 and 12; many expected values below rest on that.
CircularPath arc(float a0, float a1, bool positive, float radius = 10.0f) {
    return CircularPath(FloatPoint(32, 32), radius, a0, a1, positive, 4.0f, 1.0f, 1.0f);
}

TEST(CircularPathTest, ArcLengthFollowsTheDirection) {
    // The length is the radius times the angle swept in the chosen direction: 0 to a quarter turn
    // gives 15.7 forward but 47.1 backward, the long way round. Equal angles sweep nothing, not a
    // full turn.
    const struct {
        float a0;
        float a1;
        bool positive;
        float arc;
    } cases[] = {
        {0.0f, kHalfPi, true, kHalfPi},
        {0.0f, kHalfPi, false, 3.0f * kHalfPi},
        {-kHalfPi, kHalfPi, true, VC::kPi},
        {1.0f, 1.0f, true, 0.0f},
    };
    for (const auto& c : cases) {
        const CircularPath path = arc(c.a0, c.a1, c.positive);
        EXPECT_NEAR(path.getSpineLength(), 10.0f * c.arc, 1e-4f) << c.a0 << " " << c.a1;
    }
}

TEST(CircularPathTest, EqualAnglesAreClosedWithNoLength) {
    const CircularPath path = arc(0.5f, 0.5f, true);
    EXPECT_TRUE(path.isClosed());
    EXPECT_FLOAT_EQ(path.getSpineLength(), 0.0f);
    EXPECT_EQ(path.getSpineSampleCount(), 0);
    EXPECT_FALSE(arc(0.5f, 0.6f, true).isClosed());
}

TEST(CircularPathTest, RefusesToSampleAnArcWithoutSamples) {
    GrayImage image(64, 64);
    image.fill(80);
    // A radius of 0.1 gives a length of about 0.16, too short for a whole sample at one per pixel;
    // the last path has a span rate of 0 and so no rows.
    const CircularPath cases[] = {
        arc(0.5f, 0.5f, true),          // closed
        arc(0.0f, kHalfPi, true, 0.1f), // tiny radius: no sample along
        CircularPath(FloatPoint(32, 32), 10.0f, 0.0f, kHalfPi, true, 4.0f, 1.0f, 0.0f),
    };
    for (const CircularPath& path : cases) {
        GrayImage band(8, 4);
        // The 7 is a marker: a refused call must leave the destination as it was.
        band.fill(7);
        EXPECT_EQ(path.sampleImage(image, band), VC::kPathInvalid);
        EXPECT_EQ(band.row(0)[0], 7);
        // Mapping a position stays finite all the same.
        const FloatPoint p = path.pointAt(FloatPoint(3.0f, 1.0f));
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

TEST(CircularPathTest, SpanRowZeroIsTheOuterRim) {
    const CircularPath path(FloatPoint(32, 32), 10.0f, kHalfPi, VC::kPi, true, 4.0f, 1.0f, 2.0f);
    const FloatPoint outer = path.pointAt(0, 0);
    // The arc starts at a quarter turn, where the cosine is 0 and the sine 1, so the rim lies 10 +
    // 2 pixels from the centre in y alone.
    EXPECT_NEAR(outer.x, 32.0f, 1e-4f);
    EXPECT_NEAR(outer.y, 44.0f, 1e-4f);
    // Two rows a pixel: row 4 is two pixels in, on the spine.
    const FloatPoint spine = path.pointAt(0, 4);
    EXPECT_NEAR(spine.y, 42.0f, 1e-4f);
    // The last sample along reaches the end angle.
    const FloatPoint end = path.pointAt(FloatPoint(path.getSpineSampleCount(), 4.0f));
    EXPECT_NEAR(end.x, 22.0f, 1e-3f);
    EXPECT_NEAR(end.y, 32.0f, 1e-3f);
}

TEST(CircularPathTest, BackwardArcTurnsTowardSmallerAngles) {
    const CircularPath path = arc(0.0f, -kHalfPi, false);
    // Half the sample count must land on half the sweep, so the angle is spread over the
    // whole-numbered count and not stepped by the length of 15.7. Row 2 is the spine, 12 - 2 = 10
    // from the centre.
    const FloatPoint p = path.pointAt(FloatPoint(path.getSpineSampleCount() * 0.5f, 2.0f));
    const float t = -kHalfPi * 0.5f;
    EXPECT_NEAR(p.x, 32.0f + 10.0f * std::cos(t), 1e-3f);
    EXPECT_NEAR(p.y, 32.0f + 10.0f * std::sin(t), 1e-3f);
}

TEST(CircularPathTest, SamplesMidGreyInsideAndZeroOffTheImage) {
    GrayImage image(64, 64);
    image.fill(128);
    const CircularPath inside = arc(0.0f, kHalfPi, true);
    GrayImage band(inside.getSpineSampleCount(), inside.getSpanSampleCount());
    ASSERT_EQ(inside.sampleImage(image, band), 0);
    for (int32_t r = 0; r < band.height; ++r)
        for (int32_t k = 0; k < band.width; ++k)
            ASSERT_EQ(band.row(r)[k], 128);
    // The band still holds 128 from the first call, so a 0 here proves that samples outside the
    // image are written, not skipped.
    const CircularPath off(FloatPoint(-100, -100), 10.0f, 0.0f, kHalfPi, true, 4.0f, 1.0f, 1.0f);
    ASSERT_EQ(off.sampleImage(image, band), 0);
    EXPECT_EQ(band.row(0)[0], 0);
}

TEST(CircularPathTest, RingContainsTheSpineButNotTheCentre) {
    const CircularPath path = arc(0.0f, kHalfPi, true);
    EXPECT_TRUE(path.contains(FloatPoint(32, 42)));
    EXPECT_TRUE(path.contains(FloatPoint(21, 32))); // whatever the angles
    EXPECT_FALSE(path.contains(FloatPoint(32, 32)));
    EXPECT_FALSE(path.contains(FloatPoint(32, 45)));
    // The box is that of the whole ring, 32 - 12 to 32 + 12; the quarter arc alone would not reach
    // x = 20.
    const VC::Box box = path.getBoundingBox();
    EXPECT_FLOAT_EQ(box.p0.x, 20.0f);
    EXPECT_FLOAT_EQ(box.p1.y, 44.0f);
    VC::StreakList streaks(64, nullptr);
    ASSERT_EQ(path.rasterize(streaks), 0);
    // The centre row is cut by the inner circle into two runs.
    int32_t runsOnCentreRow = 0;
    for (int32_t i = 0; i < streaks.count; ++i)
        runsOnCentreRow += streaks[i].row == 32 ? 1 : 0;
    EXPECT_EQ(runsOnCentreRow, 2);
}

TEST(CircularPathTest, TransformTurnsBothAnglesWithoutNormalising) {
    CircularPath path = arc(3.0f, 3.1f, true);
    VC::Transform turn;
    turn.translation = FloatPoint(1, 2);
    turn.rotationAngle = 1.0f;
    turn.cosOfRotation = std::cos(1.0f);
    turn.sinOfRotation = std::sin(1.0f);
    // The origin is the centre after its shift by (1, 2), so the centre ends at (33, 34) only if
    // the translation comes before the rotation.
    turn.rotationOrigin = FloatPoint(33, 34);
    path.transform(turn);
    EXPECT_FLOAT_EQ(path.startAngleRadians, 4.0f);
    EXPECT_FLOAT_EQ(path.endAngleRadians, 4.1f);
    EXPECT_NEAR(path.center.x, 33.0f, 1e-5f);
    EXPECT_NEAR(path.center.y, 34.0f, 1e-5f);
    path.inverseTransform(turn);
    EXPECT_FLOAT_EQ(path.startAngleRadians, 3.0f);
    EXPECT_EQ(path.downscale(1), 0);
    EXPECT_FLOAT_EQ(path.spineRadius, 5.0f);
}

TEST(CircularPathTest, EndPointsLieOnTheSpine) {
    const CircularPath path = arc(0.0f, kHalfPi, true);
    EXPECT_NEAR(path.getStartPoint().x, 42.0f, 1e-4f);
    EXPECT_NEAR(path.getEndPoint().y, 42.0f, 1e-4f);
}

TEST(CircularPathTest, AnchorIsNotWorkedOut) {
    testing::internal::CaptureStdout();
    const VC::Anchor anchor = arc(0.0f, kHalfPi, true).getAnchor();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "FIXME: CircularPath::computeDefaultTransform is not implemented\n");
    EXPECT_EQ(anchor.location, FloatPoint(0, 0));
    EXPECT_FLOAT_EQ(anchor.angle, 0.0f);
}

} // namespace
