#include "vision/geometry/FixedTrig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The quarter-wave table by its definition, in long double; entries 170 and
// 255 are exact in real arithmetic and set as the table fixes them.
int32_t tableEntry(int32_t i) {
    if (i == 170)
        return 255;
    if (i == 255)
        return 0;
    const long double pi = 3.141592653589793238462643383279L;
    return static_cast<int32_t>(std::floor(512.0L * std::cos(i * (pi / 2) / 255.0L)));
}

TEST(FixedTrigTest, QuadrantReadsTableWithoutInterpolation) {
    for (int32_t a = 0; a <= 804; ++a)
        EXPECT_EQ(VC::fixedCosQuadrant(a), tableEntry(a * 255 / 804)) << a;
    EXPECT_EQ(VC::fixedCosQuadrant(0), 512);
    EXPECT_EQ(VC::fixedCosQuadrant(804), 0);
}

TEST(FixedTrigTest, GivesListedValues) {
    const int32_t cosines[][2] = {{0, 512},      {804, 0},     {1608, -512},
                                  {-1608, -512}, {-3216, 512}, {3216, 512}};
    for (const auto& c : cosines)
        EXPECT_EQ(VC::fixedCos(c[0]), c[1]) << c[0];
    const int32_t sines[][2] = {{804, 512}, {0, 0}, {-3216, 0}, {3216, 0}, {-804, -512}};
    for (const auto& s : sines)
        EXPECT_EQ(VC::fixedSin(s[0]), s[1]) << s[0];
}

TEST(FixedTrigTest, FollowsCosineAndSineOverTwoTurns) {
    // 1608 units are pi in this arithmetic; the table steps are about 3 units.
    for (int32_t a = -3216; a <= 3216; ++a) {
        const double radians = a * M_PI / 1608.0;
        EXPECT_NEAR(VC::fixedCos(a), 512.0 * std::cos(radians), 4.0) << a;
        EXPECT_NEAR(VC::fixedSin(a), 512.0 * std::sin(radians), 4.0) << a;
    }
}

TEST(FixedTrigTest, OutOfDomainStaysInsideTable) {
    EXPECT_EQ(VC::fixedCosQuadrant(-5), 512);
    EXPECT_EQ(VC::fixedCosQuadrant(5000), 0);
    VC::fixedCos(INT32_MAX);
    VC::fixedSin(INT32_MIN);
}

} // namespace
