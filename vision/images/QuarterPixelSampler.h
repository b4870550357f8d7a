#pragma once

#include "vision/images/Image.h"

#include <cstdint>

namespace VC {

class FloatPoint;

// Mean of the 4 x 4 pixels around the point on a quarter-pixel grid; 0 means
// outside the image, so a black inside gives 1.
uint8_t sampleQuarterPixel(const GrayImage& image, const FloatPoint& point);

constexpr int32_t kQuarterSamplesPerSide = 4;

inline bool isInsideQuarterGrid(const GrayImage& image, int64_t x4, int64_t y4) {
    return y4 > 1 && y4 < 4 * int64_t{image.height} - 1 && x4 >= 2 &&
           x4 < 4 * int64_t{image.width} - 1;
}

// The same mean at a position already on the quarter-pixel grid (x4 = 4 x,
// y4 = 4 y), for samplers that step in fixed point; inline, as they call it
// for every sample.
inline uint8_t sampleQuarterPosition(const GrayImage& image, int64_t x4, int64_t y4) {
    if (!isInsideQuarterGrid(image, x4, y4))
        return 0;
    // The 4 x 4 quarter positions fall on at most 2 x 2 pixels: on each side
    // the first pixel holds 4 - (p & 3) of them and the next the rest, so
    // the sum is weighted instead of read sixteen times. A second pixel of
    // weight 0 is read as the first, which keeps the read inside the image.
    const int32_t column = static_cast<int32_t>(x4) - 2;
    const int32_t firstRow = static_cast<int32_t>(y4) - 2;
    const int32_t nextColumnWeight = column & 3;
    const int32_t nextRowWeight = firstRow & 3;
    const int32_t left = column >> 2;
    const int32_t right = left + (nextColumnWeight != 0 ? 1 : 0);
    const int32_t topRow = firstRow >> 2;
    const uint8_t* top = image.row(topRow);
    const uint8_t* bottom = image.row(topRow + (nextRowWeight != 0 ? 1 : 0));
    const int32_t leftWeight = kQuarterSamplesPerSide - nextColumnWeight;
    const int32_t upper = leftWeight * top[left] + nextColumnWeight * top[right];
    const int32_t lower = leftWeight * bottom[left] + nextColumnWeight * bottom[right];
    const int32_t sum = (kQuarterSamplesPerSide - nextRowWeight) * upper + nextRowWeight * lower;
    const int32_t mean = (sum + 8) >> 4;
    return static_cast<uint8_t>(mean == 0 ? 1 : mean);
}

} // namespace VC
