#include "decode/matrix/datamatrix/DataMatrixCandidateMap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace DataMatrix {

namespace {

constexpr uint8_t kDarkCell = 0x20;
constexpr uint8_t kLightCell = 0x40;
constexpr uint8_t kMixedCell = 0x80;
constexpr int32_t kClassShift = 5;
constexpr int32_t kLeastVotes = 4;
constexpr int32_t kLeastRegionCells = 14;
constexpr int32_t kMostStackedCells = 31991;
constexpr int32_t kCellsPerCheckpoint = 1024;
constexpr int32_t kLeastStrength = 20;

// The pixels around a cell's centre that vote on its class, the centre
// thrice.
constexpr int8_t kVoters[][2] = {{0, 0},  {0, 0},  {0, 0},  {2, -2}, {2, 2}, {-2, -2},
                                 {-2, 2}, {3, 0},  {0, 3},  {-3, 0}, {0, -3}};
constexpr int32_t kVoterCount = sizeof(kVoters) / sizeof(kVoters[0]);
constexpr int32_t kVoterReach = 3;
constexpr int32_t kVoterRows = 2 * kVoterReach + 1;

// A pixel's vote as one byte: black in the low four bits, white in the
// high ones, so that the votes of a cell add up in one sum.
constexpr int32_t kLightVoteShift = 4;
constexpr int32_t kVoteCount = 0x0F;
static_assert(kVoterCount <= kVoteCount, "a cell's votes of one kind fit in four bits");

constexpr int32_t kCellsPerBlock = 64;
constexpr int32_t kVotePixelsPerBlock = 3 * kCellsPerBlock + 2 * kVoterReach;
// The vote sums of a block are taken at every pixel between its first and
// last cell's centre, which the vector unit does faster than at every third.
constexpr int32_t kVoteSumsPerBlock = 3 * (kCellsPerBlock - 1) + 1;

#ifdef __SSE2__
constexpr int32_t kVectorBytes = 16;
#endif

void votesOfRow(const uint8_t* pixels, int32_t count, uint8_t* votes) {
    int32_t c = 0;
#ifdef __SSE2__
    const __m128i black = _mm_setzero_si128();
    const __m128i white = _mm_set1_epi8(static_cast<char>(0xFF));
    const __m128i darkVote = _mm_set1_epi8(1);
    const __m128i lightVote = _mm_set1_epi8(1 << kLightVoteShift);
    for (; c + kVectorBytes <= count; c += kVectorBytes) {
        const __m128i grey = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + c));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(votes + c),
                         _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(grey, black), darkVote),
                                      _mm_and_si128(_mm_cmpeq_epi8(grey, white), lightVote)));
    }
#endif
    for (; c < count; ++c)
        votes[c] = static_cast<uint8_t>((pixels[c] == 0 ? 1 : 0) |
                                        (pixels[c] == 255 ? 1 << kLightVoteShift : 0));
}

constexpr uint8_t classOfVotes(int32_t votes) {
    const int32_t dark = votes & kVoteCount;
    const int32_t light = votes >> kLightVoteShift;
    const bool mixed = light > 0 && dark > 0 && light + dark >= kLeastVotes;
    return static_cast<uint8_t>((light >= kLeastVotes ? kLightCell : 0) |
                                (dark >= kLeastVotes ? kDarkCell : 0) | (mixed ? kMixedCell : 0));
}

struct VoteClasses {
    uint8_t of[256];
};

constexpr VoteClasses voteClasses() {
    VoteClasses classes{};
    for (int32_t votes = 0; votes < 256; ++votes)
        classes.of[votes] = classOfVotes(votes);
    return classes;
}

constexpr VoteClasses kVoteClasses = voteClasses();

using VoteRows = uint8_t[kVoterRows][kVotePixelsPerBlock];

// The sum at x reads the votes of the voters around pixel x + kVoterReach.
uint8_t voteSum(const VoteRows& votes, int32_t x) {
    int32_t sum = 0;
    for (const auto& voter : kVoters)
        sum += votes[voter[0] + kVoterReach][x + kVoterReach + voter[1]];
    return static_cast<uint8_t>(sum);
}

