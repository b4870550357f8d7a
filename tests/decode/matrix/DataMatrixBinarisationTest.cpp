// The cut of grey values at a tile's threshold, against the float form it
// is defined by, over every grey value, threshold and ramp width it meets.
#include "decode/matrix/datamatrix/DataMatrixBinarisation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The cut as first written: a float comparison and a float division per value.
uint8_t cutInFloat(int32_t value, int32_t mid, float halfWidth) {
    if (value > mid - halfWidth && value < mid + halfWidth) {
        const int32_t slope = static_cast<int32_t>(127 / halfWidth);
        return static_cast<uint8_t>(std::clamp((value - mid) * slope + 128, 0, 255));
    }
    return value < mid ? 0 : 255;
}

// The ramp widths met: 0.3 of a tile's light margin, and the whole widths of
// the near-miss stretch (an inverted pair of levels gives a negative one).
std::vector<float> halfWidths() {
    std::vector<float> widths;
    for (int32_t k = 0; k <= 255; ++k)
        widths.push_back(k * 0.3f);
    for (int32_t k = -255; k <= 255; ++k)
        widths.push_back(static_cast<float>(k));
    return widths;
}

TEST(DataMatrixBinarisationTest, CutsEveryGreyValueAsTheFloatFormDoes) {
    uint8_t values[256];
    for (const float halfWidth : halfWidths()) {
        for (int32_t mid = 0; mid <= 256; ++mid) {
            for (int32_t v = 0; v < 256; ++v)
                values[v] = static_cast<uint8_t>(v);
            DataMatrix::ThresholdCut(mid, halfWidth).apply(values, values + 256);
            for (int32_t v = 0; v < 256; ++v)
                ASSERT_EQ(values[v], cutInFloat(v, mid, halfWidth))
                    << "value " << v << " mid " << mid << " half width " << halfWidth;
        }
    }
}

TEST(DataMatrixBinarisationTest, CutsSpansOfEveryLengthAndLeavesTheirNeighboursAlone) {
    // Spans shorter than, as long as and longer than the blocks a vector cut
    // takes, at every offset, between guard values that must stay.
    constexpr int32_t kGuard = 0x5A;
    uint32_t state = 7;
    for (const float halfWidth : {0.0f, 3.3f, 12.0f, -4.0f}) {
        for (const int32_t mid : {0, 90, 128, 255}) {
            for (int32_t length = 0; length <= 70; ++length) {
                for (int32_t offset = 0; offset < 4; ++offset) {
                    std::vector<uint8_t> values(static_cast<size_t>(length + 8), kGuard);
                    std::vector<uint8_t> expected = values;
                    for (int32_t i = 0; i < length; ++i) {
                        state = state * 1103515245u + 12345u;
                        const uint8_t grey = static_cast<uint8_t>(state >> 16);
                        values[static_cast<size_t>(offset + i)] = grey;
                        expected[static_cast<size_t>(offset + i)] = cutInFloat(grey, mid, halfWidth);
                    }
                    uint8_t* first = values.data() + offset;
                    DataMatrix::ThresholdCut(mid, halfWidth).apply(first, first + length);
                    ASSERT_EQ(values, expected) << "length " << length << " offset " << offset
                                                << " mid " << mid << " half width " << halfWidth;
                }
            }
        }
    }
}

TEST(DataMatrixBinarisationTest, AnEmptyOrReversedSpanIsLeftAlone) {
    uint8_t values[4] = {1, 2, 3, 4};
    const DataMatrix::ThresholdCut cut(2, 1.0f);
    cut.apply(values + 2, values + 2);
    cut.apply(values + 3, values + 1);
    EXPECT_EQ(std::vector<uint8_t>(values, values + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
}

} // namespace
