#pragma once

#include <cstdint>

namespace VC {

class FloatPoint;
class GrayImage;

// Mean of the 4 x 4 pixels around the point on a quarter-pixel grid; 0 means
// outside the image, so a black inside gives 1.
uint8_t sampleQuarterPixel(const GrayImage& image, const FloatPoint& point);

} // namespace VC