#ifdef __SSE2__
// Neither half of a byte carries: each counts at most kVoterCount votes.
[[gnu::always_inline]] inline __m128i sixteenVoteSums(const VoteRows& votes, int32_t x) {
    __m128i sum = _mm_setzero_si128();
    for (const auto& voter : kVoters)
        sum = _mm_add_epi8(sum, _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                    &votes[voter[0] + kVoterReach][x + kVoterReach + voter[1]])));
    return sum;
}
#endif

void sumVotes(const VoteRows& votes, int32_t count, uint8_t* sums) {
    int32_t x = 0;
#ifdef __SSE2__
    if (count >= kVectorBytes) {
        for (; x + kVectorBytes <= count; x += kVectorBytes)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + x), sixteenVoteSums(votes, x));
        const int32_t last = count - kVectorBytes;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + last), sixteenVoteSums(votes, last));
        return;
    }
#endif
    for (; x < count; ++x)
        sums[x] = voteSum(votes, x);
}

// The classes of one row of cells, a block at a time: the votes of the
// voters' rows are taken first, free of branches, then summed per cell.
void classifyRow(const DataMatrixDecoder& engine, int32_t i, int32_t firstColumn,
                 int32_t lastColumn, uint8_t* cells) {
    VoteRows votes;
    uint8_t sums[kVoteSumsPerBlock];
    for (int32_t start = firstColumn; start <= lastColumn; start += kCellsPerBlock) {
        const int32_t n = std::min(kCellsPerBlock, lastColumn + 1 - start);
        const int32_t firstPixel = 3 * start - kVoterReach;
        const int32_t pixelCount = 3 * (n - 1) + 2 * kVoterReach + 1;
        for (const int32_t row : {-3, -2, 0, 2, 3})
            votesOfRow(engine.rowPointers[3 * i + row] + firstPixel, pixelCount,
                       votes[row + kVoterReach]);
        sumVotes(votes, 3 * (n - 1) + 1, sums);
        for (int32_t k = 0; k < n; ++k)
            cells[start + k] = kVoteClasses.of[sums[3 * k]];
    }
}

bool votesInRow(const uint8_t* pixels, int32_t count) {
    int32_t c = 0;
#ifdef __SSE2__
    const __m128i black = _mm_setzero_si128();
    const __m128i white = _mm_set1_epi8(static_cast<char>(0xFF));
    for (; c + kVectorBytes <= count; c += kVectorBytes) {
        const __m128i grey = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + c));
        if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(grey, black),
                                           _mm_cmpeq_epi8(grey, white))) != 0)
            return true;
    }
#endif
    for (; c < count; ++c)
        if (pixels[c] == 0 || pixels[c] == 255)
            return true;
    return false;
}

// Whether a pixel that the cells' voters read is black or white.
bool anyVoteUnderTheMap(const DataMatrixDecoder& engine) {
    if (engine.mapLastRow < engine.mapFirstRow || engine.mapLastColumn < engine.mapFirstColumn)
        return false;
    const int32_t lastRow = 3 * engine.mapLastRow + kVoterReach;
    const int32_t pixels = 3 * engine.mapLastColumn + kVoterReach + 1;
    for (int32_t r = 3 * engine.mapFirstRow - kVoterReach; r <= lastRow; ++r)
        if (votesInRow(engine.rowPointers[r] + 3 * engine.mapFirstColumn - kVoterReach,
                       pixels - (3 * engine.mapFirstColumn - kVoterReach)))
            return true;
    return false;
}

// The cells of a region that lie furthest out in the four axis and the
// four diagonal directions (the first one met on ties).
struct RegionExtremes {
    MapCell leastSum; // row + column
    MapCell mostSum;
    MapCell leastDifference; // column - row
    MapCell mostDifference;
    MapCell top;
    MapCell bottom;
    MapCell left;
    MapCell right;
    int32_t cells;
};

void takeExtremes(RegionExtremes& e, MapCell cell) {
    if (e.cells == 0) {
        e = {cell, cell, cell, cell, cell, cell, cell, cell, 0};
    } else {
        const int32_t sum = cell.row + cell.column;
        const int32_t difference = cell.column - cell.row;
        if (sum < e.leastSum.row + e.leastSum.column)
            e.leastSum = cell;
        if (sum > e.mostSum.row + e.mostSum.column)
            e.mostSum = cell;
        if (difference < e.leastDifference.column - e.leastDifference.row)
            e.leastDifference = cell;
        if (difference > e.mostDifference.column - e.mostDifference.row)
            e.mostDifference = cell;
        if (cell.row < e.top.row)
            e.top = cell;
        if (cell.row > e.bottom.row)
            e.bottom = cell;
        if (cell.column < e.left.column)
            e.left = cell;
        if (cell.column > e.right.column)
            e.right = cell;
    }
    ++e.cells;
}

