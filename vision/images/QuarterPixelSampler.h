#pragma once

#include <cstdint>

namespace VC {

class FloatPoint;
class GrayImage;

// Mean of the 4 x 4 pixels around the point on a quarter-pixel grid; 0 means
// outside the image, so a black inside gives 1.
uint8_t sampleQuarterPixel(const GrayImage& image, const FloatPoint& point);

// The same mean at a position already on the quarter-pixel grid (x4 = 4 x,
// y4 = 4 y), for samplers that step in fixed point.
uint8_t sampleQuarterPosition(const GrayImage& image, int64_t x4, int64_t y4);

} // namespace VC
