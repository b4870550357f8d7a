// The block-wise edge detector against the pixel-by-pixel one: the same
// edges and contrast on every line of camera frames, in all four scan
// directions, and on random lines from shorter than a block to longer than
// the stretch stepped through after a block that could not be passed over.
#include "decode/matrix/qr/QrBlockEdgeDetector.h"

#include "QrFrameTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using qrtest::Image;
using qrtest::Scene;

struct Edges {
    std::vector<int16_t> positions;
    int32_t contrast;

    bool operator==(const Edges& other) const {
        return positions == other.positions && contrast == other.contrast;
    }
};

template <class Detector>
Edges edgesOf(Detector detect, const std::vector<uint8_t>& line, int32_t threshold) {
    std::vector<int16_t> positions(line.size() + 1);
    const Qr::LineEdges found = detect(line.data(), static_cast<int32_t>(line.size()), threshold,
                                       positions.data(), static_cast<int32_t>(positions.size()));
    positions.resize(found.count);
    return {positions, found.contrast};
}

// Every line of the image in one direction (dx, dy of 1, 0; 0, 1; 1, 1 or
// -1, 1), from its first pixel in the image.
std::vector<std::vector<uint8_t>> linesOf(const Image& image, int32_t dx, int32_t dy) {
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

Image lowContrast(Image image) {
    for (uint8_t& p : image.pixels)
        p = static_cast<uint8_t>(110 + p * 40 / 255);
    return image;
}

TEST(QrBlockEdgeDetector, FindsThePlainDetectorsEdgesOnEveryLineOfFrames) {
    Scene clean;
    clean.grid = qrtest::qrencode({"-v", "2", "-l", "M"}, "Quelo edges 2-M");
    Scene turned = clean;
    turned.angle = 33;
    turned.module = 3;
    Scene noisy = turned;
    noisy.noise = 1.5f;
    Scene blurred = clean;
    blurred.angle = 71;
    blurred.blur = 1.2f;
    Scene micro;
    micro.grid = qrtest::qrencode({"-M", "-v", "3", "-l", "M"}, "3141592653");
    micro.angle = 300;
    micro.module = 5;
    Scene empty = clean;
    empty.grid.modules.assign(empty.grid.modules.size(), 0);
    const std::vector<qrtest::Frame> frames = qrtest::renderFrames({clean, turned, noisy, blurred, micro, empty});
    const struct {
        const char* name;
        Image image;
    } cases[] = {
        {"clean", frames[0].image},   {"turned", frames[1].image},
        {"noisy", frames[2].image},   {"low contrast", lowContrast(frames[1].image)},
        {"blurred", frames[3].image}, {"micro", frames[4].image},
        {"no code", frames[5].image},
    };
    const int32_t directions[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
    // The scan's threshold starts at 12 and settles between 16 and 95.
    const int32_t thresholds[] = {12, 16, 40, 95};
    for (const auto& c : cases)
        for (const auto& d : directions) {
            const std::vector<std::vector<uint8_t>> lines = linesOf(c.image, d[0], d[1]);
            int32_t withEdges = 0;
            for (size_t i = 0; i < lines.size(); ++i) {
                const int32_t threshold = thresholds[i % 4];
                const Edges plain = edgesOf(Qr::detectEdges, lines[i], threshold);
                ASSERT_EQ(edgesOf(Qr::detectEdgesByBlocks, lines[i], threshold), plain)
                    << c.name << ", direction " << d[0] << "," << d[1] << ", line " << i;
                withEdges += !plain.positions.empty();
            }
            if (std::string(c.name) != "no code")
                EXPECT_GT(withEdges, 20) << c.name << ": the frame's lines must cross the symbol";
        }
}

TEST(QrBlockEdgeDetector, FindsThePlainDetectorsEdgesOnRandomLines) {
    std::mt19937 random(69);
    auto below = [&](int32_t n) { return static_cast<int32_t>(random() % n); };
    for (int32_t n = 0; n <= 200; n += n < 80 ? 1 : 7)
        for (int32_t trial = 0; trial < 200; ++trial) {
            // Runs of random levels and lengths with a little noise: blocks
            // within the threshold and blocks across runs, steps steeper
            // and gentler than the steepest so far.
            const int32_t spread = 1 + below(256);
            const int32_t base = below(257 - spread);
            const int32_t noise = 1 + below(8);
            std::vector<uint8_t> line(n);
            for (int32_t t = 0; t < n;) {
                const int32_t level = base + below(spread);
                for (int32_t run = 1 + below(40); run > 0 && t < n; --run)
                    line[t++] = static_cast<uint8_t>(std::clamp(level + below(noise) - noise / 2, 0, 255));
            }
            const int32_t threshold = 12 + below(84);
            ASSERT_EQ(edgesOf(Qr::detectEdgesByBlocks, line, threshold), edgesOf(Qr::detectEdges, line, threshold))
                << "length " << n << ", trial " << trial;
        }
}

} // namespace
