#pragma once

// Camera frames of module grids, rendered by ImageMagick: a symbol placed,
// turned, tilted, blurred, made noisy or inverted on a 752 x 480 frame of
// white paper, with the corners it was put at. Shared by the QR decoder's
// tests and its benchmark.
#include "QrSymbolTools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace qrtest {

constexpr int32_t kFrameWidth = 752;
constexpr int32_t kFrameHeight = 480;

// How a symbol lies in the frame. Angles turn clockwise on the screen; a
// tilt makes the symbol's right side shorter than its left by that share
// of their mean; stretch makes modules that much taller than wide.
struct Scene {
    Grid grid;
    float module = 4.0f; // pixels a module
    float angle = 0.0f;  // degrees
    float tilt = 0.0f;
    float stretch = 1.0f;
    float blur = 0.0f;  // Gaussian sigma in pixels
    float noise = 0.0f; // ImageMagick's Gaussian noise attenuation (1: sigma about 12 levels)
    bool inverted = false;
    float centreX = kFrameWidth / 2.0f;
    float centreY = kFrameHeight / 2.0f;
};

struct Corner {
    float x = 0.0f; // column, pixel centres on whole numbers
    float y = 0.0f; // row
};

// The symbol's corners top-left, top-right, bottom-right, bottom-left as
// it lies upright, and the frame.
struct Frame {
    Image image{1, 1};
    Corner corners[4];
};

// The corners of the scene's symbol in ImageMagick's coordinates, where a
// pixel spans a unit square.
inline std::vector<Corner> sceneCorners(const Scene& s) {
    const float side = s.grid.size * s.module;
    const float radians = s.angle * 3.14159265f / 180.0f;
    const float c = std::cos(radians);
    const float n = std::sin(radians);
    std::vector<Corner> corners;
    for (const Corner unit : {Corner{0, 0}, Corner{1, 0}, Corner{1, 1}, Corner{0, 1}}) {
        const float x = (unit.x - 0.5f) * side;
        const float height = 1.0f - s.tilt * (unit.x - 0.5f);
        const float y = (unit.y - 0.5f) * side * height * s.stretch;
        corners.push_back({s.centreX + x * c - y * n, s.centreY + x * n + y * c});
    }
    return corners;
}

// Eight pixels a module, so that ImageMagick's resampling gives the edges a
// camera would see rather than blurring single pixels.
constexpr int32_t kSourceScale = 8;

inline std::string writeSource(const Grid& grid, int32_t index) {
    const std::string name = scratch().file("source" + std::to_string(index) + ".pgm");
    const int32_t side = grid.size * kSourceScale;
    std::ofstream file(name, std::ios::binary);
    file << "P5\n" << side << " " << side << "\n255\n";
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
            file.put(grid.at(y / kSourceScale, x / kSourceScale) ? 0 : static_cast<char>(255));
    return name;
}

inline bool parsePgm(const std::string& data, Image& image) {
    int32_t width = 0;
    int32_t height = 0;
    int32_t maximum = 0;
    int32_t consumed = 0;
    if (std::sscanf(data.c_str(), "P5 %d %d %d%n", &width, &height, &maximum, &consumed) != 3 ||
        maximum != 255)
        return false;
    const size_t start = static_cast<size_t>(consumed) + 1;
    if (width <= 0 || height <= 0 || data.size() < start + static_cast<size_t>(width) * height)
        return false;
    image = Image(width, height);
    std::copy(data.begin() + start, data.begin() + start + image.pixels.size(), image.pixels.begin());
    return true;
}

// All frames made at once, as ImageMagick is slow to start; an empty image
// (width 0) where it failed.
inline std::vector<Frame> renderFrames(const std::vector<Scene>& scenes) {
    static int32_t made = 0;
    std::vector<std::vector<std::string>> commands;
    std::vector<Frame> frames(scenes.size());
    for (size_t i = 0; i < scenes.size(); ++i) {
        const Scene& s = scenes[i];
        const int32_t side = s.grid.size * kSourceScale;
        const std::vector<Corner> corners = sceneCorners(s);
        const Corner unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        std::string points;
        for (int32_t k = 0; k < 4; ++k) {
            char pair[96];
            std::snprintf(pair, sizeof pair, "%g,%g %.3f,%.3f ", unit[k].x * side, unit[k].y * side,
                          corners[k].x, corners[k].y);
            points += pair;
            // Pixel centres lie half a pixel in from ImageMagick's edges.
            frames[i].corners[k] = {corners[k].x - 0.5f, corners[k].y - 0.5f};
        }
        std::vector<std::string> command = {
            "env", "MAGICK_THREAD_LIMIT=1", "convert", writeSource(s.grid, made++), "-virtual-pixel",
            "white", "-define", "distort:viewport=" + std::to_string(kFrameWidth) + "x" +
            std::to_string(kFrameHeight) + "+0+0", "-distort", "Perspective", points};
        if (s.blur > 0.0f)
            command.insert(command.end(), {"-blur", "0x" + std::to_string(s.blur)});
        if (s.noise > 0.0f)
            command.insert(command.end(), {"-seed", std::to_string(7 + i), "-attenuate",
                                           std::to_string(s.noise), "+noise", "Gaussian"});
        if (s.inverted)
            command.push_back("-negate");
        command.insert(command.end(), {"-depth", "8", "pgm:-"});
        commands.push_back(command);
    }
    const std::vector<std::string> outputs = runAll(commands);
    for (size_t i = 0; i < outputs.size(); ++i)
        if (!parsePgm(outputs[i], frames[i].image))
            frames[i].image = Image(0, 0);
    return frames;
}

// Grey levels of a symbol's modules row by row: dark 0, light 255.
inline std::vector<uint8_t> moduleLevels(const Grid& grid) {
    std::vector<uint8_t> levels;
    for (uint8_t m : grid.modules)
        levels.push_back(m ? 0 : 255);
    return levels;
}

// A symbol printed without resampling: each pixel whose centre lies in a
// module takes its level; modules are moduleWidth x moduleHeight pixels
// from (left, top).
inline void printCrisp(Image& image, int32_t size, const std::vector<uint8_t>& levels, float left,
                       float top, float moduleWidth, float moduleHeight) {
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            const int32_t r = static_cast<int32_t>(std::floor((y + 0.5f - top) / moduleHeight));
            const int32_t c = static_cast<int32_t>(std::floor((x + 0.5f - left) / moduleWidth));
            if (r >= 0 && c >= 0 && r < size && c < size)
                image.at(y, x) = levels[r * size + c];
        }
}

// Three finder patterns at the corners of a square with nothing between
// them: a triple the selector takes that does not form a symbol.
inline Grid falseTriple(int32_t size) {
    Grid grid;
    grid.size = size;
    grid.modules.assign(static_cast<size_t>(size) * size, 0);
    for (const auto& [top, left] : {std::pair{0, 0}, std::pair{0, size - 7}, std::pair{size - 7, 0}})
        for (int32_t r = 0; r < 7; ++r)
            for (int32_t c = 0; c < 7; ++c) {
                const int32_t ring = std::max(std::abs(r - 3), std::abs(c - 3));
                grid.modules[(top + r) * size + left + c] = ring != 2;
            }
    return grid;
}

inline Image crispFrame(const Grid& grid, float module, float left = 200, float top = 100) {
    Image image(kFrameWidth, kFrameHeight);
    printCrisp(image, grid.size, moduleLevels(grid), left, top, module, module);
    return image;
}

} // namespace qrtest
