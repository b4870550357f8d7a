/*
 * Turns grey tiles into black, white and undecided pixels in two passes that share
 * engine.tileGrid. spreadThresholds starts from the tiles with the best priority and walks the
 * growing accepted list, giving neighbouring tiles levels of their own or borrowed ones. binarise
 * then reads those levels, smooths them inside the bounding box of the accepted tiles and rewrites
 * the pixels behind engine.rowPointers in place through ThresholdCut. It relies on the list left
 * by spreadThresholds, so that has to run first. Both give up with false as soon as the engine's
 * timer reports a time-out.
 */
#include "decode/matrix/datamatrix/DataMatrixBinarisation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace DataMatrix {

namespace {

// Tile indices are kept as int16_t in the accepted list and in the sort order, so the count has to
// stay below 32768.
constexpr int32_t kMostSpreadTiles = 31999;
constexpr int16_t kSeedPriority = 100;
constexpr int32_t kLeastSeeds = 9;
constexpr int32_t kEarlyTiles = 16;
constexpr int32_t kAgreeingNeighbours = 6;
constexpr int32_t kLeastSpreadContrast = 10;
constexpr int32_t kSeedsPerCheckpoint = 16;
constexpr int32_t kEntriesPerCheckpoint = 256;
constexpr int32_t kTilesPerCheckpoint = 16;
// Neither 0 nor 255, so votesOfRow in the candidate map counts such a pixel for neither class.
constexpr uint8_t kUndecided = 127;
constexpr int32_t kLeastImageSide = 10;

// Left, right, up, down, up-left, down-right, up-right, down-left.
constexpr int8_t kNeighbours[8][2] = {{0, -1}, {0, 1},  {-1, 0}, {1, 0},
                                      {-1, -1}, {1, 1}, {-1, 1}, {1, -1}};

// Appending to the list is what makes growSweep visit this tile's own neighbours later. The tile
// must not be accepted yet, or it would stand in the list twice.
void accept(TileGrid& grid, int32_t index, int32_t light, int32_t dark) {
    Tile& tile = grid.tiles[index];
    tile.light = static_cast<int16_t>(light);
    tile.dark = static_cast<int16_t>(dark);
    tile.threshold = static_cast<int16_t>((light + dark) / 2);
    tile.accepted = 1;
    grid.accepted[grid.acceptedCount++] = static_cast<int16_t>(index);
}

// Visits the tiles by falling priority; the stable sort keeps equal ones in index order, so the
// result is repeatable. Seeds keep the levels and threshold they came with, which is why accept is
// not used. The accepted flags must be clear on entry, as only the count is reset before.
bool takeSeeds(DataMatrixDecoder& engine) {
    TileGrid& grid = engine.tileGrid;
    const int32_t count = grid.rows * grid.columns;
    int16_t order[kMaxTiles];
    std::iota(order, order + count, static_cast<int16_t>(0));
    std::stable_sort(order, order + count, [&](int16_t a, int16_t b) {
        return grid.tiles[a].priority > grid.tiles[b].priority;
    });
    for (int32_t i = 0; i < count; ++i) {
        Tile& tile = grid.tiles[order[i]];
        // Strong tiles are all taken, weaker ones only to fill up to nine. With three tiles at 150
        // and ten at 80, the three and six of the ten become seeds; with twelve at 100 or more,
        // all twelve and no weaker one.
        if (tile.priority <= 0 || (tile.priority < kSeedPriority && grid.acceptedCount >= kLeastSeeds))
            break;
        tile.accepted = 1;
        grid.accepted[grid.acceptedCount++] = order[i];
        if (i % kSeedsPerCheckpoint == kSeedsPerCheckpoint - 1 && engine.timer.checkpoint())
            return false;
    }
    return true;
}

// What the accepted tiles around a tile say of its levels.
struct Surroundings {
    int32_t votes; // the tile itself when it has a threshold, and each accepted neighbour
    int32_t lightSum;
    int32_t darkSum;
    int32_t agreeing;
    int32_t disagreeing;
    int32_t mostLight; // widest levels of any tile around with both
    int32_t leastDark;
};

// Looks at the 3 x 3 block around the tile, clipped at the grid's edge. The loop passes over the
// tile itself too, but growSweep asks only about tiles not yet accepted, so its own vote is not
// counted twice.
Surroundings surroundings(const TileGrid& grid, int32_t row, int32_t column) {
    const Tile& tile = grid.tiles[row * grid.columns + column];
    Surroundings s{};
    if (tile.threshold > 0) {
        s.votes = 1;
        s.lightSum = tile.light;
        s.darkSum = tile.dark;
    }
    // Without a dark level of its own the tile starts from 0 and 255, which give way to the levels
    // of any tile around that has both.
    s.mostLight = tile.dark >= 0 ? tile.light : 0;
    s.leastDark = tile.dark >= 0 ? tile.dark : 255;
    // A quarter of the tile's own contrast: with levels 200 and 100 and a threshold of 150,
    // neighbours at 126 to 174 agree, and one at 125 does not.
    const float tolerance = (tile.light - tile.dark) * 0.25f;
    for (int32_t r = std::max(row - 1, 0); r <= std::min(row + 1, grid.rows - 1); ++r) {
        for (int32_t c = std::max(column - 1, 0); c <= std::min(column + 1, grid.columns - 1);
             ++c) {
            const Tile& other = grid.tiles[r * grid.columns + c];
            if (other.accepted) {
                ++s.votes;
                s.lightSum += other.light;
                s.darkSum += other.dark;
                if (tile.threshold > 0) {
                    if (std::abs(tile.threshold - other.threshold) < tolerance)
                        ++s.agreeing;
                    else
                        ++s.disagreeing;
                }
            }
            if (other.light >= 0 && other.dark >= 0) {
                s.mostLight = std::max<int32_t>(s.mostLight, other.light);
                s.leastDark = std::min<int32_t>(s.leastDark, other.dark);
            }
        }
    }
    return s;
}

struct Levels {
    int32_t light;
    int32_t dark;
};

// Averages the widest levels in as one more vote. With two votes summing to 380 light and 180
// dark, and widest levels 200 and 80, this gives 580 / 3 = 193 and 260 / 3 + 1 = 87.
Levels fallbackLevels(const Surroundings& s) {
    return {(s.mostLight + s.lightSum) / (s.votes + 1),
            (s.leastDark + s.darkSum) / (s.votes + 1) + 1};
}

// The levels a tile takes from its accepted neighbours; false when it is
// not accepted (yet). The last sweep takes any tile with enough neighbours.
bool levelsFromNeighbours(const TileGrid& grid, int32_t row, int32_t column, bool lastSweep,
                          Levels& levels) {
    const Tile& tile = grid.tiles[row * grid.columns + column];
    const Surroundings s = surroundings(grid, row, column);
    // Guards the divisions below.
    if (s.votes == 0)
        return false;
    const int32_t u = s.lightSum / s.votes;
    const int32_t w = s.darkSum / s.votes + 1;
    const int32_t light = tile.light;
    const int32_t dark = tile.dark;
    // Enough neighbours confirm the tile's own threshold, so its levels stand unchanged.
    if (s.agreeing >= kAgreeingNeighbours) {
        levels = {light, dark};
        return true;
    }
    // While few tiles are accepted the means are taken even from a single vote; otherwise a lone
    // seed could not spread, as the next test wants two votes.
    if (grid.acceptedCount < kEarlyTiles) {
        levels = {u, w};
        return true;
    }
    if (s.votes <= 1)
        return false;
    if (dark < 0 || tile.threshold != kNoLevel) {
        // The mean contrast is below about 4/7 of the widest one around, so the means are pulled
        // halfway to the widest levels. With means 150 and 100 and widest levels 190 and 90, 87 <
        // 100 and the tile gets 170 and 95.
        if (s.votes > 2 && (u - w) * 7 / 4 < s.mostLight - s.leastDark) {
            levels = {(s.mostLight + u) / 2, (s.leastDark + w + 1) / 2};
            return true;
        }
        // The tile's own range lies within the means, so it may just be a flat part. Its own
        // levels are kept only if at least two neighbours agree and at most one disagrees.
        if (dark >= w && u >= light) {
            levels = s.agreeing < 2 || s.disagreeing > 1 ? Levels{u, w} : Levels{light, dark};
            return true;
        }
    } else {
        levels = {light, dark};
        // Tests which own level lies within a ninth of the mean contrast of its mean, or beyond
        // it; that one is averaged and the other replaced by the mean. With means 200 and 110 the
        // ninth is 10: a light level of 194 passes (1746 >= 1710) and gives 197 and 110. Failing
        // that, a dark level up to 120 passes.
        if (9 * light >= w + 8 * u)
            levels = {(light + u) / 2, w};
        else if (u + 8 * w >= 9 * dark)
            levels = {u, (dark + w + 1) / 2};
        // Levels too close together are not taken here; the tile waits for more accepted
        // neighbours or for the last sweep's fallback.
        if (levels.light - levels.dark > kLeastSpreadContrast)
            return true;
    }
    if (!lastSweep)
        return false;
    levels = fallbackLevels(s);
    return true;
}

// A tile refused once is tried again from each further neighbour that gets accepted, with more
// votes then. The walk ends because a tile enters the list at most once. The last sweep starts
// over from the first entry, so tiles refused earlier are met again.
bool growSweep(DataMatrixDecoder& engine, bool lastSweep) {
    TileGrid& grid = engine.tileGrid;
    // The list grows while it is walked, up to its newest entry: a lone
    // seed spreads as well.
    for (int32_t i = 0; i < grid.acceptedCount; ++i) {
        if (i % kEntriesPerCheckpoint == kEntriesPerCheckpoint - 1 && engine.timer.checkpoint())
            return false;
        const int32_t row = grid.accepted[i] / grid.columns;
        const int32_t column = grid.accepted[i] % grid.columns;
        for (const auto& step : kNeighbours) {
            const int32_t r = row + step[0];
            const int32_t c = column + step[1];
            if (r < 0 || c < 0 || r >= grid.rows || c >= grid.columns ||
                grid.tiles[r * grid.columns + c].accepted)
                continue;
            Levels levels{};
            if (levelsFromNeighbours(grid, r, c, lastSweep, levels))
                accept(grid, r * grid.columns + c, levels.light, levels.dark);
        }
    }
    return true;
}

struct TileBox {
    int32_t top;
    int32_t left;
    int32_t bottom; // inclusive
    int32_t right;
};

// With nothing accepted the box stays inverted (bottom and right at -1), so the loops in binarise
// do not run and the image keeps its greys.
TileBox acceptedBox(const TileGrid& grid) {
    TileBox box = {grid.rows, grid.columns, -1, -1};
    for (int32_t i = 0; i < grid.acceptedCount; ++i) {
        const int32_t r = grid.accepted[i] / grid.columns;
        const int32_t c = grid.accepted[i] % grid.columns;
        box = {std::min(box.top, r), std::min(box.left, c), std::max(box.bottom, r),
               std::max(box.right, c)};
    }
    return box;
}

int32_t levelOrNone(const TileGrid& grid, int32_t r, int32_t c, bool light) {
    const Tile& tile = grid.tiles[r * grid.columns + c];
    return light ? tile.light : tile.dark;
}

// Inside the box the levels are smoothed with the eight neighbours'.
Levels cutLevels(const TileGrid& grid, const TileBox& box, int32_t r, int32_t c) {
    const Tile& tile = grid.tiles[r * grid.columns + c];
    // Border tiles keep their plain levels; this also keeps the reads of r - 1, r + 1, c - 1 and c
    // + 1 below inside the grid.
    if (r == box.top || r == box.bottom || c == box.left || c == box.right)
        return {tile.light, tile.dark};
    int32_t sums[2] = {};
    for (int32_t which = 0; which < 2; ++which) {
        const bool light = which == 0;
        // The weights add up to 20 + 4 * 2 + 4 * 1 = 32, the divisor below. A light level of 200
        // among neighbours at 180 becomes 6160 / 32 = 192.
        sums[which] = 20 * levelOrNone(grid, r, c, light) +
                      2 * (levelOrNone(grid, r - 1, c, light) + levelOrNone(grid, r + 1, c, light) +
                           levelOrNone(grid, r, c - 1, light) + levelOrNone(grid, r, c + 1, light)) +
                      levelOrNone(grid, r - 1, c - 1, light) +
                      levelOrNone(grid, r - 1, c + 1, light) +
                      levelOrNone(grid, r + 1, c - 1, light) + levelOrNone(grid, r + 1, c + 1, light);
    }
    return {sums[0] / 32, sums[1] / 32 + 1};
}

// The ramp reaches 0.3 of the way from the mid towards the light level. Levels 200 and 100 give
// mid 150 and a half width of 49 * 0.3 = 14.7; if light is at most one above the mid there is no
// ramp.
ThresholdCut cutOf(const Levels& levels) {
    const int32_t mid = (levels.light + levels.dark + 1) / 2;
    const float halfWidth = mid + 1 < levels.light ? (levels.light - mid - 1) * 0.3f : 0.0f;
    return ThresholdCut(mid, halfWidth);
}

// A tile without a cut is left undecided.
void cutTile(DataMatrixDecoder& engine, int32_t rowFirst, int32_t rowEnd, int32_t columnFirst,
             int32_t columnEnd, const ThresholdCut* cut) {
    if (cut != nullptr) {
        cut->applyToRows(engine.rowPointers + rowFirst, rowEnd - rowFirst, columnFirst, columnEnd);
        return;
    }
    for (int32_t r = rowFirst; r < rowEnd; ++r)
        std::fill(engine.rowPointers[r] + columnFirst, engine.rowPointers[r] + columnEnd,
                  kUndecided);
}

// The pixels of tile index i: the last tile takes the rest of the image.
int32_t tileEnd(int32_t index, int32_t count, int32_t size, int32_t imageSide) {
    // With 12 tiles of size 8 on a side of 100, the last tile ends at 100, not 96. The outer
    // minimum keeps a tile from reaching past the image.
    return std::min(index == count - 1 ? imageSide : (index + 1) * size, imageSide);
}

} // namespace