// Grows the region over the cells carrying the bit. False on a time-out;
// a region too large for the stack gives no cells. Only a region that can
// be a candidate gets its extremes: most are a few cells, so the first
// cells wait in the order met until the region is large enough.
bool growRegion(DataMatrixDecoder& engine, int32_t row, int32_t column, uint8_t bit,
                RegionExtremes& region) {
    MapCell* stack = engine.regionStack;
    uint8_t** map = engine.mapRows;
    region = {};
    MapCell firstCells[kLeastRegionCells - 1];
    int32_t cells = 0;
    int32_t depth = 0;
    map[row][column] &= static_cast<uint8_t>(~bit);
    stack[depth++] = {static_cast<int16_t>(row), static_cast<int16_t>(column)};
    while (depth > 0) {
        const MapCell cell = stack[--depth];
        if (cells < kLeastRegionCells - 1) {
            firstCells[cells] = cell;
        } else {
            if (cells == kLeastRegionCells - 1) {
                for (const MapCell& first : firstCells)
                    takeExtremes(region, first);
            }
            takeExtremes(region, cell);
        }
        ++cells;
        if (cells % kCellsPerCheckpoint == 0 && engine.timer.checkpoint())
            return false;
        const MapCell next[4] = {{cell.row, static_cast<int16_t>(cell.column + 1)},
                                 {cell.row, static_cast<int16_t>(cell.column - 1)},
                                 {static_cast<int16_t>(cell.row + 1), cell.column},
                                 {static_cast<int16_t>(cell.row - 1), cell.column}};
        for (const MapCell& n : next) {
            if ((map[n.row][n.column] & bit) == 0)
                continue;
            if (depth >= kMostStackedCells) {
                region.cells = 0;
                return true;
            }
            map[n.row][n.column] &= static_cast<uint8_t>(~bit);
            stack[depth++] = n;
        }
    }
    region.cells = cells;
    return true;
}

int32_t cornerStrength(MapCell previous, MapCell vertex, MapCell next) {
    const int32_t pr = previous.row - vertex.row, pc = previous.column - vertex.column;
    const int32_t nr = next.row - vertex.row, nc = next.column - vertex.column;
    const int32_t strength = pc * nr - pr * nc - std::abs(pr * nr + pc * nc) / 2;
    return std::max(strength, 0);
}

struct Quadrilateral {
    MapCell vertices[4];
    int32_t strengths[4];
    int32_t total;
};

Quadrilateral quadrilateral(MapCell a, MapCell b, MapCell c, MapCell d) {
    Quadrilateral q = {{a, b, c, d}, {}, 0};
    for (int32_t i = 0; i < 4; ++i) {
        q.strengths[i] = cornerStrength(q.vertices[(i + 3) % 4], q.vertices[i], q.vertices[(i + 1) % 4]);
        q.total += q.strengths[i];
    }
    return q;
}

Point cellPoint(MapCell cell) {
    return {static_cast<float>(cell.row), static_cast<float>(cell.column)};
}

// Corners from the axis or the diagonal quadrilateral of the extremes,
// whichever has the sharper corners; c1 at the sharpest.
void takeCorners(DataMatrixDecoder& engine, const RegionExtremes& r) {
    const Quadrilateral axis = quadrilateral(r.right, r.top, r.left, r.bottom);
    const Quadrilateral diagonal =
        quadrilateral(r.mostDifference, r.leastSum, r.leastDifference, r.mostSum);
    const int32_t strongest = std::max(*std::max_element(axis.strengths, axis.strengths + 4),
                                       *std::max_element(diagonal.strengths, diagonal.strengths + 4));
    const int32_t mapArea = (engine.mapLastRow - engine.mapFirstRow) *
                            (engine.mapLastColumn - engine.mapFirstColumn);
    if (strongest < kLeastStrength || strongest >= mapArea)
        return;
    const Quadrilateral& q = axis.total > diagonal.total ? axis : diagonal;
    const int32_t sharpest =
        static_cast<int32_t>(std::max_element(q.strengths, q.strengths + 4) - q.strengths);
    Candidate& candidate = engine.candidate;
    candidate.working[0] = cellPoint(q.vertices[(sharpest + 3) % 4]);
    candidate.working[1] = cellPoint(q.vertices[sharpest]);
    candidate.working[2] = cellPoint(q.vertices[(sharpest + 1) % 4]);
    candidate.stage = kStageThreeCorners;
    const int32_t opposite = (sharpest + 2) % 4;
    if (q.strengths[opposite] >= strongest / 4) {
        candidate.working[3] = cellPoint(q.vertices[opposite]);
        candidate.stage = kStageGrid;
    }
}

} // namespace

