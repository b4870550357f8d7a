// The block-wise edge detector against the pixel-by-pixel one: the same
// edges, contrast and span of thresholds alike on every line of camera frames, in all four scan
// directions, and on random lines from shorter than a block to longer than
// the stretch stepped through after a block that could not be passed over.
#include "decode/matrix/qr/QrBlockEdgeDetector.h"

#include "QrEdgeFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

struct Edges {
    std::vector<int16_t> positions;
    int32_t contrast;
    Qr::ThresholdSpan alike;

    bool operator==(const Edges& other) const {
        return positions == other.positions && contrast == other.contrast && alike.lowest == other.alike.lowest &&
               alike.highest == other.alike.highest;
    }
};

template <class Detector>
Edges edgesOf(Detector detect, const std::vector<uint8_t>& line, int32_t threshold) {
    std::vector<int16_t> positions(line.size() + 1);
    const Qr::LineEdges found = detect(line.data(), static_cast<int32_t>(line.size()), threshold,
                                       positions.data(), static_cast<int32_t>(positions.size()));
    positions.resize(found.count);
    return {positions, found.contrast, found.alike};
}

TEST(QrBlockEdgeDetector, FindsThePlainDetectorsEdgesOnEveryLineOfFrames) {
    const std::vector<qrtest::NamedImage> cases = qrtest::edgeDetectorFrames();
    // The scan's threshold starts at 12 and settles between 16 and 95.
    const int32_t thresholds[] = {12, 16, 40, 95};
    for (const auto& c : cases)
        for (const auto& d : qrtest::kScanDirections) {
            const std::vector<std::vector<uint8_t>> lines = qrtest::linesOf(c.image, d[0], d[1]);
            int32_t withEdges = 0;
            for (size_t i = 0; i < lines.size(); ++i) {
                const int32_t threshold = thresholds[i % 4];
                const Edges plain = edgesOf(Qr::detectEdges, lines[i], threshold);
                ASSERT_EQ(edgesOf(Qr::detectEdgesByBlocks, lines[i], threshold), plain)
                    << c.name << ", direction " << d[0] << "," << d[1] << ", line " << i;
                withEdges += !plain.positions.empty();
            }
            if (c.name != "no code") {
                EXPECT_GT(withEdges, 20) << c.name << ": the frame's lines must cross the symbol";
            }
        }
}

TEST(QrBlockEdgeDetector, FindsThePlainDetectorsEdgesOnRandomLines) {
    std::mt19937 random(69);
    auto below = [&](int32_t n) { return static_cast<int32_t>(random() % n); };
    // Mostly thresholds the scan meets; now and then those at and past the
    // ends of a byte's range.
    const int32_t extremes[] = {-1, 0, 1, 254, 255, 256, 400};
    for (int32_t n = 0; n <= 200; n += n < 80 ? 1 : 7)
        for (int32_t trial = 0; trial < 200; ++trial) {
            const std::vector<uint8_t> line = qrtest::randomRunLine(random, n);
            const int32_t threshold = trial % 10 == 9 ? extremes[below(7)] : 12 + below(84);
            ASSERT_EQ(edgesOf(Qr::detectEdgesByBlocks, line, threshold), edgesOf(Qr::detectEdges, line, threshold))
                << "length " << n << ", trial " << trial;
        }
}

} // namespace
