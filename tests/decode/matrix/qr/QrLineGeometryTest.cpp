// Rounding to pixels without the library's floor, against the plain
// floor kept here: halves, negatives, the ends of exact truncation and
// values far beyond them. The hypotenuse without the library's call,
// against the library's hypot. The Bresenham line walked for its known
// length, its levels read run by run and its points worked out one by one,
// against the plain walk to its end kept here.
#include "decode/matrix/qr/QrLineGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <cstdint>
#include <random>
#include <vector>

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

int32_t plainBresenhamLine(QrPixel from, QrPixel to, QrPixel* out, int32_t capacity) {
    const int32_t dx = std::abs(to.x - from.x);
    const int32_t dy = -std::abs(to.y - from.y);
    const int32_t sx = from.x < to.x ? 1 : -1;
    const int32_t sy = from.y < to.y ? 1 : -1;
    int32_t error = dx + dy;
    QrPixel p = from;
    int32_t count = 0;
    while (count < capacity) {
        out[count++] = p;
        if (p.x == to.x && p.y == to.y)
            break;
        const int32_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.x += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.y += sy;
        }
    }
    return count;
}

// Every direction and length to 64 pixels either way, whole, cut short by
// the capacity, or of no capacity at all; nothing is written beyond.
TEST(QrLineGeometry, WalksTheBresenhamLineAsThePlainWalkToItsEnd) {
    std::vector<QrPixel> plain(200);
    std::vector<QrPixel> walked(200);
    int32_t cut = 0;
    for (int32_t dx = -64; dx <= 64; ++dx)
        for (int32_t dy = -64; dy <= 64; ++dy)
            for (int32_t capacity : {-1, 0, 1, 2, 37, 199}) {
                const QrPixel from{300 + dx % 7, 200 - dy % 5};
                const QrPixel to{from.x + dx, from.y + dy};
                const int32_t n = plainBresenhamLine(from, to, plain.data(), capacity);
                walked[n] = QrPixel{-9, -9};
                ASSERT_EQ(Qr::bresenhamLine(from, to, walked.data(), capacity), n)
                    << dx << ", " << dy << ", capacity " << capacity;
                ASSERT_EQ(walked[n].x, -9) << dx << ", " << dy << ", capacity " << capacity;
                for (int32_t i = 0; i < n; ++i)
                    ASSERT_TRUE(walked[i].x == plain[i].x && walked[i].y == plain[i].y)
                        << dx << ", " << dy << ", capacity " << capacity << ", pixel " << i;
                cut += n == capacity && capacity > 1 && (plain[n - 1].x != to.x || plain[n - 1].y != to.y);
            }
    EXPECT_GT(cut, 1000);
}

// An image of random levels, so that a pixel read from the wrong place shows.
struct RandomImage {
    RandomImage(int32_t width, int32_t height, uint32_t seed) : pixels(static_cast<size_t>(width) * height) {
        std::mt19937 random(seed);
        for (uint8_t& p : pixels)
            p = static_cast<uint8_t>(random());
        for (int32_t y = 0; y < height; ++y)
            rows.push_back(pixels.data() + static_cast<size_t>(y) * width);
    }
    uint8_t at(QrPixel p) const { return rows[p.y][p.x]; }

    std::vector<uint8_t> pixels;
    std::vector<const uint8_t*> rows;
};

::testing::AssertionResult readsAsThePlainWalk(const RandomImage& image, QrPixel from, QrPixel to,
                                               int32_t capacity) {
    std::vector<QrPixel> plain(std::max(capacity, 0) + 1);
    const int32_t n = plainBresenhamLine(from, to, plain.data(), capacity);
    std::vector<uint8_t> read(plain.size(), 0xA5);
    read[n] = 0x5A;
    const int32_t count = Qr::readBresenhamLine(image.rows.data(), from, to, read.data(), capacity);
    if (count != n)
        return ::testing::AssertionFailure() << count << " pixels read, plain " << n;
    if (read[n] != 0x5A)
        return ::testing::AssertionFailure() << "written beyond pixel " << n;
    for (int32_t i = 0; i < n; ++i) {
        if (read[i] != image.at(plain[i]))
            return ::testing::AssertionFailure() << "pixel " << i << " read " << int{read[i]} << ", plain "
                                                 << int{image.at(plain[i])};
        const QrPixel p = Qr::bresenhamPoint(from, to, i);
        if (p.x != plain[i].x || p.y != plain[i].y)
            return ::testing::AssertionFailure() << "point " << i << " (" << p.x << ", " << p.y << "), plain ("
                                                 << plain[i].x << ", " << plain[i].y << ")";
    }
    return ::testing::AssertionSuccess();
}

// Every direction and length to 64 pixels either way, whole or cut short,
// then long lines between random pixels: the levels read and each point
// worked out alone are those of the plain walk.
TEST(QrLineGeometry, ReadsTheBresenhamLinesLevelsAndPointsAsThePlainWalk) {
    const RandomImage image(1500, 1200, 5);
    for (int32_t dx = -64; dx <= 64; ++dx)
        for (int32_t dy = -64; dy <= 64; ++dy)
            for (int32_t capacity : {-1, 0, 1, 2, 37, 199}) {
                const QrPixel from{300 + dx % 7, 200 - dy % 5};
                const QrPixel to{from.x + dx, from.y + dy};
                ASSERT_TRUE(readsAsThePlainWalk(image, from, to, capacity))
                    << dx << ", " << dy << ", capacity " << capacity;
            }
    std::mt19937 random(11);
    for (int32_t line = 0; line < 3000; ++line) {
        const QrPixel from{static_cast<int32_t>(random() % 1500), static_cast<int32_t>(random() % 1200)};
        const QrPixel to{static_cast<int32_t>(random() % 1500), static_cast<int32_t>(random() % 1200)};
        ASSERT_TRUE(readsAsThePlainWalk(image, from, to, 2000))
            << from.x << ", " << from.y << " to " << to.x << ", " << to.y;
    }
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(QrLineGeometry, TakesTheHypotenuseAsTheLibraryDoes) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float max = std::numeric_limits<float>::max();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float values[] = {0.0f, -0.0f, 1.0f, -3.0f, 4.0f, 0.1f, 1e-20f, 1e20f, 3e38f, -3e38f, max, -max, tiny,
                            -tiny, 1.17549435e-38f, 751.5f, -479.25f, inf, -inf, nan};
    for (float a : values)
        for (float b : values)
            EXPECT_TRUE(sameBits(Qr::hypotenuse(a, b), std::hypot(a, b)))
                << a << ", " << b << ": " << Qr::hypotenuse(a, b) << ", library " << std::hypot(a, b);
    std::mt19937 random(5);
    for (int32_t i = 0; i < 1000000; ++i) {
        float a;
        float b;
        if (i % 2 == 0) {
            // Any finite bits: every scale, subnormals, overflow of the result.
            const uint32_t bits[2] = {static_cast<uint32_t>(random()), static_cast<uint32_t>(random())};
            std::memcpy(&a, &bits[0], sizeof a);
            std::memcpy(&b, &bits[1], sizeof b);
            if (!std::isfinite(a) || !std::isfinite(b))
                continue;
        } else {
            // Differences of points in a frame, to fractions of a pixel.
            std::uniform_real_distribution<float> across(-4000.0f, 4000.0f);
            a = across(random);
            b = i % 4 == 1 ? std::round(across(random)) : across(random);
        }
        ASSERT_TRUE(sameBits(Qr::hypotenuse(a, b), std::hypot(a, b))) << a << ", " << b;
    }
}

} // namespace
