#include "platform/peg/PegScaledBitmap.h"

#include <cstring>

namespace {

// The source index of target index i of n over a source side of w, in
// half pixels so the centre form stays in integers. A centre that falls on
// the border of two source pixels takes the first, as ImageMagick does.
int64_t sourceIndex(int64_t i, int64_t n, int64_t w, PegSampling sampling) {
    if (sampling == PegSampling::Edge)
        return i * w / n;
    return ((2 * i + 1) * w - 1) / (2 * n);
}

} // namespace

void PegScaledBitmap::Make(const PegBitmap& source, int32_t width, int32_t height,
                           PegSampling sampling) {
    mPixels.clear();
    mBitmap = PegBitmap();
    const bool plain =
        source.bitsPerPixel == 16 && (source.flags & (kBitmapRle | kBitmapAlpha)) == 0;
    if (!plain || source.pixels == nullptr || source.width == 0 || source.height == 0 ||
        width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return;
    mPixels.resize(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        const int64_t sy = sourceIndex(y, height, source.height, sampling);
        for (int32_t x = 0; x < width; ++x) {
            const int64_t sx = sourceIndex(x, width, source.width, sampling);
            uint16_t word;
            std::memcpy(&word, source.pixels + (sy * source.width + sx) * 2, sizeof word);
            mPixels[size_t(y) * size_t(width) + size_t(x)] = word;
        }
    }
    mBitmap.flags = source.flags;
    mBitmap.width = uint16_t(width);
    mBitmap.height = uint16_t(height);
    mBitmap.transparentColor = source.transparentColor;
    mBitmap.pixels = reinterpret_cast<uint8_t*>(mPixels.data());
}
