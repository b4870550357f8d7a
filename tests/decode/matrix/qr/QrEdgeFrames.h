#pragma once

// Frames and their scan lines for the tests of the fast edge detectors
// against the plain one: a symbol clean, turned, noisy, in low contrast,
// blurred, a Micro QR symbol and a frame without a code.
#include "QrFrameTools.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace qrtest {

struct NamedImage {
    std::string name;
    Image image;
};

inline Image lowContrast(Image image) {
    for (uint8_t& p : image.pixels)
        p = static_cast<uint8_t>(110 + p * 40 / 255);
    return image;
}

inline std::vector<NamedImage> edgeDetectorFrames() {
    Scene clean;
    clean.grid = qrencode({"-v", "2", "-l", "M"}, "Quelo edges 2-M");
    Scene turned = clean;
    turned.angle = 33;
    turned.module = 3;
    Scene noisy = turned;
    noisy.noise = 1.5f;
    Scene blurred = clean;
    blurred.angle = 71;
    blurred.blur = 1.2f;
    Scene micro;
    micro.grid = qrencode({"-M", "-v", "3", "-l", "M"}, "3141592653");
    micro.angle = 300;
    micro.module = 5;
    Scene empty = clean;
    empty.grid.modules.assign(empty.grid.modules.size(), 0);
    const std::vector<Frame> frames = renderFrames({clean, turned, noisy, blurred, micro, empty});
    return {{"clean", frames[0].image},   {"turned", frames[1].image},
            {"noisy", frames[2].image},   {"low contrast", lowContrast(frames[1].image)},
            {"blurred", frames[3].image}, {"micro", frames[4].image},
            {"no code", frames[5].image}};
}

// The four directions of the finder search's scan lines.
constexpr int32_t kScanDirections[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};

// Every line of the image in one direction (dx, dy of 1, 0; 0, 1; 1, 1 or
// -1, 1), from its first pixel in the image.
inline std::vector<std::vector<uint8_t>> linesOf(const Image& image, int32_t dx, int32_t dy) {
    std::vector<std::vector<uint8_t>> lines;
    auto inside = [&](int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < image.width && y < image.height; };
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            if (inside(x - dx, y - dy))
                continue; // not the first pixel of its line
            std::vector<uint8_t> line;
            for (int32_t px = x, py = y; inside(px, py); px += dx, py += dy)
                line.push_back(image.pixels[static_cast<size_t>(py) * image.width + px]);
            lines.push_back(line);
        }
    return lines;
}

// Runs of random levels and lengths with a little noise: blocks within the
// threshold and blocks across runs, steps steeper and gentler than the
// steepest so far.
inline std::vector<uint8_t> randomRunLine(std::mt19937& random, int32_t n) {
    auto below = [&](int32_t m) { return static_cast<int32_t>(random() % m); };
    const int32_t spread = 1 + below(256);
    const int32_t base = below(257 - spread);
    const int32_t noise = 1 + below(8);
    std::vector<uint8_t> line(n);
    for (int32_t t = 0; t < n;) {
        const int32_t level = base + below(spread);
        for (int32_t run = 1 + below(40); run > 0 && t < n; --run)
            line[t++] = static_cast<uint8_t>(std::clamp(level + below(noise) - noise / 2, 0, 255));
    }
    return line;
}

} // namespace qrtest
