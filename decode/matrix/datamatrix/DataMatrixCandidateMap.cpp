#include "decode/matrix/datamatrix/DataMatrixCandidateMap.h"

#include <algorithm>
#include <climits>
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

// Whether a run of count pixels holds a black or a white one.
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

// The extreme cells as the least of eight keys: row + column, column - row,
// row and column, each also negated for the most. A cell replaces one only
// with a smaller key, so that the first met stays on ties.
class FarthestCells {
public:
    void take(MapCell cell);
    RegionExtremes extremes(int32_t cells) const;

private:
#ifdef __SSE2__
    // Keys and cells in the order of RegionExtremes: the sums and
    // differences, then the rows and columns.
    __m128i sumKeys_ = _mm_set1_epi32(INT32_MAX);
    __m128i axisKeys_ = _mm_set1_epi32(INT32_MAX);
    __m128i sumCells_ = _mm_setzero_si128();
    __m128i axisCells_ = _mm_setzero_si128();
#else
    int32_t keys_[8] = {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX,
                        INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
    MapCell cells_[8] = {};
#endif
};

#ifdef __SSE2__
__m128i whereLess(__m128i less, __m128i taken, __m128i kept) {
    return _mm_or_si128(_mm_and_si128(less, taken), _mm_andnot_si128(less, kept));
}

void FarthestCells::take(MapCell cell) {
    int32_t packed = 0;
    std::memcpy(&packed, &cell, sizeof cell);
    const __m128i both = _mm_cvtsi32_si128(packed);
    // Row and column widened with their signs: lanes {row, column, ...}.
    const __m128i wide = _mm_srai_epi32(_mm_unpacklo_epi16(both, both), 16);
    const __m128i second = _mm_setr_epi32(0, -1, 0, -1);
    const __m128i upper = _mm_setr_epi32(0, 0, -1, -1);
    const auto negated = [](__m128i v, __m128i lanes) {
        return _mm_sub_epi32(_mm_xor_si128(v, lanes), lanes);
    };
    const __m128i rows = _mm_shuffle_epi32(wide, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128i columns = _mm_shuffle_epi32(wide, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128i sums = negated(_mm_add_epi32(columns, negated(rows, upper)), second);
    const __m128i axes = negated(_mm_shuffle_epi32(wide, _MM_SHUFFLE(1, 1, 0, 0)), second);
    const __m128i cells = _mm_set1_epi32(packed);
    const __m128i sumLess = _mm_cmplt_epi32(sums, sumKeys_);
    const __m128i axisLess = _mm_cmplt_epi32(axes, axisKeys_);
    sumKeys_ = whereLess(sumLess, sums, sumKeys_);
    sumCells_ = whereLess(sumLess, cells, sumCells_);
    axisKeys_ = whereLess(axisLess, axes, axisKeys_);
    axisCells_ = whereLess(axisLess, cells, axisCells_);
}

RegionExtremes FarthestCells::extremes(int32_t cells) const {
    MapCell farthest[8];
    static_assert(sizeof farthest == 2 * sizeof(__m128i), "eight cells in two vectors");
    _mm_storeu_si128(reinterpret_cast<__m128i*>(farthest), sumCells_);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(farthest + 4), axisCells_);
    return {farthest[0], farthest[1], farthest[2], farthest[3],
            farthest[4], farthest[5], farthest[6], farthest[7], cells};
}
#else
void FarthestCells::take(MapCell cell) {
    const int32_t sum = cell.row + cell.column;
    const int32_t difference = cell.column - cell.row;
    const int32_t keys[8] = {sum, -sum, difference, -difference,
                             cell.row, -cell.row, cell.column, -cell.column};
    for (int32_t k = 0; k < 8; ++k) {
        if (keys[k] < keys_[k]) {
            keys_[k] = keys[k];
            cells_[k] = cell;
        }
    }
}

RegionExtremes FarthestCells::extremes(int32_t cells) const {
    return {cells_[0], cells_[1], cells_[2], cells_[3],
            cells_[4], cells_[5], cells_[6], cells_[7], cells};
}
#endif

// Grows the region over the cells carrying the bit. False on a time-out;
// a region too large for the stack gives no cells. Only a region that can
// be a candidate gets its extremes: most are a few cells, so the first
// cells wait in the order met until the region is large enough.
bool growRegion(DataMatrixDecoder& engine, int32_t row, int32_t column, uint8_t bit,
                RegionExtremes& region) {
    MapCell* stack = engine.regionStack;
    uint8_t** map = engine.mapRows;
    // The map's rows lie one after the other.
    const int32_t stride = engine.mapColumnCount;
    region = {};
    FarthestCells farthest;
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
                    farthest.take(first);
            }
            farthest.take(cell);
        }
        ++cells;
        if (cells % kCellsPerCheckpoint == 0 && engine.timer.checkpoint())
            return false;
        uint8_t* const at = map[cell.row] + cell.column;
        const int16_t r = cell.row;
        const int16_t c = cell.column;
        const struct {
            int32_t offset;
            MapCell cell;
        } next[4] = {{1, {r, static_cast<int16_t>(c + 1)}},
                     {-1, {r, static_cast<int16_t>(c - 1)}},
                     {stride, {static_cast<int16_t>(r + 1), c}},
                     {-stride, {static_cast<int16_t>(r - 1), c}}};
        for (const auto& n : next) {
            uint8_t& neighbour = at[n.offset];
            if ((neighbour & bit) == 0)
                continue;
            if (depth >= kMostStackedCells) {
                region.cells = 0;
                return true;
            }
            neighbour &= static_cast<uint8_t>(~bit);
            stack[depth++] = n.cell;
        }
    }
    if (cells >= kLeastRegionCells)
        region = farthest.extremes(cells);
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
