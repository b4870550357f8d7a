/*
 * Runs the fixed-point pose and rigid transform on positions in 1/512 pixel and angles where 1608
 * units make half a turn. Poses, filled in by hand or built from a float match, map single points
 * that are compared with exact values or a double-precision rotation. Gradient points then go
 * through a rigid transform, which has to move the pixel and turn the direction in the edge word
 * while leaving the word's upper four bits as they were.
 */
#include "vision/geometry/FixedPose.h"

#include "vision/geometry/EdgeWord.h"
#include "vision/geometry/FixedTrig.h"
#include "vision/geometry/Point.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(FixedPoseTest, AppliesTurnThenMove) {
    VC::FixedPose pose;
    pose.x = 1000;
    pose.y = -2000;
    pose.angle = 804;
    pose.sine = VC::fixedSin(804);
    pose.cosine = VC::fixedCos(804);
    int32_t x = 0, y = 0;
    // A quarter turn takes the x axis onto the y axis (downwards).
    pose.apply(512, 0, x, y);
    EXPECT_EQ(x, 1000);
    EXPECT_EQ(y, -2000 + 512);
    pose.apply(0, 512, x, y);
    EXPECT_EQ(x, 1000 - 512);
    EXPECT_EQ(y, -2000);
}

// Position scales by 512, so 10.5 becomes 5376 and 20.25 becomes 10368. The angle uses 9 units per
// degree: 30 degrees gives 270, where an exact conversion would give 268. The reference rotation
// is therefore computed from pose.angle and not from the degrees.
TEST(FixedPoseTest, PoseFromMatchFollowsFloatRotation) {
    for (const float degrees : {0.0f, 30.0f, -45.0f, 90.0f, 179.0f, -170.0f}) {
        const VC::FixedPose pose = VC::makeFixedPose(10.5f, 20.25f, degrees);
        EXPECT_EQ(pose.x, 5376);
        EXPECT_EQ(pose.y, 10368);
        EXPECT_EQ(pose.angle, (static_cast<int32_t>(degrees * 512.0f) * 9) >> 9);
        EXPECT_EQ(pose.sine, VC::fixedSin(pose.angle));
        EXPECT_EQ(pose.cosine, VC::fixedCos(pose.angle));
        // 1608 units are pi here; the cosine table steps bound the error.
        const double radians = pose.angle * M_PI / 1608.0;
        int32_t x = 0, y = 0;
        pose.apply(40 * 512, -25 * 512, x, y);
        const double fx = 40 * std::cos(radians) + 25 * std::sin(radians) + 10.5;
        const double fy = -25 * std::cos(radians) + 40 * std::sin(radians) + 20.25;
        EXPECT_NEAR(x / 512.0, fx, 0.4) << degrees;
        EXPECT_NEAR(y / 512.0, fy, 0.4) << degrees;
    }
}

VC::FixedRigidTransform turnAbout(int32_t angle, int32_t originX, int32_t originY) {
    VC::FixedRigidTransform t;
    t.angle = angle;
    t.sine = VC::fixedSin(angle);
    t.cosine = VC::fixedCos(angle);
    t.originX = originX;
    t.originY = originY;
    return t;
}

// Sets the translation alone and so relies on a default transform having no turn: direction 100
// must come back unchanged.
TEST(FixedPoseTest, GradientPointMovesByTranslation) {
    VC::FixedRigidTransform t;
    t.translationX = 3 * 512;
    t.translationY = -2 * 512;
    VC::GradientPoint p(10, 20, 0xC000 | 100);
    p.transformBy(t);
    EXPECT_EQ(p.x, 13);
    EXPECT_EQ(p.y, 18);
    EXPECT_EQ(p.edge, 0xC000 | 100);
}

TEST(FixedPoseTest, GradientPointTurnsAboutOriginKeepingStrengthAndCurvature) {
    // Pixel (10, 0) has its centre at (10.5, 0.5); a quarter turn about
    // (0, 0) brings it to (-0.5, 10.5), pixel (-1, 10).
    VC::GradientPoint p(10, 0, 0x8000 | 0x1000 | 200);
    p.transformBy(turnAbout(804, 0, 0));
    EXPECT_EQ(p.x, -1);
    EXPECT_EQ(p.y, 10);
    EXPECT_EQ(p.edge & 0xF000, 0x9000);
    // The turn is added to the direction: 200 + 804 = 1004, still below 1608, so nothing wraps.
    EXPECT_EQ(VC::edgeDirection(p.edge), 1004);
}

TEST(FixedPoseTest, GradientPointDirectionWrapsByFullTurn) {
    struct Case {
        int32_t direction, angle, turned;
    };
    // Both ends of the range are kept, 1608 and -1609. A sum beyond them moves by 3216, so 1600 +
    // 100 = 1700 becomes -1516.
    const Case cases[] = {{1600, 100, 1700 - 3216},
                          {-1600, -100, -1700 + 3216},
                          {1500, 108, 1608},
                          {-1500, -109, -1609}};
    for (const Case& c : cases) {
        VC::GradientPoint p(5, 5, VC::withEdgeDirection(0x4000, c.direction));
        p.transformBy(turnAbout(c.angle, 5 * 512, 5 * 512));
        EXPECT_EQ(VC::edgeDirection(p.edge), c.turned) << c.direction << " + " << c.angle;
        EXPECT_EQ(p.edge & 0xF000, 0x4000);
    }
}

} // namespace
