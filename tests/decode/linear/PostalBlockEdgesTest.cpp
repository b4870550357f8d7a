/*
 * Checks blockEdges, which sums the grey differences of a block by kind of edge, against a plain
 * walk over the same samples. The first test runs both over nine blocks of each of a range of
 * patterns and wants all five sums equal. The second compares with sums worked by hand, so it
 * doesn't lean on the plain walk being right.
 */
#include "decode/linear/PostalBlockEdges.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// The plain form: every sample of the block, one after the other.
BlockEdges plainBlockEdges(const uint8_t* const* rows, int32_t top, int32_t left) {
    BlockEdges e;
    for (int32_t i = 0; i < kPostalBlockSamples; ++i) {
        // Samples sit on every second row and column, starting one in from the block's corner, so
        // the neighbours read on either side of the first sample still lie inside the block.
        const int32_t r = top + 1 + 2 * i;
        for (int32_t j = 0; j < kPostalBlockSamples; ++j) {
            const int32_t c = left + 1 + 2 * j;
            const int32_t t = rows[r + 1][c] - rows[r - 1][c];
            const int32_t v = rows[r][c + 1] - rows[r][c - 1];
            // A sample counts only when its two differences together exceed the contrast; a sum
            // equal to it is left out.
            if (std::abs(t) + std::abs(v) <= kEdgePixelContrast)
                continue;
            ++e.edgePixels;
            // The sign tells which way an edge leans: positive when grey grows or falls along both
            // axes together, negative when the two go opposite ways. With v = 200 and t = -40, the
            // vertical sum gains 200 and its cross sum loses 40.
            const int32_t s = t * v >= 0 ? 1 : -1;
            if (std::abs(v) >= std::abs(t)) {
                e.vertical += std::abs(v);
                e.verticalCross += s * std::abs(t);
            }
            // Not an else: a sample with equal differences belongs to both kinds, so t = v = 255
            // adds 255 to all four sums while counting as one edge pixel.
            if (std::abs(t) >= std::abs(v)) {
                e.horizontal += std::abs(t);
                e.horizontalCross += s * std::abs(v);
            }
        }
    }
    return e;
}

// Each row its own allocation of exactly the image's width, so a read past
// the last column is caught.
struct Image {
    std::vector<std::vector<uint8_t>> pixels;
    std::vector<const uint8_t*> rows;

    Image(int32_t height, int32_t width, const std::function<uint8_t(int32_t, int32_t)>& grey) {
        for (int32_t r = 0; r < height; ++r) {
            pixels.emplace_back(static_cast<size_t>(width));
            for (int32_t c = 0; c < width; ++c)
                pixels.back()[static_cast<size_t>(c)] = grey(r, c);
        }
        // The pointers are gathered once all the rows exist. They point into this object's own
        // pixels, so a copy of an Image would still refer to the rows of the first.
        for (const std::vector<uint8_t>& row : pixels)
            rows.push_back(row.data());
    }
};

uint8_t noiseAt(int32_t r, int32_t c, uint32_t seed, int32_t middle, int32_t spread) {
    // The value depends only on the place and the seed, so an image is the same on every run. The
    // unsigned products are meant to wrap.
    uint32_t x = (static_cast<uint32_t>(r) * 7919u + static_cast<uint32_t>(c)) * 2654435761u ^ seed;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    // The remainder runs from 0 to twice the spread, which centres the noise on the middle: 128
    // with a spread of 8 gives 120 to 136. With a spread of 128 it can reach 256, which the clamp
    // brings back to 255.
    const int32_t value = middle + static_cast<int32_t>(x % static_cast<uint32_t>(2 * spread + 1)) - spread;
    return static_cast<uint8_t>(std::min(std::max(value, 0), 255));
}

