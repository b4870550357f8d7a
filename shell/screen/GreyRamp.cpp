/*
 * Paints left-to-right grey ramps straight into a 16-bit picture; the public functions choose the
 * end levels and fillRamp checks and draws.
 */
#include "shell/screen/GreyRamp.h"

#include <cstddef>

namespace {

constexpr int32_t kSmallestRampSide = 5;

bool fillRamp(PegBitmap* picture, int32_t low, int32_t high) {
    if (picture == nullptr || picture->pixels == nullptr || picture->bitsPerPixel != 16 ||
        (picture->flags & kBitmapRle) != 0 || picture->width < kSmallestRampSide ||
        picture->height < kSmallestRampSide)
        return false;
    const int32_t n = picture->width;
    auto* pixels = reinterpret_cast<uint16_t*>(picture->pixels);
    for (int32_t i = 0; i < n; ++i) {
        // The upper level is never quite reached: from 100 to 200 over 50 columns, column 25 gets
        // 150 and column 49 gets 198. The 64-bit product keeps wide pictures from overflowing.
        const int32_t level = (low + int32_t(int64_t(i) * (high - low) / n)) & 0xFF;
        const uint16_t grey = uint16_t((level >> 3) * 0x0841);
        for (int32_t y = 0; y < picture->height; ++y)
            pixels[std::size_t(y) * std::size_t(n) + std::size_t(i)] = grey;
    }
    return true;
}

} // namespace

bool FillGradientBitmap(PegBitmap* picture) {
    return fillRamp(picture, 0, 256);
}

bool FillRangeGradientBitmap(PegBitmap* picture, int32_t low, int32_t high) {
    return high > low && fillRamp(picture, low, high);
}
