// The postal bar-row search: postal bars differ in height, not width, so the
// row of bars is located first (blocks scored by their edges, merged along
// lines, probed for regularly spaced bars, their ends refined) and then read
// with one scan line through it.
#include "decode/linear/LinearDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t kBlockSide = 32;
constexpr int32_t kBlockSamples = 15;
constexpr int32_t kEdgePixelContrast = 20;
constexpr int32_t kFewestEdgePixels = 15;
constexpr int32_t kLeastEdgeSum = 300;
constexpr int32_t kSixteenths = 16;
constexpr int32_t kUnit256 = 256;
// Profile steps of more than this many grey levels count as bar edges.
constexpr int32_t kProfileStep = 10;
constexpr int32_t kProfileSamples = 17;
constexpr int32_t kRowSamples = 33;
constexpr int32_t kCandidateCapacity = 15;
constexpr int32_t kLeastCandidateScore = 10;
// A line through the image keeps this far inside its borders.
constexpr int32_t kInset = 5;
constexpr int32_t kShortestProbeLine = 8;
constexpr int32_t kIntelligentMailCount = 65;
constexpr int32_t kTooManyIntelligentMailBars = 68;
constexpr int32_t kLeastIntelligentMailScore = 50;
constexpr int32_t kLeastPostalScore = 10;
constexpr int64_t kLeastRefinedSquaredLength = 100;

int32_t sign(int32_t v) {
    return (v > 0) - (v < 0);
}

// A part of a direction reduced to -1, 0 or +1 against its larger part.
int32_t unitPart(int32_t part, int32_t larger) {
    const int32_t twice = larger != 0 ? 2 * part / larger : 0;
    return std::abs(twice) == 2 ? twice / 2 : twice;
}

// A direction (row, column) scaled so its larger part is `unit`.
void scaleDirection(int32_t& row, int32_t& column, int32_t unit) {
    const int32_t larger = std::max(std::abs(row), std::abs(column));
    if (larger == 0)
        return;
    row = static_cast<int32_t>(static_cast<int64_t>(row) * unit / larger);
    column = static_cast<int32_t>(static_cast<int64_t>(column) * unit / larger);
}

ImagePoint along(ImagePoint p, double rowStep, double columnStep, double t) {
    return {p.row + static_cast<int32_t>(std::lround(rowStep * t)),
            p.column + static_cast<int32_t>(std::lround(columnStep * t))};
}

// The edge sums of one 32 x 32 block.
struct BlockEdges {
    int32_t edgePixels = 0;
    int32_t vertical = 0; // of edges across the rows: horizontal differences
    int32_t verticalCross = 0;
    int32_t horizontal = 0;
    int32_t horizontalCross = 0;
};

// Inserts into a list in descending score, the later of equal scores
// behind; a full list drops its last entry.
template <typename Entry>
void insertByScore(Entry* list, int32_t& count, int32_t room, const Entry& entry) {
    int32_t at = count;
    while (at > 0 && list[at - 1].score < entry.score)
        --at;
    if (at >= room)
        return;
    const int32_t kept = std::min(count, room - 1);
    std::copy_backward(list + at, list + kept, list + kept + 1);
    list[at] = entry;
    count = kept + 1;
}

// The direction of a block's bar row from its edge sums, in sixteenths.
void blockDirection(const BlockEdges& e, int32_t& rowPart, int32_t& columnPart) {
    if (e.horizontal > 2 * e.vertical) {
        rowPart = kSixteenths;
        columnPart = e.horizontalCross * kSixteenths / e.horizontal;
    } else if (e.vertical > 2 * e.horizontal) {
        rowPart = e.verticalCross * kSixteenths / e.vertical;
        columnPart = kSixteenths;
    } else {
        // Both kinds: the magnitudes of both, turned by the sign the cross sums agree on.
        rowPart = e.horizontal + std::abs(e.verticalCross);
        columnPart = (e.horizontalCross + e.verticalCross < 0 ? -1 : 1) *
                     (e.vertical + std::abs(e.horizontalCross));
        scaleDirection(rowPart, columnPart, kSixteenths);
    }
    int32_t& computed = std::abs(rowPart) == kSixteenths ? columnPart : rowPart;
    if (computed != 0 && std::abs(computed) < kSixteenths)
        computed += sign(computed);
}

// One step of a line along a direction: its larger part a whole pixel.
struct Walk {
    double rowStep;
    double columnStep;
};

Walk walkOf(int32_t rowPart, int32_t columnPart) {
    const double larger = std::max(std::abs(rowPart), std::abs(columnPart));
    return {rowPart / larger, columnPart / larger};
}

bool insideBy(const LinearDecoder& engine, int32_t row, int32_t column, int32_t margin) {
    return row >= margin && column >= margin && row < engine.rows - margin &&
           column < engine.columns - margin;
}

