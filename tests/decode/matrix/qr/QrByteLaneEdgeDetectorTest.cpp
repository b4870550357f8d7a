// The byte-lane edge detector against the plain one, line by line: the same
// edges and contrast and a span of thresholds alike within the plain one,
// for lanes that start at different steps, end at different lengths or are
// not used, at thresholds from below 0 to above 255, each lane read off the
// marks of the last pass that found it; every threshold of a span finds the
// same edges with the plain detector; and every form this processor runs
// (AVX2, AVX-512) finds and reads what the SSE2 form does, spans included.
#include "decode/matrix/qr/QrByteLaneEdgeDetector.h"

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

constexpr int16_t kGuard = -7;

// Lane k of lanes[k] (an empty line leaves the lane unused) from step
// firsts[k] at thresholds[k], the steps after a line filled with junk;
// each lane's edges land between guards that must stay.
std::vector<Edges> byteLaneEdges(const std::vector<Line>& lines, const std::vector<int32_t>& firsts,
                                 const std::vector<int32_t>& thresholds, std::mt19937& random) {
    Qr::ByteLanes lanes;
    int32_t steps = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        lanes.first[k] = firsts[k];
        lanes.length[k] = static_cast<int32_t>(lines[k].size());
        steps = std::max(steps, firsts[k] + lanes.length[k]);
    }
    std::vector<uint8_t> levels(static_cast<size_t>(steps + 1) * Qr::kByteLanes);
    for (int32_t s = 0; s <= steps; ++s)
        for (int32_t k = 0; k < Qr::kByteLanes; ++k) {
            uint8_t level = static_cast<uint8_t>(random());
            if (k < static_cast<int32_t>(lines.size()) && !lines[k].empty() && s < firsts[k] + lanes.length[k])
                level = lines[k][std::max(s - firsts[k], 0)];
            levels[static_cast<size_t>(s) * Qr::kByteLanes + k] = level;
        }
    std::vector<const uint8_t*> stepAt;
    for (int32_t s = 0; s <= steps; ++s)
        stepAt.push_back(levels.data() + static_cast<size_t>(s) * Qr::kByteLanes);
    lanes.steps = stepAt.data();
    int32_t thresholdOf[Qr::kByteLanes] = {};
    std::copy(thresholds.begin(), thresholds.end(), thresholdOf);
    int32_t otherThresholds[Qr::kByteLanes] = {};
    for (int32_t k = 0; k < Qr::kByteLanes; ++k)
        otherThresholds[k] = thresholdOf[k] + 17;
    // Every form this processor runs, each reading the lanes in its own
    // way, against the SSE2 form every processor has. The marks start as
    // junk; a first pass at other thresholds is read in part, then the
    // lanes are found again in two passes of half the lanes each and read
    // in a random order, some twice. A block passed over may leave a lane's
    // span a little narrower, and whether it is passed over depends on the
    // other lanes of the pass: every form takes the same passes.
    std::vector<Qr::MarkGroup> junk(static_cast<size_t>(steps / Qr::kMarkGroupSteps + 1));
    for (Qr::MarkGroup& group : junk)
        for (int32_t k = 0; k < Qr::kByteLanes; ++k) {
            group.edges[k] = static_cast<uint64_t>(random()) << 32 | random();
            group.steeps[k] = static_cast<uint64_t>(random()) << 32 | random();
        }
    std::vector<bool> readEarly;
    for (size_t k = 0; k < lines.size(); ++k)
        readEarly.push_back(!lines[k].empty() && random() % 2 == 0);
    Qr::ByteLanes halves[2] = {lanes, lanes};
    for (int32_t k = 0; k < Qr::kByteLanes; ++k)
        halves[random() % 2].length[k] = 0;
    std::vector<size_t> order;
    for (size_t k = 0; k < lines.size(); ++k)
        order.insert(order.end(), random() % 4 == 0 ? 2 : 1, k);
    std::shuffle(order.begin(), order.end(), random);
    std::vector<Edges> forms[3];
    for (const Qr::ByteLaneForm form : {Qr::ByteLaneForm::kSse2, Qr::ByteLaneForm::kAvx2, Qr::ByteLaneForm::kAvx512}) {
        if (!Qr::processorRuns(form))
            continue;
        std::vector<Edges>& formEdges = forms[static_cast<int32_t>(form)];
        std::vector<std::vector<int16_t>> buffers(Qr::kByteLanes);
        std::vector<Qr::MarkGroup> groups = junk;
        Qr::ByteLaneMarks marks;
        marks.groups = groups.data();
        for (size_t k = 0; k < lines.size(); ++k) {
            buffers[k].assign(lines[k].size() + 2, kGuard);
            marks.edges[k] = buffers[k].data() + 1;
        }
        auto read = [&](size_t k) { return Qr::byteLaneEdgesIn(form, marks, static_cast<int32_t>(k)); };
        Qr::LineEdges found[Qr::kByteLanes];
        Qr::detectByteLaneEdgesIn(form, lanes, otherThresholds, marks, found);
        for (size_t k = 0; k < lines.size(); ++k)
            if (readEarly[k])
                read(k);
        Qr::LineEdges foundInHalf[2][Qr::kByteLanes];
        for (int32_t h = 0; h < 2; ++h)
            Qr::detectByteLaneEdgesIn(form, halves[h], thresholdOf, marks, foundInHalf[h]);
        for (int32_t k = 0; k < Qr::kByteLanes; ++k)
            found[k] = foundInHalf[halves[0].length[k] > 0 ? 0 : 1][k];
        std::vector<const int16_t*> where(lines.size(), nullptr);
        for (size_t k : order)
            if (!lines[k].empty())
                where[k] = read(k);
        for (size_t k = 0; k < lines.size(); ++k) {
            if (lines[k].empty()) {
                EXPECT_EQ(found[k].count, 0);
                formEdges.push_back({});
                continue;
            }
            EXPECT_EQ(where[k], marks.edges[k]) << "lane " << k;
            EXPECT_EQ(buffers[k].front(), kGuard) << "lane " << k;
            EXPECT_EQ(buffers[k].back(), kGuard) << "lane " << k;
            formEdges.push_back(qrtest::edgesOf(marks.edges[k], found[k]));
        }
    }
    for (int32_t form = 1; form < 3; ++form) {
        if (forms[form].empty())
            continue;
        for (size_t k = 0; k < lines.size(); ++k)
            EXPECT_TRUE(forms[form][k].sameEdges(forms[0][k]) && forms[form][k].lowest == forms[0][k].lowest &&
                        forms[form][k].highest == forms[0][k].highest)
                << "lane " << k << ": form " << form << " finds otherwise than SSE2";
    }
    return forms[0];
}