TEST(PostalBlockEdgesTest, SumsAsTheSampleWalkDoes) {
    struct Case {
        const char* what;
        std::function<uint8_t(int32_t, int32_t)> grey;
    };
    // Diagonal stripes give equal differences both ways at every sample, so they exercise the tie
    // that feeds both kinds. The ramps wrap in 8 bits: along a row, column 36 is 252 and column 37
    // is 259 - 256 = 3, so gentle differences of 14 are broken by a sharp drop.
    const Case cases[] = {
        {"flat", [](int32_t, int32_t) { return uint8_t{128}; }},
        {"upright bars", [](int32_t, int32_t c) { return uint8_t((c / 3) % 2 ? 20 : 230); }},
        {"lying bars", [](int32_t r, int32_t) { return uint8_t((r / 2) % 2 ? 10 : 240); }},
        {"bars turned a little", [](int32_t r, int32_t c) { return uint8_t(((c + r / 4) / 3) % 2 ? 30 : 220); }},
        {"bars turned the other way", [](int32_t r, int32_t c) { return uint8_t(((c - r / 3) / 2) % 2 ? 30 : 220); }},
        {"diagonal stripes", [](int32_t r, int32_t c) { return uint8_t(((r + c) / 2) % 2 ? 0 : 255); }},
        {"black and white checks: the largest sums",
         [](int32_t r, int32_t c) { return uint8_t((r + c) % 2 ? 0 : 255); }},
        {"checks of two", [](int32_t r, int32_t c) { return uint8_t((r / 2 + c / 2) % 2 ? 0 : 255); }},
        {"strong noise", [](int32_t r, int32_t c) { return noiseAt(r, c, 1, 128, 128); }},
        {"faint noise about the edge-pixel contrast", [](int32_t r, int32_t c) { return noiseAt(r, c, 2, 128, 8); }},
        {"noise on a dark ground", [](int32_t r, int32_t c) { return noiseAt(r, c, 3, 15, 15); }},
        {"steps of exactly the contrast",
         [](int32_t r, int32_t c) { return uint8_t(100 + kEdgePixelContrast / 2 * ((c / 2) % 2) + ((r / 2) % 2)); }},
        {"a ramp along the rows", [](int32_t, int32_t c) { return uint8_t(c * 7); }},
        {"a ramp down the columns", [](int32_t r, int32_t) { return uint8_t(255 - r * 9); }},
    };
    for (const Case& c : cases) {
        // The last block ends at the last column and row of the image.
        const Image image(3 * kPostalBlockSide, 3 * kPostalBlockSide, c.grey);
        for (int32_t top = 0; top <= 2 * kPostalBlockSide; top += kPostalBlockSide) {
            for (int32_t left = 0; left <= 2 * kPostalBlockSide; left += kPostalBlockSide) {
                const BlockEdges expected = plainBlockEdges(image.rows.data(), top, left);
                const BlockEdges got = blockEdges(image.rows.data(), top, left);
                EXPECT_EQ(got.edgePixels, expected.edgePixels) << c.what << " at " << top << "," << left;
                EXPECT_EQ(got.vertical, expected.vertical) << c.what << " at " << top << "," << left;
                EXPECT_EQ(got.verticalCross, expected.verticalCross) << c.what << " at " << top << "," << left;
                EXPECT_EQ(got.horizontal, expected.horizontal) << c.what << " at " << top << "," << left;
                EXPECT_EQ(got.horizontalCross, expected.horizontalCross) << c.what << " at " << top << "," << left;
            }
        }
    }
}

TEST(PostalBlockEdgesTest, CountsEachKindOnItsOwnEdges) {
    // Hand-worked: upright bars 4 wide, 0 and 200. A sample at odd column c
    // is an edge pixel where c - 1 and c + 1 fall in different bars (c = 3,
    // 7, ... 27: 7 of the 15 in a row), each adding 200 to the vertical sum
    // and nothing across; no row difference anywhere.
    const Image image(kPostalBlockSide, kPostalBlockSide,
                      [](int32_t, int32_t c) { return uint8_t((c / 4) % 2 ? 0 : 200); });
    const BlockEdges e = blockEdges(image.rows.data(), 0, 0);
    EXPECT_EQ(e.edgePixels, 7 * kPostalBlockSamples);
    EXPECT_EQ(e.vertical, 7 * kPostalBlockSamples * 200);
    // With no difference between rows, each edge pixel adds 0 to the cross sum whatever its sign.
    EXPECT_EQ(e.verticalCross, 0);
    EXPECT_EQ(e.horizontal, 0);
    EXPECT_EQ(e.horizontalCross, 0);
}

} // namespace
