#pragma once

#include "vision/images/ImagePyramid.h"

#include <cstdint>
#include <random>
#include <vector>

// Buffers for the levels of a pyramid, as the main frame attaches them: level
// n gets exactly (width >> n) x (height >> n) pixels, the first `count` levels
// only.
class LevelBuffers {
public:
    LevelBuffers(VC::ImagePyramid& pyramid, int32_t width, int32_t height, int32_t count) {
        for (int32_t n = 0; n < count; ++n) {
            const int32_t w = width >> n;
            const int32_t h = height >> n;
            VC::Image& level = pyramid.levelImage(n);
            buffers.emplace_back(static_cast<size_t>(w) * h * level.bytesPerPixel);
            level.attachBuffer(buffers.back().data(), w, h, -1);
        }
    }

private:
    std::vector<std::vector<uint8_t>> buffers;
};

inline void fillRandom(VC::Image& image, uint32_t seed) {
    std::mt19937 random(seed);
    const int64_t bytes = image.pixelCount() * image.bytesPerPixel;
    for (int64_t i = 0; i < bytes; ++i)
        image.pixels[i] = static_cast<uint8_t>(random());
}