// The lanes' edges against the plain detector's, and the plain detector
// at the ends of each span and between them.
void expectPlainEdges(const std::vector<Line>& lines, const std::vector<Edges>& found,
                      const std::vector<int32_t>& thresholds, const std::string& where) {
    for (size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].empty())
            continue;
        const Edges plain = plainEdges(lines[k], thresholds[k]);
        // Below 0 no threshold tests alike: the span is empty as the plain one.
        if (thresholds[k] < 0) {
            ASSERT_TRUE(found[k].sameEdges(plain) && found[k].lowest == plain.lowest &&
                        found[k].highest == plain.highest)
                << where << ", lane " << k;
            continue;
        }
        ASSERT_TRUE(alike(found[k], plain, thresholds[k])) << where << ", lane " << k;
        const int32_t top = std::min(plain.highest, 300);
        for (int32_t other : {plain.lowest, top, (plain.lowest + top) / 2})
            ASSERT_TRUE(plainEdges(lines[k], other).sameEdges(plain)) << where << ", lane " << k << ", threshold "
                                                                      << other;
    }
}

TEST(QrByteLaneEdgeDetector, FindsThePlainDetectorsEdgesOnTheLinesOfFrames) {
    std::mt19937 random(12);
    // The scan's threshold starts at 12 and settles between 16 and 95.
    const int32_t thresholds[] = {12, 16, 40, 95};
    for (const qrtest::NamedImage& c : qrtest::edgeDetectorFrames())
        for (const auto& d : qrtest::kScanDirections) {
            std::vector<Line> lines;
            for (const Line& line : qrtest::linesOf(c.image, d[0], d[1]))
                if (line.size() >= 2)
                    lines.push_back(line);
            for (size_t i = 0; i < lines.size(); i += Qr::kByteLanes) {
                std::vector<Line> group(lines.begin() + i, lines.begin() + std::min(lines.size(), i + Qr::kByteLanes));
                // Every other group a threshold for each lane, every third
                // lanes from steps apart, every fifth a lane not used.
                const size_t g = i / Qr::kByteLanes;
                std::vector<int32_t> firsts;
                std::vector<int32_t> each;
                for (size_t k = 0; k < group.size(); ++k) {
                    firsts.push_back(g % 3 == 0 ? static_cast<int32_t>(random() % 40) : 0);
                    each.push_back(thresholds[(g + (g % 2) * k) % 4]);
                }
                if (g % 5 == 0)
                    group[random() % group.size()].clear();
                const std::vector<Edges> found = byteLaneEdges(group, firsts, each, random);
                expectPlainEdges(group, found, each,
                                 c.name + ", direction " + std::to_string(d[0]) + "," + std::to_string(d[1]) +
                                     ", group " + std::to_string(g));
            }
        }
}

// Lines of every kind of run, of lengths from 2 to past many groups of
// marks; lines of full swings between 0 and 255, where a range of 255 is
// armed, and an edge at every step; thresholds the bytes cannot hold.
TEST(QrByteLaneEdgeDetector, FindsThePlainDetectorsEdgesOnRandomLines) {
    std::mt19937 random(71);
    auto below = [&](int32_t n) { return static_cast<int32_t>(random() % n); };
    const int32_t oddThresholds[] = {-1, -40, 0, 254, 255, 256, 100000};
    for (int32_t trial = 0; trial < 600; ++trial) {
        std::vector<Line> lines;
        std::vector<int32_t> firsts;
        std::vector<int32_t> thresholds;
        const int32_t shared = below(100);
        const int32_t longest = trial < 200 ? 30 : trial < 400 ? 300 : 1100;
        for (int32_t k = 0, used = 1 + below(Qr::kByteLanes); k < used; ++k) {
            Line line = qrtest::randomRunLine(random, 2 + below(longest));
            if (below(8) == 0)
                for (uint8_t& level : line)
                    level = below(3) == 0 ? 255 * below(2) : level;
            // An edge at every step fills whole groups of marks.
            if (below(16) == 0)
                for (size_t t = 0; t < line.size(); ++t)
                    line[t] = static_cast<uint8_t>(255 * (t % 2));
            if (below(12) == 0)
                line.clear();
            lines.push_back(line);
            firsts.push_back(below(3) == 0 ? 0 : below(50));
            const int32_t own = below(10) == 0 ? oddThresholds[below(7)] : below(100);
            thresholds.push_back(trial % 2 == 0 ? shared : own);
        }
        const std::vector<Edges> found = byteLaneEdges(lines, firsts, thresholds, random);
        expectPlainEdges(lines, found, thresholds, "trial " + std::to_string(trial));
    }
}

} // namespace