// How often the profile along the block's row, every second pixel of a
// 33-pixel square laid along it (each sample the mean across the row), steps
// by more than 10 grey levels from its extremes since the last step.
int32_t scoreBlockProfile(const LinearDecoder& engine, const BlockCandidate& block) {
    const int32_t rp = block.rowPart;
    const int32_t cp = block.columnPart;
    if (!insideBy(engine, block.row, block.column, std::abs(rp) + std::abs(cp) + 1))
        return 0;
    int32_t score = 0;
    int32_t lowest = 0;
    int32_t highest = 0;
    for (int32_t i = 0; i < kProfileSamples; ++i) {
        const int32_t a = 2 * i - kSixteenths;
        int32_t sum = 0;
        for (int32_t j = 0; j < kProfileSamples; ++j) {
            const int32_t b = 2 * j - kSixteenths;
            sum += engine.pixel(block.row + (rp * a - cp * b) / kSixteenths,
                                block.column + (cp * a + rp * b) / kSixteenths);
        }
        const int32_t mean = sum / kProfileSamples;
        if (i == 0 || mean - lowest > kProfileStep || highest - mean > kProfileStep) {
            score += i == 0 ? 0 : 1;
            lowest = highest = mean;
        }
        lowest = std::min(lowest, mean);
        highest = std::max(highest, mean);
    }
    return score;
}

// Steps of more than 10 grey levels along 33 pixels of the row through a point.
int32_t rowSteps(const LinearDecoder& engine, int32_t row, int32_t column, int32_t rp, int32_t cp) {
    int32_t steps = 0;
    int32_t previous = 0;
    for (int32_t i = 0; i < kRowSamples; ++i) {
        const int32_t a = i - kSixteenths;
        const int32_t grey =
            engine.pixel(row + rp * a / kSixteenths, column + cp * a / kSixteenths);
        if (i > 0 && std::abs(grey - previous) > kProfileStep)
            ++steps;
        previous = grey;
    }
    return steps;
}

// Moves the block across its row to the best of 17 positions two pixels apart.
void centreBlockOnRow(const LinearDecoder& engine, BlockCandidate& block) {
    const int32_t rp = block.rowPart;
    const int32_t cp = block.columnPart;
    if (!insideBy(engine, block.row, block.column, std::abs(rp) + std::abs(cp) + 2))
        return;
    int32_t best = -1;
    ImagePoint at = {block.row, block.column};
    for (int32_t k = 0; k < kProfileSamples; ++k) {
        const int32_t b = 2 * k - kSixteenths;
        const int32_t row = block.row - cp * b / kSixteenths;
        const int32_t column = block.column + rp * b / kSixteenths;
        const int32_t steps = rowSteps(engine, row, column, rp, cp);
        if (steps > best) {
            best = steps;
            at = {row, column};
        }
    }
    block.row = at.row;
    block.column = at.column;
    block.score = best;
}

bool onLineOf(const BlockCandidate& a, const BlockCandidate& b) {
    const int64_t dr = b.row - a.row;
    const int64_t dc = b.column - a.column;
    return std::abs(crossProduct(dr, dc, a.rowPart, a.columnPart)) < kUnit256 &&
           std::abs(crossProduct(dr, dc, b.rowPart, b.columnPart)) < kUnit256;
}

// Each block with the other blocks on its line: their scores summed, their
// centres averaged, the direction of the two farthest apart.
void mergeBlocksOnLines(LinearDecoder& engine, int32_t capacity) {
    PostalSearchState& p = engine.postalSearch;
    for (int32_t i = 0; i < p.blockCount; ++i) {
        const BlockCandidate block = p.blocks[i];
        if (block.score <= 0)
            continue;
        int32_t merged[kMaxBlockCandidates];
        int32_t count = 0;
        int64_t rows = 0;
        int64_t columns = 0;
        int32_t score = 0;
        for (int32_t j = 0; j < p.blockCount; ++j) {
            if (p.blocks[j].score <= 0 || !onLineOf(block, p.blocks[j]))
                continue;
            merged[count++] = j;
            rows += p.blocks[j].row;
            columns += p.blocks[j].column;
            score += p.blocks[j].score;
        }
        int32_t rowPart = block.rowPart;
        int32_t columnPart = block.columnPart;
        int64_t farthest = 0;
        for (int32_t a = 0; a < count; ++a) {
            for (int32_t b = a + 1; b < count; ++b) {
                const BlockCandidate& x = p.blocks[merged[a]];
                const BlockCandidate& y = p.blocks[merged[b]];
                const int64_t d = static_cast<int64_t>(y.row - x.row) * (y.row - x.row) +
                                  static_cast<int64_t>(y.column - x.column) * (y.column - x.column);
                if (d > farthest) {
                    farthest = d;
                    rowPart = y.row - x.row;
                    columnPart = y.column - x.column;
                }
            }
        }
        if (rowPart * block.rowPart + columnPart * block.columnPart < 0) {
            rowPart = -rowPart;
            columnPart = -columnPart;
        }
        scaleDirection(rowPart, columnPart, kUnit256);
        for (int32_t m = 0; m < count; ++m)
            p.blocks[merged[m]].score = 0;
        const PostalCandidate line = {static_cast<int32_t>(rows / count),
                                      static_cast<int32_t>(columns / count), rowPart, columnPart,
                                      score};
        insertByScore(p.candidates, p.candidateCount, std::min(capacity - 1, kMaxPostalCandidates),
                      line);
        if (engine.timeLimitReached())
            return;
    }
}

} // namespace

