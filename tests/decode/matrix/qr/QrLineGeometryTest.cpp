// Rounding to pixels without the library's floor, against the plain
// floor kept here: halves, negatives, the ends of exact truncation and
// values far beyond them.
#include "decode/matrix/qr/QrLineGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

int32_t plainFloor(float v) { return static_cast<int32_t>(std::floor(v)); }

TEST(QrLineGeometry, FloorsAsTheLibraryDoes) {
    const float values[] = {0.0f,        -0.0f,       0.5f,        -0.5f,       1.0f,         -1.0f,
                            2.5f,        -2.5f,       0.49999997f, -0.49999997f, 1e-30f,      -1e-30f,
                            8388607.5f,  -8388607.5f, 8388608.0f,  -8388608.0f, 8388609.0f,   -8388609.0f,
                            16777216.0f, -16777218.0f, 1e9f,       -1e9f,       2147483520.0f, -2147483648.0f};
    for (float v : values)
        EXPECT_EQ(Qr::floorToInt(v), plainFloor(v)) << v;
    std::mt19937 random(3);
    for (int32_t i = 0; i < 200000; ++i) {
        // Every scale from pixel fractions to far beyond the image.
        const float v = std::ldexp(std::uniform_real_distribution<float>(-1.0f, 1.0f)(random),
                                   static_cast<int32_t>(random() % 31));
        ASSERT_EQ(Qr::floorToInt(v), plainFloor(v)) << v;
    }
}

TEST(QrLineGeometry, RoundsPointsToTheNearestPixelHalvesUp) {
    const struct {
        QrPoint point;
        QrPixel pixel;
    } cases[] = {
        {{0.5f, -0.5f}, {1, 0}},
        {{1.49f, -1.51f}, {1, -2}},
        {{-0.5f, 2.5f}, {0, 3}},
        {{751.5f, 479.4f}, {752, 479}},
    };
    for (const auto& c : cases) {
        const QrPixel at = Qr::roundToPixel(c.point);
        EXPECT_EQ(at.x, c.pixel.x) << c.point.x;
        EXPECT_EQ(at.y, c.pixel.y) << c.point.y;
    }
}

} // namespace
