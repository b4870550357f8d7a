#pragma once

// The pyramid's 2 x 2 mean written plainly, pixel by pixel, for the checks
// of the fast form in the tests and the benchmarks.

#include "vision/images/Image.h"

#include <cstdint>

// The truncated mean of the block of the finer level under coarse pixel (x, y).
inline int32_t blockMean(const VC::GrayImage& finer, int32_t x, int32_t y) {
    const uint8_t* top = finer.row(2 * y);
    const uint8_t* bottom = finer.row(2 * y + 1);
    return (top[2 * x] + top[2 * x + 1] + bottom[2 * x] + bottom[2 * x + 1]) / 4;
}
