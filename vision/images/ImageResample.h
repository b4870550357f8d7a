#pragma once

#include "vision/images/Image.h"

#include <cstdint>

namespace VC {

// Fills the whole destination, at its own size, with area averages of the
// source (GrayImage::areaSample over each destination pixel's footprint).
// A destination of width or height 0 is left as it is. Always 0.
int32_t resample(const GrayImage& source, GrayImage& destination);

} // namespace VC