int32_t LinearDecoder::findPostalCandidates(int32_t firstColumn, int32_t firstRow,
                                            int32_t lastColumn, int32_t lastRow, int32_t capacity) {
    PostalSearchState& p = postalSearch;
    p.blockCount = 0;
    p.candidateCount = 0;
    for (int32_t br = firstRow / kBlockSide; br < lastRow / kBlockSide; ++br) {
        for (int32_t bc = firstColumn / kBlockSide; bc < lastColumn / kBlockSide; ++bc) {
            BlockEdges e;
            for (int32_t i = 0; i < kBlockSamples; ++i) {
                for (int32_t j = 0; j < kBlockSamples; ++j) {
                    const int32_t r = br * kBlockSide + 1 + 2 * i;
                    const int32_t c = bc * kBlockSide + 1 + 2 * j;
                    const int32_t t = pixel(r + 1, c) - pixel(r - 1, c);
                    const int32_t v = pixel(r, c + 1) - pixel(r, c - 1);
                    if (std::abs(t) + std::abs(v) <= kEdgePixelContrast)
                        continue;
                    ++e.edgePixels;
                    const int32_t s = t * v >= 0 ? 1 : -1;
                    if (std::abs(v) >= std::abs(t)) {
                        e.vertical += std::abs(v);
                        e.verticalCross += s * std::abs(t);
                    }
                    if (std::abs(t) >= std::abs(v)) {
                        e.horizontal += std::abs(t);
                        e.horizontalCross += s * std::abs(v);
                    }
                }
            }
            if (timeLimitReached())
                return 0;
            if (e.edgePixels <= kFewestEdgePixels ||
                (e.vertical <= kLeastEdgeSum && e.horizontal <= kLeastEdgeSum))
                continue;
            BlockCandidate block{0, br * kBlockSide + kBlockSide / 2,
                                 bc * kBlockSide + kBlockSide / 2, 0, 0};
            blockDirection(e, block.rowPart, block.columnPart);
            block.score = scoreBlockProfile(*this, block);
            if (block.score >= 1)
                insertByScore(p.blocks, p.blockCount, kMaxBlockCandidates, block);
        }
    }
    for (int32_t i = 0; i < p.blockCount; ++i) {
        centreBlockOnRow(*this, p.blocks[i]);
        if (i % 5 == 4 && timeLimitReached())
            return 0;
    }
    mergeBlocksOnLines(*this, capacity);
    return timedOut != 0 ? 0 : p.candidateCount;
}

bool LinearDecoder::extendToInset(int32_t row, int32_t column, int32_t rowPart, int32_t columnPart,
                                  ImagePoint& first, ImagePoint& last) const {
    const int32_t lastRow = rows - 1 - kInset;
    const int32_t lastColumn = columns - 1 - kInset;
    if (lastRow <= kInset || lastColumn <= kInset || (rowPart == 0 && columnPart == 0))
        return false;
    row = std::clamp(row, kInset, lastRow);
    column = std::clamp(column, kInset, lastColumn);
    if (rowPart == 0) {
        first = {row, kInset};
        last = {row, lastColumn};
        return true;
    }
    if (columnPart == 0) {
        first = {kInset, column};
        last = {lastRow, column};
        return true;
    }
    // With the larger part as the unit, the steps from the point to each
    // inset border; the line runs between the nearer ones on either side.
    const Walk walk = walkOf(rowPart, columnPart);
    auto reach = [](double from, double step, double low, double high, double& backward,
                    double& forward) {
        const double a = (low - from) / step;
        const double b = (high - from) / step;
        backward = std::max(backward, std::min(a, b));
        forward = std::min(forward, std::max(a, b));
    };
    double backward = -1e9;
    double forward = 1e9;
    reach(row, walk.rowStep, kInset, lastRow, backward, forward);
    reach(column, walk.columnStep, kInset, lastColumn, backward, forward);
    const ImagePoint point = {row, column};
    first = along(point, walk.rowStep, walk.columnStep, std::ceil(backward));
    last = along(point, walk.rowStep, walk.columnStep, std::floor(forward));
    return true;
}

