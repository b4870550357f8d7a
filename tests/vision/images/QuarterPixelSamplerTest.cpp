#include "vision/images/QuarterPixelSampler.h"

#include "vision/geometry/Point.h"
#include "vision/images/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>

namespace {

// Pixel (x, y) holds x + 10 y.
void fillRamp(VC::GrayImage& image) {
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            image.row(y)[x] = static_cast<uint8_t>(x + 10 * y);
}

TEST(QuarterPixelSamplerTest, OutsideGivesZeroAndBlackInsideGivesOne) {
    VC::GrayImage image(10, 8);
    image.fill(0);
    EXPECT_EQ(VC::sampleQuarterPixel(image, VC::FloatPoint(0.0f, 0.0f)), 0);
    EXPECT_EQ(VC::sampleQuarterPixel(image, VC::FloatPoint(4.0f, 4.0f)), 1);
}

TEST(QuarterPixelSamplerTest, AveragesTheFourPixelsAroundACorner) {
    VC::GrayImage image(10, 8);
    fillRamp(image);
    // The corner (2, 3) touches pixels 21, 22, 31 and 32, each counted four
    // times: (4 x 106 + 8) >> 4.
    EXPECT_EQ(VC::sampleQuarterPixel(image, VC::FloatPoint(2.0f, 3.0f)), 27);
    // A pixel centre reads that pixel alone.
    EXPECT_EQ(VC::sampleQuarterPixel(image, VC::FloatPoint(2.5f, 3.5f)), 32);
    // A quarter pixel right of the corner (X4 = 9): columns 1, 2, 2, 2 of rows
    // 2 and 3, each row twice: 2 x (21 + 3 x 22) + 2 x (31 + 3 x 32) = 428.
    EXPECT_EQ(VC::sampleQuarterPixel(image, VC::FloatPoint(2.25f, 3.0f)), (428 + 8) >> 4);
}

TEST(QuarterPixelSamplerTest, KeepsToTheQuarterGridLimits) {
    VC::GrayImage image(10, 8);
    image.fill(50);
    struct Case {
        float x, y;
        uint8_t value;
    };
    const Case cases[] = {
        {5.0f, 0.25f, 0}, {5.0f, 0.375f, 50}, {0.3f, 4.0f, 0},  {0.375f, 4.0f, 50},
        {9.5f, 4.0f, 50}, {9.625f, 4.0f, 0},  {5.0f, 7.5f, 50}, {5.0f, 7.625f, 0},
        {-3.0f, 4.0f, 0}, {1e30f, 4.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VC::sampleQuarterPixel(image, VC::FloatPoint(c.x, c.y)), c.value)
            << c.x << ", " << c.y;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(VC::sampleQuarterPixel(image, VC::FloatPoint(nan, nan)), 0);
}

// The sixteen quarter positions read one by one, against every position of
// the quarter grid of a small random image, its limits included.
TEST(QuarterPixelSamplerTest, EveryGridPositionReadsTheMeanOfItsSixteenSamples) {
    for (const auto& size : {std::pair<int32_t, int32_t>{1, 1}, {2, 3}, {7, 5}, {13, 11}}) {
        VC::GrayImage image(size.first, size.second);
        std::mt19937 random(size.first * 100 + size.second);
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x)
                image.row(y)[x] = static_cast<uint8_t>(random() % 3 == 0 ? 0 : random());
        for (int64_t y4 = -3; y4 <= 4 * image.height + 3; ++y4)
            for (int64_t x4 = -3; x4 <= 4 * image.width + 3; ++x4) {
                const bool inside =
                    y4 > 1 && y4 < 4 * image.height - 1 && x4 >= 2 && x4 < 4 * image.width - 1;
                int32_t expected = 0;
                if (inside) {
                    int32_t sum = 0;
                    for (int64_t i = y4 - 2; i <= y4 + 1; ++i)
                        for (int64_t j = x4 - 2; j <= x4 + 1; ++j)
                            sum += image.row(static_cast<int32_t>(i / 4))[j / 4];
                    expected = std::max((sum + 8) / 16, 1);
                }
                ASSERT_EQ(VC::sampleQuarterPosition(image, x4, y4), expected)
                    << size.first << " x " << size.second << " at " << x4 << ", " << y4;
            }
    }
}

} // namespace