MapBuild buildCandidateMap(DataMatrixDecoder& engine, uint8_t classMask) {
    engine.mapFirstRow = 1;
    engine.mapFirstColumn = 1;
    engine.mapLastRow = (engine.rows - 5) / 3 - 1;
    engine.mapLastColumn = (engine.columns - 5) / 3 - 1;
    for (int32_t i = 0; i <= engine.mapLastRow + 1; ++i)
        std::memset(engine.mapRows[i], 0, static_cast<size_t>(engine.mapLastColumn + 2));
    // An image that no tile's threshold cut keeps its greys, and without a
    // pixel of 0 or 255 under the voters every cell stays empty.
    if (!anyVoteUnderTheMap(engine))
        return MapBuild::Empty;
    for (int32_t i = engine.mapFirstRow; i <= engine.mapLastRow; ++i) {
        classifyRow(engine, i, engine.mapFirstColumn, engine.mapLastColumn, engine.mapRows[i]);
        if (engine.timer.workCheckpoint(engine.mapLastColumn * 11, kWorkPerClockRead))
            return MapBuild::TimedOut;
    }
    if (engine.timer.checkpoint())
        return MapBuild::TimedOut;
    for (int32_t i = engine.mapFirstRow; i <= engine.mapLastRow; ++i) {
        uint8_t* cells = engine.mapRows[i];
        for (int32_t j = engine.mapFirstColumn; j <= engine.mapLastColumn; ++j)
            cells[j] |= static_cast<uint8_t>((cells[j] >> kClassShift) & classMask);
        if (engine.timer.workCheckpoint(engine.mapLastColumn, kWorkPerClockRead))
            return MapBuild::TimedOut;
    }
    return MapBuild::Cells;
}

bool growCandidate(DataMatrixDecoder& engine, int32_t row, int32_t column, uint8_t bit) {
    engine.candidate.stage = kStageNone;
    RegionExtremes region{};
    if (!growRegion(engine, row, column, bit, region))
        return false;
    if (region.cells >= kLeastRegionCells)
        takeCorners(engine, region);
    return !engine.timer.checkpoint();
}

void clearSymbolFromMap(DataMatrixDecoder& engine) {
    const Point* c = engine.candidate.result;
    MapCell corners[4];
    int32_t top = engine.mapLastRow, bottom = engine.mapFirstRow;
    int32_t left = engine.mapLastColumn, right = engine.mapFirstColumn;
    for (int32_t i = 0; i < 4; ++i) {
        corners[i] = {static_cast<int16_t>(c[i].row / 3), static_cast<int16_t>(c[i].column / 3)};
        top = std::min<int32_t>(top, corners[i].row);
        bottom = std::max<int32_t>(bottom, corners[i].row);
        left = std::min<int32_t>(left, corners[i].column);
        right = std::max<int32_t>(right, corners[i].column);
    }
    const int32_t slack = 2 * ((bottom - top) + (right - left));
    top = std::max(top - 2, engine.mapFirstRow);
    bottom = std::min(bottom + 2, engine.mapLastRow);
    left = std::max(left - 2, engine.mapFirstColumn);
    right = std::min(right + 2, engine.mapLastColumn);
    for (int32_t i = top; i <= bottom; ++i) {
        for (int32_t j = left; j <= right; ++j) {
            bool inside = true;
            for (int32_t s = 0; s < 4 && inside; ++s) {
                const MapCell p = corners[s];
                const MapCell q = corners[(s + 1) % 4];
                inside = (q.row - p.row) * j - (q.column - p.column) * i >=
                         q.row * p.column - p.row * q.column - slack;
            }
            if (inside)
                engine.mapRows[i][j] = 0;
        }
    }
}

} // namespace DataMatrix