namespace {

// One bar-row probe: lines through the candidate at a few offsets across
// the row and a few turns of its direction, each walked for bars; the
// longest run of regularly spaced bars wins.
class BarRowProbeRun {
public:
    BarRowProbeRun(LinearDecoder& engine, bool centredProbe)
        : decoder(engine), centred(centredProbe) {}

    int32_t run(ImagePoint point, int32_t rowPart, int32_t columnPart, int32_t countToBeat,
                int32_t offsets, int32_t turns, int32_t step, BarRowProbe& result) {
        toBeat = countToBeat;
        offsetStep = step;
        turnStep = step;
        const bool rowLarger = std::abs(rowPart) >= std::abs(columnPart);
        const int32_t larger = rowLarger ? rowPart : columnPart;
        const int32_t acrossRow = unitPart(-columnPart, std::abs(larger));
        const int32_t acrossColumn = unitPart(rowPart, std::abs(larger));
        across = {acrossRow, acrossColumn};
        for (int32_t j = 1; j <= offsets; ++j) {
            const int32_t offset = (j / 2) * offsetStep * (j % 2 == 0 ? 1 : -1);
            const ImagePoint start = {point.row + offset * acrossRow,
                                      point.column + offset * acrossColumn};
            for (int32_t k = 1; k <= turns; ++k) {
                const int32_t turn = (k / 2) * turnStep * (k % 2 == 0 ? 1 : -1);
                const int32_t r = rowLarger ? rowPart : rowPart + turn;
                const int32_t c = rowLarger ? columnPart + turn : columnPart;
                if (!insideBy(decoder, start.row, start.column, 0) || !walkLine(start, r, c))
                    return -1;
            }
        }
        if (averaged == 0)
            return 0;
        result.first = {static_cast<int32_t>(std::lround(firstRows / averaged)),
                        static_cast<int32_t>(std::lround(firstColumns / averaged))};
        result.last = {static_cast<int32_t>(std::lround(lastRows / averaged)),
                       static_cast<int32_t>(std::lround(lastColumns / averaged))};
        result.pitch = pitch;
        return toBeat;
    }

private:
    // False when the line is too short, fails its least count or time ran out.
    bool walkLine(ImagePoint start, int32_t rowPart, int32_t columnPart) {
        ImagePoint first{};
        ImagePoint last{};
        if (!decoder.extendToInset(start.row, start.column, rowPart, columnPart, first, last))
            return false;
        const int32_t steps =
            std::max(std::abs(last.row - first.row), std::abs(last.column - first.column));
        if (steps < kShortestProbeLine)
            return false;
        const double rowStep = static_cast<double>(last.row - first.row) / steps;
        const double columnStep = static_cast<double>(last.column - first.column) / steps;

        int32_t threshold = centred ? 72 : 40;
        bool inBar = false;
        int32_t samples[4] = {};
        int32_t runCount = 0;
        int32_t runFirst = 0;
        int32_t previousEnd = -1;
        double runPitch = 0.0;
        int32_t longest = 0;
        for (int32_t i = 0; i <= steps; ++i) {
            if (centred && 2 * i == steps && decoder.timeLimitReached())
                return false;
            const ImagePoint p = along(first, rowStep, columnStep, i);
            const int32_t sample =
                decoder.pixel(p.row, p.column) +
                decoder.pixel(clampRow(p.row - across.row), clampColumn(p.column - across.column)) +
                decoder.pixel(clampRow(p.row + across.row), clampColumn(p.column + across.column));
            std::copy_backward(samples, samples + 3, samples + 4);
            samples[0] = sample;
            const int32_t needed = centred ? 4 : 2;
            if (i + 1 < needed)
                continue;
            const int32_t change = centred ? samples[0] + samples[1] - samples[2] - samples[3]
                                           : samples[0] - samples[1];
            const bool edge = inBar ? change > threshold : -change > threshold;
            if (centred) {
                if (std::abs(change) >= 73)
                    threshold = (3 * threshold + std::min(std::abs(change), 216)) / 4;
            } else if (edge) {
                threshold = std::clamp((std::abs(change) + 6 * threshold) / 8, 20, 160);
            }
            if (!edge)
                continue;
            inBar = !inBar;
            if (inBar)
                continue;
            // A bar ended here: it continues the run or starts a new one.
            if (previousEnd >= 0) {
                const int32_t spacing = i - previousEnd;
                if (spacing > 2) {
                    if (continuesRun(spacing, runPitch, runCount)) {
                        ++runCount;
                        runPitch = static_cast<double>(i - runFirst) / (runCount - 1);
                    } else {
                        runCount = 2;
                        runFirst = previousEnd;
                        runPitch = spacing;
                    }
                    longest = std::max(longest, runCount);
                    noteRun(runCount, along(first, rowStep, columnStep, runFirst), p, runPitch);
                }
            } else {
                runCount = 1;
                runFirst = i;
                longest = std::max(longest, 1);
            }
            previousEnd = i;
        }
        if (decoder.timeLimitReached())
            return false;
        return !centred || longest >= kLeastCandidateScore;
    }

