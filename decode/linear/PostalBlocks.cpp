// The first step of the postal bar-row search: the 32 x 32 blocks whose
// edges look like bars are scored, and the blocks on one line merged into
// the candidates the probes start from.
#include "decode/linear/LinearDecoder.h"
#include "decode/linear/PostalBlockEdges.h"
#include "decode/linear/PostalBlockProfile.h"
#include "decode/linear/PostalSearchSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

using PostalSearchSteps::insideBy;
using PostalSearchSteps::kUnit256;
using PostalSearchSteps::scaleDirection;

namespace {

constexpr int32_t kFewestEdgePixels = 15;
constexpr int32_t kLeastEdgeSum = 300;
// Profile steps of more than this many grey levels count as bar edges.
constexpr int32_t kProfileStep = 10;

int32_t sign(int32_t v) {
    return (v > 0) - (v < 0);
}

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
        rowPart = kDirectionSixteenths;
        columnPart = e.horizontalCross * kDirectionSixteenths / e.horizontal;
    } else if (e.vertical > 2 * e.horizontal) {
        rowPart = e.verticalCross * kDirectionSixteenths / e.vertical;
        columnPart = kDirectionSixteenths;
    } else {
        // Both kinds: the magnitudes of both, turned by the sign the cross sums agree on.
        rowPart = e.horizontal + std::abs(e.verticalCross);
        columnPart = (e.horizontalCross + e.verticalCross < 0 ? -1 : 1) *
                     (e.vertical + std::abs(e.horizontalCross));
        scaleDirection(rowPart, columnPart, kDirectionSixteenths);
    }
    int32_t& computed = std::abs(rowPart) == kDirectionSixteenths ? columnPart : rowPart;
    if (computed != 0 && std::abs(computed) < kDirectionSixteenths)
        computed += sign(computed);
}

// How often the profile along the block's row steps by more than 10 grey
// levels from its extremes since the last step.
int32_t scoreBlockProfile(const LinearDecoder& engine, const BlockCandidate& block) {
    const int32_t rp = block.rowPart;
    const int32_t cp = block.columnPart;
    if (!insideBy(engine, block.row, block.column, std::abs(rp) + std::abs(cp) + 1))
        return 0;
    int32_t sums[kProfileSamples];
    blockProfileSums(engine.rowPointers, block.row, block.column, rp, cp, sums);
    int32_t score = 0;
    int32_t lowest = 0;
    int32_t highest = 0;
    for (int32_t i = 0; i < kProfileSamples; ++i) {
        const int32_t mean = sums[i] / kProfileSamples;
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
    int32_t greys[kRowSamples];
    rowProfile(engine.rowPointers, row, column, rp, cp, greys);
    int32_t steps = 0;
    for (int32_t i = 1; i < kRowSamples; ++i)
        if (std::abs(greys[i] - greys[i - 1]) > kProfileStep)
            ++steps;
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
        const int32_t b = 2 * k - kDirectionSixteenths;
        const int32_t row = block.row - cp * b / kDirectionSixteenths;
        const int32_t column = block.column + rp * b / kDirectionSixteenths;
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

// The line through a group of block centres, each weighted by its count: its
// mean centre and the direction of its longest axis (row part, column part).
// A block at the end of a short row meets only a few bars and may sit on
// another band of them; through the two centres farthest apart it would set
// the row's direction alone.
void fitCentres(const BlockCandidate* blocks, const int32_t* members, int32_t count,
                ImagePoint& centre, int32_t& rowPart, int32_t& columnPart) {
    double weight = 0.0;
    double row = 0.0;
    double column = 0.0;
    for (int32_t m = 0; m < count; ++m) {
        const BlockCandidate& b = blocks[members[m]];
        weight += b.score;
        row += static_cast<double>(b.score) * b.row;
        column += static_cast<double>(b.score) * b.column;
    }
    row /= weight;
    column /= weight;
    centre = {static_cast<int32_t>(row), static_cast<int32_t>(column)};
    if (count < 2)
        return;
    double rowSpread = 0.0;
    double columnSpread = 0.0;
    double cross = 0.0;
    for (int32_t m = 0; m < count; ++m) {
        const BlockCandidate& b = blocks[members[m]];
        rowSpread += b.score * (b.row - row) * (b.row - row);
        columnSpread += b.score * (b.column - column) * (b.column - column);
        cross += b.score * (b.row - row) * (b.column - column);
    }
    const double angle = 0.5 * std::atan2(2.0 * cross, columnSpread - rowSpread);
    constexpr double kFine = 1 << 16;
    rowPart = static_cast<int32_t>(std::lround(kFine * std::sin(angle)));
    columnPart = static_cast<int32_t>(std::lround(kFine * std::cos(angle)));
}

// Each block with the other blocks on its line: their scores summed, and the
// line fitted through their centres.
void mergeBlocksOnLines(LinearDecoder& engine, int32_t capacity) {
    PostalSearchState& p = engine.postalSearch;
    for (int32_t i = 0; i < p.blockCount; ++i) {
        const BlockCandidate block = p.blocks[i];
        if (block.score <= 0)
            continue;
        int32_t merged[kMaxBlockCandidates];
        int32_t count = 0;
        int32_t score = 0;
        for (int32_t j = 0; j < p.blockCount; ++j) {
            if (p.blocks[j].score <= 0 || !onLineOf(block, p.blocks[j]))
                continue;
            merged[count++] = j;
            score += p.blocks[j].score;
        }
        ImagePoint centre{};
        int32_t rowPart = block.rowPart;
        int32_t columnPart = block.columnPart;
        fitCentres(p.blocks, merged, count, centre, rowPart, columnPart);
        if (rowPart * block.rowPart + columnPart * block.columnPart < 0) {
            rowPart = -rowPart;
            columnPart = -columnPart;
        }
        scaleDirection(rowPart, columnPart, kUnit256);
        for (int32_t m = 0; m < count; ++m)
            p.blocks[merged[m]].score = 0;
        const PostalCandidate line = {centre.row, centre.column, rowPart, columnPart, score};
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
    for (int32_t br = firstRow / kPostalBlockSide; br < lastRow / kPostalBlockSide; ++br) {
        for (int32_t bc = firstColumn / kPostalBlockSide; bc < lastColumn / kPostalBlockSide; ++bc) {
            const BlockEdges e = blockEdges(rowPointers, br * kPostalBlockSide, bc * kPostalBlockSide);
            if (timeLimitReached())
                return 0;
            if (e.edgePixels <= kFewestEdgePixels ||
                (e.vertical <= kLeastEdgeSum && e.horizontal <= kLeastEdgeSum))
                continue;
            BlockCandidate block{0, br * kPostalBlockSide + kPostalBlockSide / 2,
                                 bc * kPostalBlockSide + kPostalBlockSide / 2, 0, 0};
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
