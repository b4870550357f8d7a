#pragma once

#include "vision/images/Image.h"

#include <cstdint>

namespace VC {

// Sharpness of an image, larger when sharper: the mean of the ten largest
// differences between pixels three apart, along sampled rows and columns.
// Always 0.
int32_t computeFocusNumber(const GrayImage& image, uint16_t& focusNumber);

} // namespace VC
