/*
 * Checks the angle helpers: wrapping radians and degrees into a half-open range, measuring the
 * turn between two angles, and converting to integers. Expected values come from hand-made tables,
 * from a slow reference that steps by full turns, or from the standard library. Extreme, infinite
 * and NaN inputs are included, since each helper must return a defined value for them.
 */
#include "vision/geometry/Angle.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();

// Compared exactly, not with a tolerance: one step must equal a single float addition or
// subtraction of a full turn. Pi itself maps to -pi because the upper end is not part of the
// range.
TEST(AngleTest, NormalizeAngleKeepsOneStepResults) {
    struct Case {
        float in;
        float out;
    };
    const std::vector<Case> cases = {
        {3.5f, 3.5f - 6.2831855f},   {-VC::kPi, -VC::kPi},      {VC::kPi, -VC::kPi}, {0.0f, 0.0f},
        {-3.2f, -3.2f + 6.2831855f}, {9.0f, 9.0f - 6.2831855f}, {-1.0f, -1.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VC::normalizeAngle(c.in), c.out) << c.in;
}

// The range is checked for each input. That the result is the same angle is checked only below
// 10,000: near 1e30 neighbouring floats lie many turns apart, so a count of turns means nothing
// there.
TEST(AngleTest, NormalizeAngleBringsAnyFiniteAngleIntoRange) {
    const double turn = VC::kTwoPi;
    std::vector<float> inputs = {1e30f,
                                 -1e30f,
                                 std::numeric_limits<float>::max(),
                                 -std::numeric_limits<float>::max(),
                                 3.0f * VC::kPi,
                                 -3.0f * VC::kPi,
                                 5.0f * VC::kPi};
    for (float a = -2000.0f; a <= 2000.0f; a += 0.37f)
        inputs.push_back(a);
    for (float a : inputs) {
        const float r = VC::normalizeAngle(a);
        EXPECT_GE(r, -VC::kPi) << a;
        EXPECT_LT(r, VC::kPi) << a;
        if (std::fabs(a) < 1e4f) {
            // The difference between input and result must be a whole number of turns.
            const double turns = (static_cast<double>(a) - r) / turn;
            EXPECT_NEAR(turns, std::round(turns), 1e-5) << a;
        }
    }
}

TEST(AngleTest, NonFiniteAngleGivesZero) {
    EXPECT_EQ(VC::normalizeAngle(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(VC::normalizeAngle(std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(VC::normalizeAngle(-std::numeric_limits<float>::infinity()), 0.0f);
}

// Reference: repeated single steps of a full turn.
int32_t stepDegrees(int32_t d) {
    while (d < -180)
        d += 360;
    while (d >= 180)
        d -= 360;
    return d;
}

TEST(AngleTest, NormalizeDegreesIntoHalfOpenRange) {
    for (int32_t d = -2000; d <= 2000; ++d)
        EXPECT_EQ(VC::normalizeDegrees(d), stepDegrees(d)) << d;
    EXPECT_EQ(VC::normalizeDegrees(180), -180);
    // Reducing by 360 first saves the reference millions of steps and does not change the angle.
    // The remainder keeps its sign, so the two limits become 127 and -128.
    EXPECT_EQ(VC::normalizeDegrees(kIntMax), stepDegrees(kIntMax % 360));
    EXPECT_EQ(VC::normalizeDegrees(kIntMin), stepDegrees(kIntMin % 360));
}

// The turn is directed and lies in 0 to below 360: from 350 to 10 it is 20, the other way round
// 340. Whole turns drop out, so 725 to 5 gives 0.
TEST(AngleTest, DegreesBetweenIsTurnFromAToB) {
    struct Case {
        int32_t a;
        int32_t b;
        int32_t turn;
    };
    const std::vector<Case> cases = {
        {350, 10, 20},  {10, 350, 340}, {0, 0, 0},      {180, -180, 0},
        {-90, 90, 180}, {725, 5, 0},    {90, -90, 180}, {0, 359, 359},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VC::degreesBetween(c.a, c.b), c.turn) << c.a << " " << c.b;
        EXPECT_EQ(VC::degreesBetweenF(static_cast<float>(c.a), static_cast<float>(c.b)),
                  static_cast<float>(c.turn))
            << c.a << " " << c.b;
    }
    EXPECT_FLOAT_EQ(VC::degreesBetweenF(10.5f, 350.25f), 339.75f);
    EXPECT_FLOAT_EQ(VC::degreesBetweenF(350.25f, 10.5f), 20.25f);
    // 3600 and -7200 are whole turns, which leaves the turn from 350 to 10.
    EXPECT_FLOAT_EQ(VC::degreesBetweenF(3600.0f + 350.0f, -7200.0f + 10.0f), 20.0f);
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The value 0.49999997 is the
// largest float below one half; adding 0.5 to it in float gives 1, so rounding by adding a half
// would fail here.
TEST(AngleTest, RoundHalfEvenTable) {
    struct Case {
        float in;
        int32_t out;
    };
    const std::vector<Case> cases = {
        {0.5f, 0}, {1.5f, 2},   {2.5f, 2},   {2.7f, 3},        {-0.5f, 0},
        {3.5f, 4}, {-1.5f, -2}, {-2.5f, -2}, {0.49999997f, 0}, {-2.7f, -3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VC::roundHalfEven(c.in), c.out) << c.in;
}

// The default floating-point rounding mode rounds halves to even.
TEST(AngleTest, RoundHalfEvenMatchesNearbyIntOverSweep) {
    // nearbyint follows the current rounding mode, so the comparison only holds in this one.
    ASSERT_EQ(std::fegetround(), FE_TONEAREST);
    // A step of 0.125 is exact in float, so the sweep lands on each half. The second sweep's step
    // is not exact and gives values off that grid.
    for (float x = -1000.0f; x <= 1000.0f; x += 0.125f)
        EXPECT_EQ(VC::roundHalfEven(x), static_cast<int32_t>(std::nearbyint(x))) << x;
    for (float x = -100.0f; x <= 100.0f; x += 0.01f)
        EXPECT_EQ(VC::roundHalfEven(x), static_cast<int32_t>(std::nearbyint(x))) << x;
}

// Converting a float outside the integer's range is undefined in C++, so the helpers must catch
// such values first: too large or small gives the nearest limit, NaN gives 0.
TEST(AngleTest, RoundingSaturatesOutOfRangeValues) {
    EXPECT_EQ(VC::roundHalfEven(1e20f), kIntMax);
    EXPECT_EQ(VC::roundHalfEven(-1e20f), kIntMin);
    EXPECT_EQ(VC::roundHalfEven(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(VC::truncToInt(2.7), 2);
    EXPECT_EQ(VC::truncToInt(-2.7), -2);
    EXPECT_EQ(VC::truncToInt(1e20), kIntMax);
    EXPECT_EQ(VC::truncToInt(-1e20), kIntMin);
    EXPECT_EQ(VC::truncToInt(std::numeric_limits<double>::quiet_NaN()), 0);
}

} // namespace
