#include "vision/geometry/EdgeWord.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct PolarCase {
    int32_t gx, gy, magnitude, angle;
};

TEST(EdgeWordTest, CordicGivesListedValues) {
    // The listed values, then some from a separate integer model of the
    // rotations (python3): short vectors end a few units off atan2, which the
    // grid test has to allow.
    const PolarCase cases[] = {
        {100, 0, 100, 0},       {0, 100, 100, 804},     {0, -100, 100, -804},
        {100, 100, 141, 402},   {3, 4, 5, 474},         {-100, 0, 100, -1609},
        {-200, 0, 200, 1608},   {1, 0, 1, 8},           {-1, 0, 1, 1601},
        {0, -1, 1, -797},       {-1, -1, 1, -1206},     {0, 0, 0, 893},
        {-3, -1, 3, -1446},     {37, 11, 38, 149},      {-23, 45, 50, 1047},
        {500, -333, 600, -301}, {7, -1020, 1020, -801}, {-1020, 1, 1020, 1608},
    };
    for (const PolarCase& c : cases) {
        const VC::PolarVector p = VC::cordicMagnitudeAngle(c.gx, c.gy);
        EXPECT_EQ(p.magnitude, c.magnitude) << c.gx << ", " << c.gy;
        EXPECT_EQ(p.angle, c.angle) << c.gx << ", " << c.gy;
    }
}

// Difference of two angles in radians, taken the short way round.
double angleDifference(double a, double b) {
    double d = std::fmod(a - b, 2.0 * M_PI);
    if (d > M_PI)
        d -= 2.0 * M_PI;
    if (d < -M_PI)
        d += 2.0 * M_PI;
    return d;
}

void expectPolarClose(int32_t gx, int32_t gy) {
    const VC::PolarVector p = VC::cordicMagnitudeAngle(gx, gy);
    const double length = std::hypot(gx, gy);
    EXPECT_LE(std::fabs(p.magnitude - length), 1.0 + length * 1e-4) << gx << ", " << gy;
    EXPECT_GE(p.angle, VC::kDirectionMin);
    EXPECT_LE(p.angle, VC::kDirectionMax);
    if (length == 0.0)
        return;
    // Within one unit from a length of 128 on; shorter vectors lose bits in the
    // shifts of the rotations.
    const double toleranceUnits = length >= 128.0 ? 1.0 : 1.0 + 40.0 / length;
    const double errorUnits =
        512.0 * std::fabs(angleDifference(p.angle / 512.0, std::atan2(gy, gx)));
    EXPECT_LE(errorUnits, toleranceUnits) << gx << ", " << gy << " gave " << p.angle;
}

TEST(EdgeWordTest, CordicAgreesWithAtan2AndHypotOverGrid) {
    for (int32_t gx = -1020; gx <= 1020; gx += 17)
        for (int32_t gy = -1020; gy <= 1020; gy += 13)
            expectPolarClose(gx, gy);
    for (int32_t gx = -20; gx <= 20; ++gx)
        for (int32_t gy = -20; gy <= 20; ++gy)
            expectPolarClose(gx, gy);
}

TEST(EdgeWordTest, CordicTakesLargeAndExtremeInputs) {
    expectPolarClose(1 << 24, -(1 << 23));
    expectPolarClose(-3000000, 7000000);
    const VC::PolarVector p = VC::cordicMagnitudeAngle(INT32_MIN, INT32_MIN);
    EXPECT_EQ(p.magnitude, INT32_MAX);
}

TEST(EdgeWordTest, ZeroGradientGivesNoEdge) {
    EXPECT_EQ(VC::cordicMagnitudeAngle(0, 0).magnitude, 0);
    EXPECT_EQ(VC::makeEdgeWord(0, 0, 1, 2, 3), 0);
}

TEST(EdgeWordTest, StrengthFollowsThresholds) {
    struct Case {
        int32_t gx;
        uint16_t word;
    };
    // Horizontal gradients: direction 0, magnitude gx.
    const Case cases[] = {{39, 0}, {40, 0x4000}, {79, 0x4000}, {80, 0x8000}, {120, 0xC000}};
    for (const Case& c : cases)
        EXPECT_EQ(VC::makeEdgeWord(c.gx, 0, 40, 80, 120), c.word) << c.gx;
    // Brighter below: +804 in the low 12 bits.
    EXPECT_EQ(VC::makeEdgeWord(0, 200, 40, 80, 120), 0xC000 | 804);
    // Brighter above: -804 as a 12-bit two's complement.
    EXPECT_EQ(VC::makeEdgeWord(0, -200, 40, 80, 120), 0xC000 | (0x1000 - 804));
}

TEST(EdgeWordTest, FieldsReadBackFromWord) {
    const uint16_t word = 0x8000 | 0x3000 | (0x1000 - 804);
    EXPECT_TRUE(VC::isEdgePixel(word));
    EXPECT_FALSE(VC::isEdgePixel(0x3FFF));
    EXPECT_TRUE(VC::isEdgePixel(0x4000));
    EXPECT_EQ(VC::edgeStrength(word), 2);
    EXPECT_EQ(VC::edgeCurvature(word), 3);
    EXPECT_EQ(VC::edgeDirection(word), -804);
    EXPECT_FLOAT_EQ(VC::edgeDirectionRadians(word), -804.0f / 512.0f);
    EXPECT_EQ(VC::withEdgeDirection(word, 1608), 0xB000 | 1608);
}

TEST(EdgeWordTest, WrapsDirectionByFullTurn) {
    const int32_t cases[][2] = {{1608, 1608},   {1609, 1609 - 3216}, {1700, -1516},
                                {-1609, -1609}, {-1610, 1606},       {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(VC::wrapDirection(c[0]), c[1]) << c[0];
}

} // namespace