    bool continuesRun(int32_t spacing, double runPitch, int32_t runCount) const {
        if (runCount < 2)
            return false;
        if (centred)
            return spacing <= std::max(2 * runPitch, runPitch + 5) &&
                   runPitch <= std::max(2.0 * spacing, spacing + 5.0);
        return spacing >= runPitch / 2 && spacing <= 2 * runPitch;
    }

    void noteRun(int32_t count, ImagePoint firstBar, ImagePoint lastBar, double runPitch) {
        if (count < toBeat)
            return;
        if (count > toBeat || averaged == 0) {
            if (count > toBeat)
                toBeat = count;
            averaged = 0;
            firstRows = firstColumns = lastRows = lastColumns = 0.0;
        }
        ++averaged;
        firstRows += firstBar.row;
        firstColumns += firstBar.column;
        lastRows += lastBar.row;
        lastColumns += lastBar.column;
        pitch = static_cast<int32_t>(std::lround(runPitch));
        offsetStep = (pitch / 8 + offsetStep) / 2 + 1;
        turnStep = (pitch / 16 + turnStep + 1) / 2;
    }

    int32_t clampRow(int32_t row) const { return std::clamp(row, 0, decoder.rows - 1); }
    int32_t clampColumn(int32_t column) const { return std::clamp(column, 0, decoder.columns - 1); }

    LinearDecoder& decoder;
    const bool centred;
    ImagePoint across = {};
    int32_t toBeat = 0;
    int32_t offsetStep = 0;
    int32_t turnStep = 0;
    int32_t pitch = 0;
    int32_t averaged = 0;
    double firstRows = 0.0;
    double firstColumns = 0.0;
    double lastRows = 0.0;
    double lastColumns = 0.0;
};

constexpr int32_t kCentredMargin = 24;
constexpr int32_t kDarkCrossHalf = 24;
constexpr int32_t kDarkGridAcross = 8;

// The centre of the dark pixels near a point: darker than the mean of a cross
// through it, on a 49 x 17 grid laid along the row.
ImagePoint darkCentre(const LinearDecoder& engine, ImagePoint point, const Walk& walk) {
    int32_t sum = 0;
    int32_t count = 0;
    for (int32_t i = -kDarkCrossHalf; i <= kDarkCrossHalf; ++i) {
        sum +=
            engine.pixel(point.row, point.column + i) + engine.pixel(point.row + i, point.column);
        count += 2;
    }
    const int32_t limit = sum / count;
    double rows = 0.0;
    double columns = 0.0;
    int32_t dark = 0;
    for (int32_t i = -kDarkCrossHalf; i <= kDarkCrossHalf; ++i) {
        for (int32_t j = -kDarkGridAcross; j <= kDarkGridAcross; ++j) {
            const int32_t row =
                point.row +
                static_cast<int32_t>(std::lround(walk.rowStep * i - walk.columnStep * j * 2));
            const int32_t column =
                point.column +
                static_cast<int32_t>(std::lround(walk.columnStep * i + walk.rowStep * j * 2));
            if (!insideBy(engine, row, column, 0) || std::abs(row - point.row) > kCentredMargin ||
                std::abs(column - point.column) > kCentredMargin)
                continue;
            if (engine.pixel(row, column) > limit)
                continue;
            rows += row;
            columns += column;
            ++dark;
        }
    }
    if (dark == 0)
        return point;
    return {static_cast<int32_t>(std::lround(rows / dark)),
            static_cast<int32_t>(std::lround(columns / dark))};
}

} // namespace

int32_t LinearDecoder::probeBarRow(int32_t row, int32_t column, int32_t rowPart, int32_t columnPart,
                                   int32_t candidateScore, int32_t countToBeat, int32_t offsets,
                                   int32_t turns, int32_t step, BarRowProbe& result) {
    if (candidateScore < kLeastCandidateScore ||
        std::max(std::abs(rowPart), std::abs(columnPart)) <= 7)
        return 0;
    return BarRowProbeRun(*this, false)
        .run({row, column}, rowPart, columnPart, countToBeat, offsets, turns, step, result);
}

