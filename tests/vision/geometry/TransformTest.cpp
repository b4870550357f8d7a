/*
 * Checks that a transform first translates a point and then rotates it about an origin, and that
 * the inverse takes the result back. The float results are held against a second implementation in
 * double, over a grid of points and a handful of transforms. Small cases made by hand pin what the
 * grid leaves open: exact identity, the zero-angle path and the sense of rotation.
 */
#include "vision/geometry/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The angle and its cosine and sine are separate fields, so all three are filled here; a test that
// changes one alone gets a transform that contradicts itself.
VC::Transform makeTransform(float tx, float ty, float ox, float oy, float angle) {
    VC::Transform t;
    t.translation = VC::FloatPoint(tx, ty);
    t.rotationOrigin = VC::FloatPoint(ox, oy);
    t.rotationAngle = angle;
    t.cosOfRotation = std::cos(angle);
    t.sinOfRotation = std::sin(angle);
    return t;
}

// Translate, then turn the x axis towards the y axis about the origin, in double.
void referenceApply(const VC::Transform& t, double x, double y, double& outX, double& outY) {
    const double angle = t.rotationAngle;
    const double dx = x + t.translation.x - t.rotationOrigin.x;
    const double dy = y + t.translation.y - t.rotationOrigin.y;
    outX = std::cos(angle) * dx - std::sin(angle) * dy + t.rotationOrigin.x;
    outY = std::sin(angle) * dx + std::cos(angle) * dy + t.rotationOrigin.y;
}

const std::vector<VC::Transform>& sampleTransforms() {
    static const std::vector<VC::Transform> transforms = {
        makeTransform(0.0f, 0.0f, 0.0f, 0.0f, 0.0f),
        makeTransform(12.5f, -3.25f, 0.0f, 0.0f, 0.0f),
        makeTransform(0.0f, 0.0f, 100.0f, 50.0f, 0.3f),
        makeTransform(-20.0f, 7.0f, 376.0f, 240.0f, -2.9f),
        makeTransform(5.5f, 5.5f, -10.0f, 300.0f, 3.1415927f),
    };
    return transforms;
}

TEST(TransformTest, NewTransformIsIdentity) {
    const VC::Transform t;
    EXPECT_EQ(t.translation, VC::FloatPoint());
    EXPECT_EQ(t.rotationOrigin, VC::FloatPoint());
    EXPECT_EQ(t.rotationAngle, 0.0f);
    EXPECT_EQ(t.cosOfRotation, 1.0f);
    EXPECT_EQ(t.sinOfRotation, 0.0f);
    EXPECT_EQ(t.apply(VC::FloatPoint(3.5f, -2.0f)), VC::FloatPoint(3.5f, -2.0f));
    const VC::Anchor a;
    EXPECT_EQ(a.location, VC::FloatPoint());
    EXPECT_EQ(a.angle, 0.0f);
}

TEST(TransformTest, ZeroAngleIgnoresCosineAndSine) {
    VC::Transform t = makeTransform(3.0f, 4.0f, 10.0f, 10.0f, 0.0f);
    // Were these false values used, x would come out as 5 * (4 - 10) - 7 * (6 - 10) + 10 = 8
    // instead of 1 + 3 = 4.
    t.cosOfRotation = 5.0f;
    t.sinOfRotation = 7.0f;
    EXPECT_EQ(t.apply(VC::FloatPoint(1.0f, 2.0f)), VC::FloatPoint(4.0f, 6.0f));
    EXPECT_EQ(t.applyInverse(VC::FloatPoint(4.0f, 6.0f)), VC::FloatPoint(1.0f, 2.0f));
}

TEST(TransformTest, QuarterTurnTurnsXAxisTowardsY) {
    VC::Transform t;
    t.rotationOrigin = VC::FloatPoint(10.0f, 10.0f);
    t.rotationAngle = 1.5707964f;
    // Exact 0 and 1 allow checks for equality, as the cosine of the float angle is tiny but not
    // zero. The angle must still be non-zero, or these two would be ignored.
    t.cosOfRotation = 0.0f;
    t.sinOfRotation = 1.0f;
    EXPECT_EQ(t.apply(VC::FloatPoint(11.0f, 10.0f)), VC::FloatPoint(10.0f, 11.0f));
    EXPECT_EQ(t.apply(VC::FloatPoint(10.0f, 12.0f)), VC::FloatPoint(8.0f, 10.0f));
    EXPECT_EQ(t.applyInverse(VC::FloatPoint(10.0f, 11.0f)), VC::FloatPoint(11.0f, 10.0f));
}

TEST(TransformTest, ApplyMatchesReferenceOverGrid) {
    for (const auto& t : sampleTransforms()) {
        // Both steps are exact in float, so the points do not drift: y ends at 475 and x at 775.
        for (float y = -50.0f; y <= 500.0f; y += 37.5f) {
            for (float x = -50.0f; x <= 800.0f; x += 41.25f) {
                double rx = 0.0;
                double ry = 0.0;
                referenceApply(t, x, y, rx, ry);
                const VC::FloatPoint p = t.apply(VC::FloatPoint(x, y));
                EXPECT_NEAR(p.x, rx, 1e-3) << x << "," << y;
                EXPECT_NEAR(p.y, ry, 1e-3) << x << "," << y;
            }
        }
    }
}

TEST(TransformTest, InverseUndoesApplyOverGrid) {
    for (const auto& t : sampleTransforms()) {
        for (float y = -50.0f; y <= 500.0f; y += 37.5f) {
            for (float x = -50.0f; x <= 800.0f; x += 41.25f) {
                // A round trip also passes when both directions share a mistake, so the comparison
                // with the reference is needed as well.
                const VC::FloatPoint back = t.applyInverse(t.apply(VC::FloatPoint(x, y)));
                EXPECT_NEAR(back.x, x, 1e-3);
                EXPECT_NEAR(back.y, y, 1e-3);
            }
        }
    }
}

} // namespace