// The ramp holds the whole greys strictly between mid - halfWidth and mid + halfWidth. For 150 and
// 14.7 that is 136 to 164, with slope 127 / 14.7 cut to 8. A zero width gives first = mid + 1 and
// last = mid - 1, an empty ramp, and the test then avoids dividing by zero. The slope reads both
// bounds, so those members must stay declared before it.
ThresholdCut::ThresholdCut(int32_t mid, float halfWidth)
    : mid_(static_cast<int16_t>(mid)),
      rampFirst_(static_cast<int16_t>(std::floor(mid - halfWidth) + 1)),
      rampLast_(static_cast<int16_t>(std::ceil(mid + halfWidth) - 1)),
      slope_(static_cast<int16_t>(rampFirst_ <= rampLast_ ? 127 / halfWidth : 0)) {}

// With mid 150, ramp 136 to 164 and slope 8, grey 135 gives 0, 136 gives 16, 150 gives 128, 164
// gives 240 and 165 gives 255. cutSixteen has to give the same values, so change both together.
uint8_t ThresholdCut::cut(uint8_t grey) const {
    // In 16 bits, as the vector units multiply: within the ramp the offset
    // times the slope stays within 127 of 0.
    const int16_t value = grey;
    const int16_t offset =
        static_cast<int16_t>(std::min(std::max(value, rampFirst_), rampLast_) - mid_);
    const int16_t ramp = static_cast<int16_t>(std::min(
        std::max(static_cast<int16_t>(offset * slope_ + 128), int16_t{0}), int16_t{255}));
    const int16_t step = value < mid_ ? 0 : 255;
    return static_cast<uint8_t>(value >= rampFirst_ && value <= rampLast_ ? ramp : step);
}