int32_t LinearDecoder::probeBarRowCentred(int32_t row, int32_t column, int32_t rowPart,
                                          int32_t columnPart, int32_t candidateScore,
                                          int32_t countToBeat, int32_t offsets, int32_t turns,
                                          int32_t step, BarRowProbe& result) {
    if (candidateScore < kLeastCandidateScore ||
        std::max(std::abs(rowPart), std::abs(columnPart)) <= 15 ||
        !insideBy(*this, row, column, kCentredMargin))
        return 0;
    const ImagePoint centre = darkCentre(*this, {row, column}, walkOf(rowPart, columnPart));
    if (timeLimitReached())
        return -1;
    return BarRowProbeRun(*this, true)
        .run(centre, rowPart, columnPart, countToBeat, offsets, turns, step, result);
}

namespace {

constexpr int32_t kRefineMargin = 13;
constexpr int32_t kShortestRefinedRow = 9;
constexpr int32_t kBarContrast = 20;
constexpr int32_t kMaxBarReach = 11;
constexpr int32_t kFewestRefinedBars = 20;
constexpr int32_t kEndGroup = 8;
constexpr int32_t kFewestShortBars = 2;

// Follows a bar from its centre across the row until the pixel and its four
// neighbours are all clearly brighter than the centre: the steps taken.
int32_t barReach(const LinearDecoder& engine, ImagePoint centre, int32_t rowStep,
                 int32_t columnStep) {
    const int32_t dark = engine.pixel(centre.row, centre.column);
    static constexpr ImagePoint kCross[] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    int32_t steps = 0;
    for (; steps < kMaxBarReach; ++steps) {
        const ImagePoint p = {centre.row + (steps + 1) * rowStep,
                              centre.column + (steps + 1) * columnStep};
        bool brighter = true;
        for (const ImagePoint& d : kCross) {
            const int32_t r = std::clamp(p.row + d.row, 0, engine.rows - 1);
            const int32_t c = std::clamp(p.column + d.column, 0, engine.columns - 1);
            brighter = brighter && engine.pixel(r, c) > dark + kBarContrast;
        }
        if (brighter)
            break;
    }
    return steps;
}

// The mean reach of the shorter bars of a group on one side: those not
// reaching beyond the group's mean by more than a pixel.
bool shortBarReach(const RefinedBar* bars, int32_t count, bool after, double& mean) {
    double all = 0.0;
    for (int32_t i = 0; i < count; ++i)
        all += after ? bars[i].extentAfter : bars[i].extentBefore;
    all /= count;
    double sum = 0.0;
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t reach = after ? bars[i].extentAfter : bars[i].extentBefore;
        if (reach <= all + 1) {
            sum += reach;
            ++kept;
        }
    }
    mean = kept > 0 ? sum / kept : 0.0;
    return kept > kFewestShortBars;
}

// Moves an end across the row by half the difference of its bar group's
// short-bar reaches, so the line runs through the middle of the short bars.
void moveEnd(ImagePoint& end, const RefinedBar* group, int32_t count, ImagePoint across) {
    double before = 0.0;
    double after = 0.0;
    if (!shortBarReach(group, count, false, before) || !shortBarReach(group, count, true, after))
        return;
    const double shift = (after - before) / 2;
    end = {end.row + static_cast<int32_t>(std::lround(shift * across.row)),
           end.column + static_cast<int32_t>(std::lround(shift * across.column))};
}

void refineEnds(LinearDecoder& engine, ImagePoint& first, ImagePoint& last, bool euclidean) {
    for (const ImagePoint& p : {first, last})
        if (!insideBy(engine, p.row, p.column, kRefineMargin + 1))
            return;
    const int32_t dr = last.row - first.row;
    const int32_t dc = last.column - first.column;
    const int32_t larger = std::max(std::abs(dr), std::abs(dc));
    if (larger <= kShortestRefinedRow)
        return;
    const int32_t steps =
        euclidean ? static_cast<int32_t>(std::sqrt(static_cast<double>(dr) * dr + dc * dc))
                  : larger;
    const double rowStep = static_cast<double>(dr) / steps;
    const double columnStep = static_cast<double>(dc) / steps;
    const ImagePoint across = {unitPart(-dc, larger), unitPart(dr, larger)};

    PostalSearchState& p = engine.postalSearch;
    p.barCount = 0;
    bool inBar = false;
    int32_t peak = 0;
    int32_t minimum = 0;
    int32_t minimumAt = 0;
    for (int32_t i = 0; i <= steps && p.barCount < kMaxRefinedBars; ++i) {
        const ImagePoint at = along(first, rowStep, columnStep, i);
        const int32_t grey = engine.pixel(at.row, at.column);
        if (!inBar) {
            peak = std::max(peak, grey);
            if (grey < peak - kBarContrast) {
                inBar = true;
                minimum = grey;
                minimumAt = i;
            }
            continue;
        }
        if (grey < minimum) {
            minimum = grey;
            minimumAt = i;
        }
        if (grey > minimum + kBarContrast) {
            const ImagePoint centre = along(first, rowStep, columnStep, (minimumAt + i - 1) / 2.0);
            p.bars[p.barCount++] = {centre, barReach(engine, centre, -across.row, -across.column),
                                    barReach(engine, centre, across.row, across.column)};
            inBar = false;
            peak = grey;
        }
    }
    if (p.barCount <= kFewestRefinedBars)
        return;
    moveEnd(first, p.bars, kEndGroup, across);
    moveEnd(last, p.bars + p.barCount - kEndGroup, kEndGroup, across);
}

