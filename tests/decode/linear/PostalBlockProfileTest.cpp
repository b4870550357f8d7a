#include "decode/linear/PostalBlockProfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// The plain forms: every sample at its offset, sixteenths truncated by the division.
void plainBlockProfileSums(const uint8_t* const* rows, int32_t row, int32_t column, int32_t rp,
                           int32_t cp, int32_t (&sums)[kProfileSamples]) {
    for (int32_t i = 0; i < kProfileSamples; ++i) {
        const int32_t a = 2 * i - 16;
        sums[i] = 0;
        for (int32_t j = 0; j < kProfileSamples; ++j) {
            const int32_t b = 2 * j - 16;
            sums[i] += rows[row + (rp * a - cp * b) / 16][column + (cp * a + rp * b) / 16];
        }
    }
}

void plainRowProfile(const uint8_t* const* rows, int32_t row, int32_t column, int32_t rp,
                     int32_t cp, int32_t (&greys)[kRowSamples]) {
    for (int32_t i = 0; i < kRowSamples; ++i) {
        const int32_t a = i - 16;
        greys[i] = rows[row + rp * a / 16][column + cp * a / 16];
    }
}

// Noise, each row its own allocation of exactly the image's width, so a
// read off the image is caught.
struct NoiseImage {
    std::vector<std::vector<uint8_t>> pixels;
    std::vector<const uint8_t*> rows;

    NoiseImage(int32_t height, int32_t width, uint32_t seed) {
        for (int32_t r = 0; r < height; ++r) {
            pixels.emplace_back(static_cast<size_t>(width));
            for (uint8_t& p : pixels.back()) {
                seed = seed * 1103515245u + 12345u;
                p = static_cast<uint8_t>(seed >> 24);
            }
        }
        for (const std::vector<uint8_t>& row : pixels)
            rows.push_back(row.data());
    }
};

TEST(PostalBlockProfileTest, SamplesAsThePlainFormsDo) {
    // Every direction whose parts lie within 16, the blocks' own (one part
    // 16) among them, from a centre as near the image's corner as its
    // samples reach.
    const NoiseImage image(70, 70, 7);
    for (int32_t rp = -16; rp <= 16; ++rp) {
        for (int32_t cp = -16; cp <= 16; ++cp) {
            const int32_t reach = std::abs(rp) + std::abs(cp);
            for (const int32_t centre : {reach, 69 - reach}) {
                if (centre < reach || centre > 69 - reach)
                    continue;
                int32_t expected[kProfileSamples];
                int32_t got[kProfileSamples];
                plainBlockProfileSums(image.rows.data(), centre, centre, rp, cp, expected);
                blockProfileSums(image.rows.data(), centre, centre, rp, cp, got);
                for (int32_t i = 0; i < kProfileSamples; ++i)
                    ASSERT_EQ(got[i], expected[i])
                        << rp << "," << cp << " at " << centre << ", place " << i;
                int32_t expectedGreys[kRowSamples];
                int32_t gotGreys[kRowSamples];
                plainRowProfile(image.rows.data(), centre, centre, rp, cp, expectedGreys);
                rowProfile(image.rows.data(), centre, centre, rp, cp, gotGreys);
                for (int32_t i = 0; i < kRowSamples; ++i)
                    ASSERT_EQ(gotGreys[i], expectedGreys[i])
                        << rp << "," << cp << " at " << centre << ", pixel " << i;
            }
        }
    }
}

} // namespace