#ifdef __SSE2__
namespace {

constexpr int32_t kVectorBytes = 16;

__m128i loadBytes(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

void storeBytes(uint8_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

struct CutVectors {
    __m128i mid;
    __m128i rampFirst;
    __m128i rampLast;
    __m128i slope;
    // Bytes without a value on the ramp are cut by one comparison with the
    // mid; that holds while the mid is a grey value or below.
    bool bytewise;
    bool rampInGreys; // some grey lies on the ramp
    __m128i byteMid;
    __m128i rampStart; // the ramp's first grey
    __m128i rampSpan;  // the greys after it still on the ramp
};

// The byte fields hold the ramp clipped to 0 .. 255. If no grey is left on it, start and span mean
// nothing, and rampInGreys keeps anyOnRamp from using them.
CutVectors cutVectors(int16_t mid, int16_t rampFirst, int16_t rampLast, int16_t slope) {
    const int32_t firstGrey = std::max<int32_t>(rampFirst, 0);
    const int32_t lastGrey = std::min<int32_t>(rampLast, 255);
    return {_mm_set1_epi16(mid),
            _mm_set1_epi16(rampFirst),
            _mm_set1_epi16(rampLast),
            _mm_set1_epi16(slope),
            mid <= 255,
            firstGrey <= lastGrey,
            _mm_set1_epi8(static_cast<char>(std::max<int32_t>(mid, 0))),
            _mm_set1_epi8(static_cast<char>(firstGrey)),
            _mm_set1_epi8(static_cast<char>(lastGrey - firstGrey))};
}

// Eight values widened to 16 bits; the ramp is clamped to 0 .. 255 when
// the halves are packed.
[[gnu::always_inline]] inline __m128i cutEight(__m128i value, const CutVectors& cut) {
    // Clamping before the multiplication keeps the 16-bit product from overflowing for greys far
    // from the mid; the result for those lanes is dropped for the step anyway.
    const __m128i offset =
        _mm_sub_epi16(_mm_min_epi16(_mm_max_epi16(value, cut.rampFirst), cut.rampLast), cut.mid);
    const __m128i ramp = _mm_add_epi16(_mm_mullo_epi16(offset, cut.slope), _mm_set1_epi16(128));
    const __m128i step = _mm_andnot_si128(_mm_cmplt_epi16(value, cut.mid), _mm_set1_epi16(255));
    const __m128i outside =
        _mm_or_si128(_mm_cmplt_epi16(value, cut.rampFirst), _mm_cmpgt_epi16(value, cut.rampLast));
    return _mm_or_si128(_mm_and_si128(outside, step), _mm_andnot_si128(outside, ramp));
}

// A grey on the ramp lies at most the ramp's span past its start, counted
// round the bytes.
bool anyOnRamp(__m128i grey, const CutVectors& cut) {
    if (!cut.rampInGreys)
        return false;
    // With start 136 and span 28, grey 164 is 28 past and on the ramp, while 135 wraps round to
    // 255 and is off it. The minimum stands in for an unsigned comparison, which SSE2 lacks for
    // bytes.
    const __m128i past = _mm_sub_epi8(grey, cut.rampStart);
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(past, cut.rampSpan), past)) != 0;
}

[[gnu::always_inline]] inline __m128i cutSixteen(__m128i grey, const CutVectors& cut) {
    // The maximum equals the grey just where grey >= mid, so the comparison itself yields the 255
    // or 0 of the step.
    if (cut.bytewise && !anyOnRamp(grey, cut))
        return _mm_cmpeq_epi8(_mm_max_epu8(grey, cut.byteMid), grey);
    const __m128i zero = _mm_setzero_si128();
    return _mm_packus_epi16(cutEight(_mm_unpacklo_epi8(grey, zero), cut),
                            cutEight(_mm_unpackhi_epi8(grey, zero), cut));
}

} // namespace
#endif

