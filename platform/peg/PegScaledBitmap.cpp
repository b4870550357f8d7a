#include "platform/peg/PegScaledBitmap.h"

#include <cstring>

void PegScaledBitmap::Make(const PegBitmap& source, int32_t width, int32_t height) {
    mPixels.clear();
    mBitmap = PegBitmap();
    const bool plain =
        source.bitsPerPixel == 16 && (source.flags & (kBitmapRle | kBitmapAlpha)) == 0;
    if (!plain || source.pixels == nullptr || source.width == 0 || source.height == 0 ||
        width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return;
    mPixels.resize(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        const int64_t sy = int64_t(y) * source.height / height;
        for (int32_t x = 0; x < width; ++x) {
            const int64_t sx = int64_t(x) * source.width / width;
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
