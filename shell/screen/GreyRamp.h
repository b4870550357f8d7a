#pragma once

// The grey ramps drawn behind grey-level ranges: column i of a picture n
// pixels wide takes one grey level, the same in every row. A grey level g
// is the RGB565 pixel (g >> 3) x 0x0841 (green at twice the 5-bit level,
// so the brightest ramp pixel is 0xFFDF).

#include "platform/peg/PegBitmap.h"

#include <cstdint>

// Levels i x 256 / n; false unless the picture is 16-bit and more than 4
// pixels wide and tall.
bool FillGradientBitmap(PegBitmap* picture);
// Levels low + i x (high - low) / n; false also when high is not above low.
bool FillRangeGradientBitmap(PegBitmap* picture, int32_t low, int32_t high);