#ifdef __SSE2__
namespace {

// The last sixteen, which the blocks before may overlap, are cut from the
// grey they had.
void cutSpan(const CutVectors& cut, uint8_t* first, uint8_t* end) {
    // Needs at least sixteen pixels, which applyToRows checks. For twenty, the loop writes 0 to 15
    // and the final store 4 to 19; cutting 4 to 15 from their new values would push ramp values
    // further out, such as 160 to 208 and then to 255.
    uint8_t* lastBlock = end - kVectorBytes;
    const __m128i last = loadBytes(lastBlock);
    for (; first < lastBlock; first += kVectorBytes)
        storeBytes(first, cutSixteen(loadBytes(first), cut));
    storeBytes(lastBlock, cutSixteen(last, cut));
}

} // namespace
#endif

void ThresholdCut::apply(uint8_t* first, uint8_t* end) const {
    applyToRows(&first, 1, 0, static_cast<int32_t>(end - first));
}

void ThresholdCut::applyToRows(uint8_t* const* rows, int32_t rowCount, int32_t first,
                               int32_t end) const {
#ifdef __SSE2__
    // Narrower spans take the scalar loop, since cutSpan would reach back before their first
    // pixel.
    if (end - first >= kVectorBytes) {
        const CutVectors cut = cutVectors(mid_, rampFirst_, rampLast_, slope_);
        for (int32_t r = 0; r < rowCount; ++r)
            cutSpan(cut, rows[r] + first, rows[r] + end);
        return;
    }
#endif
    for (int32_t r = 0; r < rowCount; ++r)
        for (uint8_t* pixel = rows[r] + first; pixel < rows[r] + end; ++pixel)
            *pixel = cut(*pixel);
}

