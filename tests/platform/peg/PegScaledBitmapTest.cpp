#include "platform/peg/PegScaledBitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

PegBitmap bitmapOf(std::vector<uint16_t>& words, int32_t width, int32_t height, uint8_t flags = 0) {
    PegBitmap b;
    b.flags = flags;
    b.width = uint16_t(width);
    b.height = uint16_t(height);
    b.pixels = reinterpret_cast<uint8_t*>(words.data());
    return b;
}

std::vector<uint16_t> pixelsOf(const PegBitmap* b) {
    const auto* p = reinterpret_cast<const uint16_t*>(b->pixels);
    return std::vector<uint16_t>(p, p + b->width * b->height);
}

// Pixel x takes source pixel x * source width / width (and so for y); the
// expected pixels are worked out by hand.
TEST(PegScaledBitmapTest, EachPixelComesFromTheNearestSourcePixelBelow) {
    std::vector<uint16_t> words = {1, 2, 3, 4};
    const PegBitmap source = bitmapOf(words, 2, 2);
    PegScaledBitmap scaled;
    scaled.Make(source, 4, 4);
    ASSERT_EQ(scaled.Get()->width, 4);
    EXPECT_EQ(pixelsOf(scaled.Get()),
              (std::vector<uint16_t>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
    scaled.Make(source, 3, 1);
    EXPECT_EQ(pixelsOf(scaled.Get()), (std::vector<uint16_t>{1, 1, 2}));
    scaled.Make(source, 1, 2);
    EXPECT_EQ(pixelsOf(scaled.Get()), (std::vector<uint16_t>{1, 3}));
}

TEST(PegScaledBitmapTest, EmptySizeOrACodedSourceGivesAnEmptyBitmap) {
    std::vector<uint16_t> words = {1, 2, 3, 4};
    PegScaledBitmap scaled;
    for (const PegBitmap& source : {bitmapOf(words, 2, 2, kBitmapRle), bitmapOf(words, 0, 2)}) {
        scaled.Make(source, 4, 4);
        EXPECT_EQ(scaled.Get()->pixels, nullptr);
    }
    scaled.Make(bitmapOf(words, 2, 2), 0, 4);
    EXPECT_EQ(scaled.Get()->pixels, nullptr);
    scaled.Make(bitmapOf(words, 2, 2), -3, 4);
    EXPECT_EQ(scaled.Get()->width, 0);
}

} // namespace
