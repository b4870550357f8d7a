#include "vision/images/DisplayShrink.h"

#include "vision/images/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

struct Sizes {
    int32_t width, height, fourFifthsWidth, fourFifthsHeight, twoFifthsWidth, twoFifthsHeight;
};

TEST(DisplayShrinkTest, SizesOutputByFifths) {
    const Sizes cases[] = {{752, 480, 601, 384, 300, 192},
                           {376, 240, 300, 192, 150, 96},
                           {5, 5, 4, 4, 2, 2},
                           {2, 2, 1, 1, 0, 0}};
    for (const Sizes& c : cases) {
        VC::GrayImage source(c.width, c.height);
        source.fill(9);
        VC::GrayImage out(c.width, c.height);
        ASSERT_EQ(VC::shrinkImageFourFifths(source, out), 0);
        EXPECT_EQ(out.width, c.fourFifthsWidth);
        EXPECT_EQ(out.height, c.fourFifthsHeight);
        ASSERT_EQ(VC::shrinkImageTwoFifths(source, out), 0);
        EXPECT_EQ(out.width, c.twoFifthsWidth);
        EXPECT_EQ(out.height, c.twoFifthsHeight);
    }
}

TEST(DisplayShrinkTest, RefusesOutputThatCannotBeSized) {
    VC::GrayImage source(100, 100);
    VC::GrayImage out(10, 10);
    EXPECT_EQ(VC::shrinkImageFourFifths(source, out), 1);
    EXPECT_EQ(VC::shrinkImageTwoFifths(source, out), 1);
    EXPECT_EQ(out.width, 10);
}

TEST(DisplayShrinkTest, UniformImageStaysUniform) {
    VC::GrayImage source(752, 480);
    source.fill(200);
    VC::GrayImage out(752, 480);
    ASSERT_EQ(VC::shrinkImageFourFifths(source, out), 0);
    for (int32_t i = 0; i < out.pixelCount(); ++i)
        ASSERT_EQ(out.pixels[i], 200);
    ASSERT_EQ(VC::shrinkImageTwoFifths(source, out), 0);
    for (int32_t i = 0; i < out.pixelCount(); ++i)
        ASSERT_EQ(out.pixels[i], 200);
}

// Each output pixel is a weighted mean of its source block, so it never
// leaves the block's range: the doubled-pixel rule cannot break the picture.
TEST(DisplayShrinkTest, FourFifthsStaysWithinItsSourceBlock) {
    VC::GrayImage source(120, 85);
    std::mt19937 random(17);
    for (int32_t i = 0; i < source.pixelCount(); ++i)
        source.pixels[i] = static_cast<uint8_t>(random());
    VC::GrayImage out(120, 85);
    ASSERT_EQ(VC::shrinkImageFourFifths(source, out), 0);
    for (int32_t j = 0; j < out.height; ++j)
        for (int32_t k = 0; k < out.width; ++k) {
            const int32_t c = 5 * k / 4, r = 5 * j / 4;
            const uint8_t block[4] = {source.row(r)[c], source.row(r)[c + 1], source.row(r + 1)[c],
                                      source.row(r + 1)[c + 1]};
            const uint8_t v = out.row(j)[k];
            ASSERT_GE(v, *std::min_element(block, block + 4) * 4 / 5);
            ASSERT_LE(v, *std::max_element(block, block + 4));
        }
}

struct BrightPixel {
    int32_t x, y;  // the one bright source pixel (100)
    int32_t k, j;  // output column and row read back
    uint8_t value; // expected output
};

// Shrinks a black 10 x 10 image with one bright pixel for each case.
template <size_t N>
void expectBrightPixels(int (*shrink)(const VC::GrayImage&, VC::GrayImage&),
                        const BrightPixel (&cases)[N]) {
    for (const BrightPixel& c : cases) {
        VC::GrayImage source(10, 10);
        source.fill(0);
        source.row(c.y)[c.x] = 100;
        VC::GrayImage out(10, 10);
        ASSERT_EQ(shrink(source, out), 0);
        EXPECT_EQ(out.row(c.j)[c.k], c.value) << c.x << ", " << c.y;
    }
}

TEST(DisplayShrinkTest, FourFifthsDoublesOnePixelOfTheBlock) {
    // Weights by (row mod 5, column mod 5) of the output: (0, 0) top-left,
    // (0, 1) top-right, (1, 0) bottom-left, otherwise bottom-right; the sum
    // of five weights times 2 / 10. Column 4 reads block column 5 with phase 4
    // (bottom-right), column 5 block column 6 with phase 0 again (top-left).
    const BrightPixel cases[] = {
        {0, 0, 0, 0, 40}, {1, 0, 0, 0, 20}, {2, 0, 1, 0, 40}, {1, 0, 1, 0, 20},
        {0, 1, 0, 1, 20}, {0, 2, 0, 1, 40}, {3, 3, 2, 2, 40}, {4, 4, 3, 3, 40},
        {5, 0, 4, 0, 20}, {6, 1, 4, 0, 40}, {6, 0, 5, 0, 40}, {7, 0, 5, 0, 20},
    };
    expectBrightPixels(VC::shrinkImageFourFifths, cases);
}

TEST(DisplayShrinkTest, TwoFifthsWeighsThreeByThreeBlock) {
    // Even outputs weigh (2, 2, 1), odd ones (1, 2, 2); the sum over 25.
    const BrightPixel cases[] = {
        {0, 0, 0, 0, 16}, {2, 0, 0, 0, 8},  {2, 2, 0, 0, 4},  {1, 1, 0, 0, 16},
        {2, 0, 1, 0, 8},  {4, 0, 1, 0, 16}, {4, 4, 1, 1, 16}, {5, 5, 2, 2, 16},
    };
    expectBrightPixels(VC::shrinkImageTwoFifths, cases);
}

} // namespace
