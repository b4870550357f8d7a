#include "decode/linear/IntelligentMail.h"

#include <gtest/gtest.h>

namespace {

TEST(IntelligentMailMeasuresTest, BarAndGapMiddlesAreRoundedWholeSamples) {
    // Bars from 8i + 10.7 to 8i + 12.9: in whole samples 8i + 10 to 8i + 12.
    float edges[2 * kImbBars];
    for (int32_t i = 0; i < kImbBars; ++i) {
        edges[2 * i] = 8.0f * i + 10.7f;
        edges[2 * i + 1] = 8.0f * i + 12.9f;
    }
    struct Case {
        const char* what;
        int32_t bar;
        ImbBarPlace place;
    };
    // (e0 + e1 + 1) / 2 and (four edges + 2) / 4, worked by hand: bar 1 has
    // (18 + 20 + 1) / 2 = 19 and (10 + 12 + 18 + 20 + 2) / 4 = 15, where the
    // middle of the fractional edges would be 19.8 and 15.8.
    const Case cases[] = {
        {"first bar: its left gap mirrored", 0, {11, 7, 15, 8.0f}},
        {"second bar", 1, {19, 15, 23, 8.0f}},
        {"middle bar", 32, {267, 263, 271, 8.0f}},
        {"last bar: its right gap mirrored", kImbBars - 1, {523, 519, 527, 8.0f}},
    };
    for (const Case& c : cases) {
        const ImbBarPlace place = imbBarPlace(edges, c.bar);
        EXPECT_EQ(place.middle, c.place.middle) << c.what;
        EXPECT_EQ(place.leftGap, c.place.leftGap) << c.what;
        EXPECT_EQ(place.rightGap, c.place.rightGap) << c.what;
        EXPECT_NEAR(place.pitch, c.place.pitch, 1e-3f) << c.what;
    }
}

} // namespace