bool spreadThresholds(DataMatrixDecoder& engine) {
    TileGrid& grid = engine.tileGrid;
    const int32_t count = grid.rows * grid.columns;
    grid.acceptedCount = 0;
    // With no tiles or too many, nothing is accepted but the call still succeeds; binarise then
    // leaves the image as it is.
    if (count == 0 || count > kMostSpreadTiles)
        return true;
    return takeSeeds(engine) && growSweep(engine, false) && growSweep(engine, true);
}

// Tiles do not overlap, so each pixel is cut at most once; a second cut would change values on the
// ramp. The smoothing reads levels, not pixels, so the order of the tiles does not matter. After a
// time-out the image is left partly cut.
bool binarise(DataMatrixDecoder& engine) {
    const TileGrid& grid = engine.tileGrid;
    if (engine.rows <= kLeastImageSide - 1 && engine.columns <= kLeastImageSide - 1)
        return true;
    const TileBox box = acceptedBox(grid);
    int32_t done = 0;
    for (int32_t r = box.top; r <= box.bottom; ++r) {
        const int32_t rowFirst = r * grid.size;
        const int32_t rowEnd = tileEnd(r, grid.rows, grid.size, engine.rows);
        for (int32_t c = box.left; c <= box.right; ++c, ++done) {
            if (done % kTilesPerCheckpoint == kTilesPerCheckpoint - 1 &&
                engine.timer.workCheckpoint(grid.size * grid.size, kWorkPerClockRead))
                return false;
            const int32_t columnFirst = c * grid.size;
            const int32_t columnEnd = tileEnd(c, grid.columns, grid.size, engine.columns);
            // A tile that starts at or past the image's edge has no pixels; it still counts
            // towards the next checkpoint.
            if (rowFirst >= rowEnd || columnFirst >= columnEnd)
                continue;
            const bool accepted = grid.tiles[r * grid.columns + c].accepted != 0;
            if (accepted) {
                const ThresholdCut cut = cutOf(cutLevels(grid, box, r, c));
                cutTile(engine, rowFirst, rowEnd, columnFirst, columnEnd, &cut);
            } else {
                cutTile(engine, rowFirst, rowEnd, columnFirst, columnEnd, nullptr);
            }
        }
    }
    return true;
}

} // namespace DataMatrix