// What tells the postal locators apart.
struct Locator {
    bool centred;
    bool euclidean;
    // The count a probe must reach, given the best so far.
    int32_t (*countToBeat)(int32_t best);
    // Whether a probe's count replaces the best; `refined` for the probe
    // along the refined row.
    bool (*better)(int32_t count, int32_t best, bool refined);
};

int32_t postnetCountToBeat(int32_t best) {
    return best - 1;
}
bool postnetBetter(int32_t count, int32_t best, bool refined) {
    return refined ? count >= best : count > best;
}
int32_t intelligentMailCountToBeat(int32_t best) {
    return best;
}
bool intelligentMailBetter(int32_t count, int32_t best, bool refined) {
    const int32_t nearer = std::abs(count - kIntelligentMailCount);
    const int32_t was = std::abs(best - kIntelligentMailCount);
    if (refined)
        return count >= best && nearer <= was;
    return count > best && count < kTooManyIntelligentMailBars && nearer < was;
}

constexpr Locator kPostnetLocator = {false, false, postnetCountToBeat, postnetBetter};
constexpr Locator kIntelligentMailLocator = {true, true, intelligentMailCountToBeat,
                                             intelligentMailBetter};

int32_t probeWith(LinearDecoder& engine, const Locator& locator, ImagePoint at, int32_t rowPart,
                  int32_t columnPart, int32_t score, int32_t best, int32_t offsets, int32_t turns,
                  int32_t step, BarRowProbe& result) {
    const int32_t toBeat = locator.countToBeat(best);
    return locator.centred ? engine.probeBarRowCentred(at.row, at.column, rowPart, columnPart,
                                                       score, toBeat, offsets, turns, step, result)
                           : engine.probeBarRow(at.row, at.column, rowPart, columnPart, score,
                                                toBeat, offsets, turns, step, result);
}

int32_t locateRow(LinearDecoder& engine, const Locator& locator, int32_t firstColumn,
                  int32_t firstRow, int32_t lastColumn, int32_t lastRow, ImagePoint& first,
                  ImagePoint& last, int32_t& pitch) {
    const int32_t count =
        engine.findPostalCandidates(firstColumn, firstRow, lastColumn, lastRow, kCandidateCapacity);
    int32_t best = 0;
    BarRowProbe kept{};
    for (int32_t i = 0; i < count; ++i) {
        const PostalCandidate& c = engine.postalSearch.candidates[i];
        if (c.score < kLeastCandidateScore)
            continue;
        BarRowProbe probe{};
        const int32_t found = probeWith(engine, locator, {c.row, c.column}, c.rowPart, c.columnPart,
                                        c.score, best, 1, 3, 4, probe);
        if (engine.timeLimitReached())
            return 0;
        if (found > 0 && locator.better(found, best, false)) {
            best = found;
            kept = probe;
        }
    }
    if (best == 0)
        return 0;
    auto refine = [&](BarRowProbe& row) {
        if (locator.euclidean)
            engine.refineRowEndsLong(row.first, row.last);
        else
            engine.refineRowEnds(row.first, row.last);
    };
    refine(kept);
    if (engine.timeLimitReached() ||
        squaredDistance(kept.first, kept.last) < kLeastRefinedSquaredLength)
        return 0;

    // Once more along the refined row, from its middle.
    int32_t rowPart = kept.last.row - kept.first.row;
    int32_t columnPart = kept.last.column - kept.first.column;
    scaleDirection(rowPart, columnPart, kUnit256);
    const ImagePoint middle = {(kept.first.row + kept.last.row) / 2,
                               (kept.first.column + kept.last.column) / 2};
    BarRowProbe again{};
    const int32_t found = probeWith(engine, locator, middle, rowPart, columnPart, best, best, 7, 1,
                                    kept.pitch / 16 + 1, again);
    if (found > 0 && locator.better(found, best, true)) {
        best = found;
        kept = again;
        refine(kept);
    }
    if (engine.timeLimitReached())
        return 0;
    first = kept.first;
    last = kept.last;
    pitch = kept.pitch;
    return best;
}

} // namespace

