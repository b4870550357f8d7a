/*
 * Tests the two grey ramp fillers on small pictures held in memory, checking the 16-bit words
 * written and the inputs refused.
 */
#include "shell/screen/GreyRamp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The bitmap points into the vector, so a copied Picture would still draw into the original's
// pixels.
struct Picture {
    Picture(int32_t width, int32_t height, uint8_t bits = 16)
        : pixels(size_t(width) * size_t(height)) {
        bitmap.width = uint16_t(width);
        bitmap.height = uint16_t(height);
        bitmap.bitsPerPixel = bits;
        bitmap.pixels = reinterpret_cast<uint8_t*>(pixels.data());
    }
    uint16_t at(int32_t x, int32_t y) const { return pixels[size_t(y) * bitmap.width + size_t(x)]; }

    std::vector<uint16_t> pixels;
    PegBitmap bitmap;
};

TEST(GreyRampTest, RampRunsFromBlackToTheBrightestGreyAcrossTheWidth) {
    Picture p(320, 5);
    ASSERT_TRUE(FillGradientBitmap(&p.bitmap));
    EXPECT_EQ(p.at(0, 0), 0x0000);
    // The last column's level is 255: 31 in each 5-bit channel and 62 in green, hence 0xFFDF
    // rather than 0xFFFF.
    EXPECT_EQ(p.at(319, 4), 0xFFDF);
    // Column 160 is level 128: 16 in each 5-bit channel, green twice that.
    EXPECT_EQ(p.at(160, 2), (16 << 11) | (32 << 5) | 16);
}

TEST(GreyRampTest, RangeRampSpansItsLevels) {
    Picture p(10, 6);
    ASSERT_TRUE(FillRangeGradientBitmap(&p.bitmap, 100, 200));
    for (int32_t i = 0; i < 10; ++i) {
        const int32_t level = 100 + i * 10;
        // 0x0841 is one step of red and blue and two of green, so level 190 gives 23, 46, 23.
        EXPECT_EQ(p.at(i, 5), (level >> 3) * 0x0841) << i;
    }
}

TEST(GreyRampTest, RefusesSmallPicturesOtherDepthsAndEmptyRanges) {
    Picture narrow(4, 10), flat(10, 4), paletted(10, 10, 8), fine(10, 10);
    EXPECT_FALSE(FillGradientBitmap(&narrow.bitmap));
    EXPECT_FALSE(FillGradientBitmap(&flat.bitmap));
    EXPECT_FALSE(FillGradientBitmap(&paletted.bitmap));
    EXPECT_FALSE(FillGradientBitmap(nullptr));
    EXPECT_FALSE(FillRangeGradientBitmap(&fine.bitmap, 50, 50));
    EXPECT_FALSE(FillRangeGradientBitmap(&fine.bitmap, 60, 50));
}

} // namespace
