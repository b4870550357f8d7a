#pragma once

#include <cstdint>

namespace Qr {

// Half the spread between the 1/8 and 7/8 quantiles of a line's n levels
// (6 where they lie 12 or less apart); n at most kQrImageSideLimit.
int32_t lineContrastEstimate(const uint8_t* pixels, int32_t n);

} // namespace Qr
