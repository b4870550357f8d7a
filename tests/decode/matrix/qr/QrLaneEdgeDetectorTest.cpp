// The eight-lane edge detector against the plain one, line by line: the
// same edges and contrast and a span of thresholds alike within the plain
// one, for lanes that start at different steps and end at different
// lengths; and every threshold of a span finds the same edges with the
// plain detector.
#include "decode/matrix/qr/QrLaneEdgeDetector.h"

#include "QrEdgeFrames.h"
#include "QrPlainEdges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using qrtest::alike;
using qrtest::Edges;
using qrtest::Line;
using qrtest::plainEdges;

// Up to eight lines in lanes, lane k from step firsts[k] at thresholds[k],
// the steps after a line filled with junk; one threshold for all goes
// through the form that takes one.
std::vector<Edges> laneEdges(const std::vector<Line>& lines, const std::vector<int32_t>& firsts,
                             const std::vector<int32_t>& thresholds, std::mt19937& random) {
    Qr::EdgeLanes lanes;
    int32_t steps = 0;
    int32_t capacity = 1;
    for (size_t k = 0; k < lines.size(); ++k) {
        lanes.first[k] = firsts[k];
        lanes.length[k] = static_cast<int32_t>(lines[k].size());
        steps = std::max(steps, firsts[k] + lanes.length[k]);
        capacity = std::max(capacity, lanes.length[k]);
    }
    std::vector<int16_t> levels(static_cast<size_t>(steps) * Qr::kEdgeLanes);
    for (int32_t s = 0; s < steps; ++s)
        for (int32_t k = 0; k < Qr::kEdgeLanes; ++k) {
            int32_t level = static_cast<int32_t>(random() % 256);
            if (k < static_cast<int32_t>(lines.size()) && s < firsts[k] + lanes.length[k])
                level = lines[k][std::max(s - firsts[k], 0)];
            levels[static_cast<size_t>(s) * Qr::kEdgeLanes + k] = static_cast<int16_t>(level);
        }
    lanes.levels = levels.data();
    std::vector<int16_t> edges(static_cast<size_t>(capacity) * Qr::kEdgeLanes, -1);
    Qr::LineEdges found[Qr::kEdgeLanes];
    int32_t each[Qr::kEdgeLanes] = {};
    std::copy(thresholds.begin(), thresholds.end(), each);
    if (std::equal(thresholds.begin() + 1, thresholds.end(), thresholds.begin()))
        Qr::detectLaneEdges(lanes, thresholds[0], edges.data(), capacity, found);
    else
        Qr::detectLaneEdges(lanes, each, edges.data(), capacity, found);
    std::vector<Edges> result;
    for (size_t k = 0; k < lines.size(); ++k) {
        result.push_back(qrtest::edgesOf(edges.data() + k * capacity, found[k]));
    }
    return result;
}

TEST(QrLaneEdgeDetector, FindsThePlainDetectorsEdgesOnTheLinesOfFrames) {
    std::mt19937 random(11);
    // The scan's threshold starts at 12 and settles between 16 and 95.
    const int32_t thresholds[] = {12, 16, 40, 95};
    int32_t spans = 0;
    int32_t wide = 0;
    for (const qrtest::NamedImage& c : qrtest::edgeDetectorFrames())
        for (const auto& d : qrtest::kScanDirections) {
            std::vector<Line> lines;
            for (const Line& line : qrtest::linesOf(c.image, d[0], d[1]))
                if (line.size() >= 2)
                    lines.push_back(line);
            for (size_t i = 0; i < lines.size(); i += Qr::kEdgeLanes) {
                const std::vector<Line> group(lines.begin() + i,
                                              lines.begin() + std::min(lines.size(), i + Qr::kEdgeLanes));
                // Every other group a threshold for each lane.
                const size_t g = i / Qr::kEdgeLanes;
                std::vector<int32_t> firsts;
                std::vector<int32_t> each;
                for (size_t k = 0; k < group.size(); ++k) {
                    firsts.push_back(i % 3 == 0 ? 0 : static_cast<int32_t>(random() % 40));
                    each.push_back(thresholds[(g + (g % 2) * k) % 4]);
                }
                const std::vector<Edges> found = laneEdges(group, firsts, each, random);
                for (size_t k = 0; k < group.size(); ++k) {
                    const int32_t threshold = each[k];
                    const Edges plain = plainEdges(group[k], threshold);
                    ASSERT_TRUE(alike(found[k], plain, threshold))
                        << c.name << ", direction " << d[0] << "," << d[1] << ", line " << i + k << ", from step "
                        << firsts[k];
                    ASSERT_TRUE(plain.lowest <= threshold && threshold <= plain.highest);
                    // The span's ends and a threshold between find the same.
                    const int32_t top = std::min(plain.highest, 300);
                    for (int32_t other : {plain.lowest, top, (plain.lowest + top) / 2})
                        ASSERT_TRUE(plainEdges(group[k], other).sameEdges(plain))
                            << c.name << ", line " << i + k << ", threshold " << other;
                    ++spans;
                    wide += plain.highest - plain.lowest >= 4;
                }
            }
        }
    // Most lines keep their edges when the threshold moves a little.
    EXPECT_GT(wide, spans / 2);
}

TEST(QrLaneEdgeDetector, FindsThePlainDetectorsEdgesOnRandomLines) {
    std::mt19937 random(70);
    auto below = [&](int32_t n) { return static_cast<int32_t>(random() % n); };
    for (int32_t trial = 0; trial < 400; ++trial) {
        std::vector<Line> lines;
        std::vector<int32_t> firsts;
        std::vector<int32_t> thresholds;
        // Every other trial a threshold for each lane.
        const int32_t shared = below(100);
        for (int32_t k = 0, used = 1 + below(Qr::kEdgeLanes); k < used; ++k) {
            lines.push_back(qrtest::randomRunLine(random, 2 + below(trial < 200 ? 30 : 300)));
            firsts.push_back(below(3) == 0 ? 0 : below(50));
            thresholds.push_back(trial % 2 == 0 ? shared : below(100));
        }
        const std::vector<Edges> found = laneEdges(lines, firsts, thresholds, random);
        for (size_t k = 0; k < lines.size(); ++k) {
            const int32_t threshold = thresholds[k];
            const Edges plain = plainEdges(lines[k], threshold);
            ASSERT_TRUE(alike(found[k], plain, threshold)) << "trial " << trial << ", lane " << k;
            for (int32_t other = plain.lowest; other <= std::min(plain.highest, 256); ++other)
                ASSERT_TRUE(plainEdges(lines[k], other).sameEdges(plain))
                    << "trial " << trial << ", lane " << k << ", threshold " << other;
        }
    }
}

} // namespace
