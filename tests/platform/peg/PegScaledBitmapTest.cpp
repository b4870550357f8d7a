/*
 * Scales small 16-bit bitmaps and compares the result pixel by pixel with picks worked out by
 * hand. The default sampling and centre sampling choose different source pixels, so each has its
 * own test; a last one covers input that gives no bitmap. Sources hold distinct values, which
 * shows where each result pixel came from.
 */
#include "platform/peg/PegScaledBitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The bitmap only points into the vector, which must outlive it and must not be resized meanwhile.
PegBitmap bitmapOf(std::vector<uint16_t>& words, int32_t width, int32_t height, uint8_t flags = 0) {
    PegBitmap b;
    b.flags = flags;
    b.width = uint16_t(width);
    b.height = uint16_t(height);
    b.pixels = reinterpret_cast<uint8_t*>(words.data());
    return b;
}

// Reads one 16-bit word per pixel with no padding between rows, so it suits uncoded bitmaps only.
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
    // Across, x = 0, 1, 2 times 2 / 3 rounds down to 0, 0, 1. The single row comes from source row
    // 0.
    scaled.Make(source, 3, 1);
    EXPECT_EQ(pixelsOf(scaled.Get()), (std::vector<uint16_t>{1, 1, 2}));
    scaled.Make(source, 1, 2);
    EXPECT_EQ(pixelsOf(scaled.Get()), (std::vector<uint16_t>{1, 3}));
}

// Centre sampling takes source pixel floor((x + 1/2) * w / W); on an exact
// border between two pixels the first, as ImageMagick's -sample picks them
// (worked out by hand, and the 376-to-117 case seen from ImageMagick).
TEST(PegScaledBitmapTest, CentreSamplingTakesThePixelUnderEachCentre) {
    const struct {
        const char* what;
        int32_t from, to;
        std::vector<uint16_t> picked;
    } cases[] = {
        {"halving: each centre on a border takes the first", 4, 2, {0, 2}},
        {"4 to 3: centre 2.0 lies on a border, the first is taken", 4, 3, {0, 1, 3}},
        {"doubling replicates", 2, 4, {0, 0, 1, 1}},
        {"one pixel takes the middle", 5, 1, {2}},
    };
    for (const auto& c : cases) {
        // Each source pixel holds its own index, so the scaled pixels read as the list of picks.
        // For 4 to 3 the centres fall at 0.67, 2.0 and 3.33, which gives 0, 1, 3.
        std::vector<uint16_t> words(size_t(c.from));
        for (int32_t i = 0; i < c.from; ++i)
            words[size_t(i)] = uint16_t(i);
        PegScaledBitmap scaled;
        scaled.Make(bitmapOf(words, c.from, 1), c.to, 1, PegSampling::Centre);
        EXPECT_EQ(pixelsOf(scaled.Get()), c.picked) << c.what;
    }
    std::vector<uint16_t> row(376);
    for (int32_t i = 0; i < 376; ++i)
        row[size_t(i)] = uint16_t(i);
    PegScaledBitmap scaled;
    scaled.Make(bitmapOf(row, 376, 1), 117, 1, PegSampling::Centre);
    const std::vector<uint16_t> picked = pixelsOf(scaled.Get());
    // 57.5 x 376 / 117 is about 184.8, inside pixel 184 and on no border.
    EXPECT_EQ(picked[57], 184);
    EXPECT_EQ(picked[58], 187) << "58.5 x 376 / 117 is 188 exactly";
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
    // A negative size counts as empty; cast to the 16-bit width, -3 would turn into 65533.
    EXPECT_EQ(scaled.Get()->width, 0);
}

} // namespace
