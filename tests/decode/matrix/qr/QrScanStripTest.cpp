// Strips of byte lanes against the lines' pixels read one by one: 32
// neighbouring lines of each direction across an image of random levels,
// side by side as the finder search lays them out, then lanes left unused,
// lines cut short and lines in no order; no read leaves a row.
#include "decode/matrix/qr/QrScanStrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Each row a block of its own, so that a read past a row's ends is caught
// by the address sanitizer.
struct Image {
    int32_t width;
    int32_t height;
    std::vector<std::vector<uint8_t>> pixels;
    std::vector<const uint8_t*> rows;
};

Image randomImage(int32_t width, int32_t height, std::mt19937& random) {
    Image image{width, height, {}, {}};
    for (int32_t y = 0; y < height; ++y) {
        std::vector<uint8_t> row(static_cast<size_t>(width));
        for (uint8_t& p : row)
            p = static_cast<uint8_t>(random());
        image.pixels.push_back(row);
    }
    for (const std::vector<uint8_t>& row : image.pixels)
        image.rows.push_back(row.data());
    return image;
}

struct Line {
    QrPixel start;
    int32_t length;
};

// The lines of direction dx, dy in the order of the finder search: rows
// and columns from the first, diagonals from the top right corner (down
// and right) or the top left (down and left), round by the top row.
std::vector<Line> linesOf(const Image& image, int32_t dx, int32_t dy) {
    auto inside = [&](QrPixel p) { return p.x >= 0 && p.y >= 0 && p.x < image.width && p.y < image.height; };
    std::vector<QrPixel> starts;
    if (dy == 0) {
        for (int32_t y = 0; y < image.height; ++y)
            starts.push_back({0, y});
    } else {
        for (int32_t x = 0; x < image.width; ++x)
            starts.push_back({dx > 0 ? image.width - 1 - x : x, 0});
        for (int32_t y = 1; dx != 0 && y < image.height; ++y)
            starts.push_back({dx > 0 ? 0 : image.width - 1, y});
    }
    std::vector<Line> lines;
    for (const QrPixel start : starts) {
        int32_t n = 0;
        while (inside({start.x + n * dx, start.y + n * dy}))
            ++n;
        if (n >= 2)
            lines.push_back({start, n});
    }
    return lines;
}

// Step s of lane k must hold the line's pixel at s - first, the first one
// before it; the steps after it may hold anything.
void expectStrip(const Image& image, const Qr::ByteStrip& strip) {
    const size_t most = static_cast<size_t>(std::max(image.width, image.height));
    std::vector<uint8_t> levels(most * Qr::kByteLanes, 0xA5);
    std::vector<const uint8_t*> steps(most);
    const Qr::ByteLanes lanes = Qr::readByteStrip(image.rows.data(), image.width, strip, levels.data(), steps.data());
    ASSERT_EQ(lanes.steps, steps.data());
    // The detector loads every step whole, past a lane's end too: each
    // byte must lie within a row.
    int32_t count = 0;
    for (int32_t k = 0; k < Qr::kByteLanes; ++k)
        count = std::max(count, strip.length[k] > 0 ? lanes.first[k] + strip.length[k] : 0);
    for (int32_t s = 0; s < count; ++s)
        for (int32_t k = 0; k < Qr::kByteLanes; ++k) {
            const volatile uint8_t level = lanes.steps[s][k];
            (void)level;
        }
    for (int32_t k = 0; k < Qr::kByteLanes; ++k) {
        ASSERT_EQ(lanes.length[k], strip.length[k]);
        for (int32_t s = 0; s < lanes.first[k] + strip.length[k]; ++s) {
            const int32_t t = std::max(s - lanes.first[k], 0);
            const QrPixel p{strip.start[k].x + t * strip.dx, strip.start[k].y + t * strip.dy};
            ASSERT_EQ(lanes.steps[s][k], image.rows[p.y][p.x])
                << "direction " << strip.dx << "," << strip.dy << ", lane " << k << " from " << strip.start[k].x
                << "," << strip.start[k].y << ", step " << s;
        }
    }
}

Qr::ByteStrip stripOf(int32_t dx, int32_t dy) {
    Qr::ByteStrip strip;
    strip.dx = dx;
    strip.dy = dy;
    return strip;
}

// Neighbouring lines in every lane, side by side (lane k a column
// right of lane k - 1) as the finder search lays a strip's lines and their
// neighbours out; then lanes left unused or cut short, lanes starting rows
// apart, and lines in no order.
TEST(QrScanStrip, ReadsTheLinesPixelsInEveryDirection) {
    std::mt19937 random(5);
    const int32_t directions[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
    // A width that leaves a whole load at the right edge and one that does not.
    for (const int32_t width : {64, 77})
        for (const auto& d : directions) {
            const Image image = randomImage(width, 53, random);
            const std::vector<Line> lines = linesOf(image, d[0], d[1]);
            // linesOf takes the down-right diagonals from the right.
            auto sideBySide = [&](size_t from, int32_t k) {
                return lines[d[0] > 0 ? from + Qr::kByteLanes - 1 - k : from + k];
            };
            for (size_t from = 0; from + Qr::kByteLanes <= lines.size(); ++from) {
                Qr::ByteStrip strip = stripOf(d[0], d[1]);
                for (int32_t k = 0; k < Qr::kByteLanes; ++k) {
                    strip.start[k] = sideBySide(from, k).start;
                    strip.length[k] = sideBySide(from, k).length;
                }
                expectStrip(image, strip);
                for (int32_t k = 0; k < Qr::kByteLanes; ++k) {
                    const int32_t n = strip.length[k];
                    strip.length[k] = random() % 4 == 0 ? 0 : random() % 2 == 0 ? n : 2 + random() % (n - 1);
                }
                expectStrip(image, strip);
            }
            for (int32_t trial = 0; trial < 200; ++trial) {
                Qr::ByteStrip strip = stripOf(d[0], d[1]);
                for (int32_t k = 0; k < Qr::kByteLanes; ++k) {
                    if (random() % 3 == 0)
                        continue;
                    const Line& line = lines[random() % lines.size()];
                    strip.start[k] = line.start;
                    strip.length[k] = trial % 3 == 0 ? line.length : 2 + random() % (line.length - 1);
                }
                expectStrip(image, strip);
            }
        }
}

} // namespace