void LinearDecoder::refineRowEnds(ImagePoint& first, ImagePoint& last) {
    refineEnds(*this, first, last, false);
}

void LinearDecoder::refineRowEndsLong(ImagePoint& first, ImagePoint& last) {
    refineEnds(*this, first, last, true);
}

int32_t LinearDecoder::locatePostnetRow(int32_t firstColumn, int32_t firstRow, int32_t lastColumn,
                                        int32_t lastRow, ImagePoint& first, ImagePoint& last,
                                        int32_t& pitch) {
    return locateRow(*this, kPostnetLocator, firstColumn, firstRow, lastColumn, lastRow, first,
                     last, pitch);
}

int32_t LinearDecoder::locateIntelligentMailRow(int32_t firstColumn, int32_t firstRow,
                                                int32_t lastColumn, int32_t lastRow,
                                                ImagePoint& first, ImagePoint& last,
                                                int32_t& pitch) {
    return locateRow(*this, kIntelligentMailLocator, firstColumn, firstRow, lastColumn, lastRow,
                     first, last, pitch);
}

bool LinearDecoder::searchPostal() {
    if (headerStatus > kHeaderSearching)
        headerStatus = kHeaderSearching;
    grading.clearFallback();
    grading.beginSlot(resultCount);
    // The third postal kind has no decoder, so its locator is not run.
    const bool postnet = symbologyFlags == symbologyFlag(kPostnet);
    if ((!postnet && symbologyFlags != symbologyFlag(kIntelligentMail)) ||
        resultCount >= kMaxResults)
        return false;

    const int32_t firstColumn = std::min(active.firstColumn, active.lastColumn);
    const int32_t lastColumn = std::max(active.firstColumn, active.lastColumn);
    const int32_t firstRow = std::min(active.firstRow, active.lastRow);
    const int32_t lastRow = std::max(active.firstRow, active.lastRow);
    ImagePoint first{};
    ImagePoint last{};
    int32_t pitch = 0;
    const int32_t score =
        postnet ? locatePostnetRow(firstColumn, firstRow, lastColumn, lastRow, first, last, pitch)
                : locateIntelligentMailRow(firstColumn, firstRow, lastColumn, lastRow, first, last,
                                           pitch);
    if (timeLimitReached() || score < (postnet ? kLeastPostalScore : kLeastIntelligentMailScore))
        return false;

    if (headerStatus > kHeaderDecoding)
        headerStatus = kHeaderDecoding;
    line.smallBars = 0;
    int32_t length = 0;
    if (sampleSegment(first.column, first.row, last.column, last.row, 2 * pitch, 2 * pitch,
                      length) == 0 ||
        timeLimitReached())
        return false;
    length = std::clamp(length, 1, kMaxNarrowLength);

    // The contrast of the row, without the reach beyond its ends.
    int32_t* histogram = search.histogram;
    std::fill_n(histogram, kGreyLevels, 0);
    const int32_t from = 2 * pitch + 1;
    const int32_t to = line.sampleCount - 2 * pitch - 1;
    for (int32_t i = std::max(from, 0); i < std::min(to, line.sampleCount); ++i)
        ++histogram[std::clamp(line.samples[i] / (kSampleScale * length), 0, kGreyLevels - 1)];
    int32_t contrast = 0;
    segmentContrast(line.sampleCount - 4 * pitch, histogram, contrast);

    candidateExtent = kEmptyCandidateExtent;
    candidateFlag = 0;
    float decodability = -1.0f;
    uint8_t quietZoneMet = 0;
    uint8_t checkValid = 0;
    const int32_t value =
        decodeSampledLine(contrast, length, decodability, quietZoneMet, checkValid);
    if (value < 0)
        return false;

    ImagePoint start{};
    ImagePoint end{};
    stretchEndPoints(start, end);
    LinearResultSlot& slot = slots[resultCount];
    storeSlotText(slot, decoded.text, decoded.length);
    if (active.grading) {
        measureElementExtremes(length);
        grading.addPostalScan(kLineDecoded, 0);
        if (symbologyOf(value) == kIntelligentMail)
            measurePostalBarLevels(run.reversed != 0, kIntelligentMailBars);
    } else {
        grading.addDecodeOnly(kLineDecoded, 0);
    }
    grading.recordScanLine(0, quietZoneMet, checkValid, start.column, start.row, end.column,
                           end.row, decoded.text, decoded.length);

    slot.status = checkValid == kCheckFailed ? kResultCheckFailed
                  : quietZoneMet != 0        ? kResultRead
                                             : kResultNoQuietZone;
    makeAimId(value, slot);
    ++resultCount;
    // The header tells the caller how the read went, a failed check included.
    headerStatus = slot.status;
    return true;
}
