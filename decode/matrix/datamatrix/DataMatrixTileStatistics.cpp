#include "decode/matrix/datamatrix/DataMatrixTileStatistics.h"

#include "decode/matrix/datamatrix/DataMatrixGrading.h"

#include <algorithm>
#include <cstdlib>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace DataMatrix {

namespace {

constexpr int32_t kPeakWindow = 4;
// Levels closer than this give a tile no threshold of its own.
constexpr int32_t kLeastContrast = 11;
constexpr int32_t kLeastImageSide = 10;
constexpr int32_t kTilesPerCheckpoint = 16;
constexpr int16_t kNoThresholdPriority = -50;
constexpr int16_t kUnmeasuredPriority = -100;

struct PixelRange {
    int32_t first;
    int32_t end; // exclusive
};

// A tile's pixels; the last row and column of the image start no 2 x 2 sum.
PixelRange tileRange(int32_t index, int32_t size, int32_t imageSide) {
    return {index * size, std::min((index + 1) * size, imageSide - 1)};
}

// A tile's sums are binned a block of rows at a time, then counted in one
// run. Runs of one grey, common in a tile, would make each count wait on
// the store of the one before; four partial counts keep them apart.
constexpr int32_t kPartialCounts = 4;
constexpr int32_t kBinnedSumsPerBlock = 1024;

uint8_t binOfSum(const uint8_t* top, const uint8_t* bottom, int32_t i) {
    return static_cast<uint8_t>((top[i] + top[i + 1] + bottom[i] + bottom[i + 1]) >> 4);
}

#ifdef __SSE2__
constexpr int32_t kVectorBytes = 16;

__m128i loadBytes(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The bins of sixteen sums from i on.
[[gnu::always_inline]] inline __m128i sixteenBins(const uint8_t* top, const uint8_t* bottom, int32_t i) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = loadBytes(top + i);
    const __m128i b = loadBytes(top + i + 1);
    const __m128i c = loadBytes(bottom + i);
    const __m128i d = loadBytes(bottom + i + 1);
    const __m128i low = _mm_add_epi16(
        _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero)),
        _mm_add_epi16(_mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(d, zero)));
    const __m128i high = _mm_add_epi16(
        _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero)),
        _mm_add_epi16(_mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(d, zero)));
    return _mm_packus_epi16(_mm_srli_epi16(low, 4), _mm_srli_epi16(high, 4));
}

void storeBytes(uint8_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
#endif

// The bins of count sums of a row and the one below; a sum reads the
// pixel after it. True when all fall in one bin, as the sums of an even
// ground do, which is then counted at once.
bool binRowSums(const uint8_t* top, const uint8_t* bottom, int32_t count, uint8_t* bins) {
#ifdef __SSE2__
    if (count >= kVectorBytes) {
        const __m128i first = sixteenBins(top, bottom, 0);
        storeBytes(bins, first);
        const __m128i firstBin = _mm_set1_epi8(static_cast<char>(_mm_cvtsi128_si32(first)));
        __m128i differences = _mm_xor_si128(first, firstBin);
        for (int32_t i = kVectorBytes; i + kVectorBytes <= count; i += kVectorBytes) {
            const __m128i block = sixteenBins(top, bottom, i);
            storeBytes(bins + i, block);
            differences = _mm_or_si128(differences, _mm_xor_si128(block, firstBin));
        }
        // The last sixteen again, ending on the row's last sum.
        const int32_t last = count - kVectorBytes;
        const __m128i block = sixteenBins(top, bottom, last);
        storeBytes(bins + last, block);
        differences = _mm_or_si128(differences, _mm_xor_si128(block, firstBin));
        return _mm_movemask_epi8(_mm_cmpeq_epi8(differences, _mm_setzero_si128())) == 0xFFFF;
    }
#endif
    for (int32_t i = 0; i < count; ++i)
        bins[i] = binOfSum(top, bottom, i);
    return false;
}

#ifdef __SSE2__
// A block's counts per bin fit in the bytes of a vector.
static_assert(kBinnedSumsPerBlock / kVectorBytes <= 255, "a byte counts a block's bin");

// The sums of an even ground, a little noisy, fall in a few bins; each is
// then counted by comparing sixteen at a time.
constexpr int32_t kMostNarrowBins = 12;
constexpr int32_t kBinsPerPass = 4;

struct BinSpan {
    int32_t low;
    int32_t high;
};

// The sixteen bytes folded into one by pick (their least or greatest).
template <class Pick> uint8_t foldedByte(__m128i v, Pick pick) {
    v = pick(v, _mm_srli_si128(v, 8));
    v = pick(v, _mm_srli_si128(v, 4));
    v = pick(v, _mm_srli_si128(v, 2));
    v = pick(v, _mm_srli_si128(v, 1));
    return static_cast<uint8_t>(_mm_cvtsi128_si32(v));
}

uint8_t lowestByte(__m128i v) {
    return foldedByte(v, [](__m128i a, __m128i b) { return _mm_min_epu8(a, b); });
}

uint8_t highestByte(__m128i v) {
    return foldedByte(v, [](__m128i a, __m128i b) { return _mm_max_epu8(a, b); });
}

// The lowest and highest of count bins, count at least sixteen.
BinSpan spanOfBins(const uint8_t* bins, int32_t count) {
    __m128i low = loadBytes(bins + count - kVectorBytes);
    __m128i high = low;
    for (int32_t i = 0; i + kVectorBytes <= count; i += kVectorBytes) {
        const __m128i block = loadBytes(bins + i);
        low = _mm_min_epu8(low, block);
        high = _mm_max_epu8(high, block);
    }
    return {lowestByte(low), highestByte(high)};
}

// Four bins at a time, each sixteen sums compared with all four; bins past
// the span count nothing.
void countNarrowBins(const uint8_t* bins, int32_t count, const BinSpan& span,
                     int32_t (&counts)[kTileHistogramBins]) {
    const int32_t whole = count / kVectorBytes * kVectorBytes;
    const __m128i zero = _mm_setzero_si128();
    for (int32_t b = span.low; b <= span.high; b += kBinsPerPass) {
        __m128i bin[kBinsPerPass];
        __m128i found[kBinsPerPass];
        for (int32_t k = 0; k < kBinsPerPass; ++k) {
            bin[k] = _mm_set1_epi8(static_cast<char>(b + k));
            found[k] = zero;
        }
        for (int32_t i = 0; i < whole; i += kVectorBytes) {
            const __m128i block = loadBytes(bins + i);
            for (int32_t k = 0; k < kBinsPerPass; ++k)
                found[k] = _mm_sub_epi8(found[k], _mm_cmpeq_epi8(block, bin[k]));
        }
        for (int32_t k = 0; k < kBinsPerPass && b + k <= span.high; ++k) {
            const __m128i sums = _mm_sad_epu8(found[k], zero);
            counts[b + k] += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
        }
    }
    for (int32_t i = whole; i < count; ++i)
        ++counts[bins[i]];
}
#endif

void countBins(const uint8_t* bins, int32_t count,
               int32_t (&partial)[kPartialCounts][kTileHistogramBins]) {
#ifdef __SSE2__
    if (count >= kVectorBytes) {
        const BinSpan span = spanOfBins(bins, count);
        if (span.high - span.low < kMostNarrowBins) {
            countNarrowBins(bins, count, span, partial[0]);
            return;
        }
    }
#endif
    int32_t i = 0;
    for (; i + kPartialCounts <= count; i += kPartialCounts) {
        ++partial[0][bins[i]];
        ++partial[1][bins[i + 1]];
        ++partial[2][bins[i + 2]];
        ++partial[3][bins[i + 3]];
    }
    for (; i < count; ++i)
        ++partial[0][bins[i]];
}

} // namespace

TileHistogram tileHistogram(const DataMatrixDecoder& engine, int32_t tileRow, int32_t tileColumn) {
    const int32_t size = engine.tileGrid.size;
    const PixelRange rows = tileRange(tileRow, size, engine.rows);
    const PixelRange columns = tileRange(tileColumn, size, engine.columns);
    const int32_t width = columns.end - columns.first;
    int32_t partial[kPartialCounts][kTileHistogramBins] = {};
    uint8_t bins[kBinnedSumsPerBlock];
    int32_t binned = 0;
    for (int32_t r = rows.first; r < rows.end; ++r) {
        for (int32_t start = 0; start < width; start += kBinnedSumsPerBlock) {
            const int32_t n = std::min(kBinnedSumsPerBlock, width - start);
            if (binned + n > kBinnedSumsPerBlock) {
                countBins(bins, binned, partial);
                binned = 0;
            }
            if (binRowSums(engine.rowPointers[r] + columns.first + start,
                           engine.rowPointers[r + 1] + columns.first + start, n, bins + binned))
                partial[0][bins[binned]] += n;
            else
                binned += n;
        }
    }
    countBins(bins, binned, partial);
    TileHistogram histogram{};
    for (int32_t b = 0; b < kTileHistogramBins; ++b)
        for (int32_t p = 0; p < kPartialCounts; ++p)
            histogram.bins[b] += partial[p][b];
    histogram.samples =
        std::max(rows.end - rows.first, 0) * std::max(width, 0);
    return histogram;
}

namespace {

struct PeakRule {
    int32_t mostCounted; // samples the search may pass before the window
    int32_t leastPeak;
    int32_t leastCounted;
};

// The first and the last bin that count any sum; first past the bins and
// last before them when none does.
struct OccupiedBins {
    int32_t first;
    int32_t last;
};

OccupiedBins occupiedBins(const TileHistogram& h) {
    OccupiedBins occupied = {0, kTileHistogramBins - 1};
    while (occupied.first < kTileHistogramBins && h.bins[occupied.first] == 0)
        ++occupied.first;
    while (occupied.last >= 0 && h.bins[occupied.last] == 0)
        --occupied.last;
    return occupied;
}

// The dark peak: the first window of four bins from the dark end whose
// first bin stands above the other three, looked for among the darker
// samples only (fewer than mostCounted below the window). An empty bin
// stands above none, so the search starts at the first occupied one.
int16_t darkLevel(const TileHistogram& h, const PeakRule& rule, const OccupiedBins& occupied) {
    int32_t below = 0;
    for (int32_t i = occupied.first;
         i <= kTileHistogramBins - kPeakWindow - 1 && below < rule.mostCounted; ++i) {
        const int32_t peak = h.bins[i];
        const int32_t throughWindow = below + peak + h.bins[i + 1] + h.bins[i + 2] + h.bins[i + 3];
        if (peak > h.bins[i + 1] && peak > h.bins[i + 2] && peak > h.bins[i + 3] &&
            peak >= rule.leastPeak && throughWindow >= rule.leastCounted)
            return static_cast<int16_t>(4 * (i + 1));
        below += peak;
    }
    return kNoLevel;
}

// The light peak likewise from the light end, the window's last bin above
// the three below it.
int16_t lightLevel(const TileHistogram& h, const PeakRule& rule, const OccupiedBins& occupied) {
    int32_t above = 0;
    for (int32_t j = occupied.last; j >= kPeakWindow && above < rule.mostCounted; --j) {
        const int32_t peak = h.bins[j];
        const int32_t throughWindow = above + peak + h.bins[j - 1] + h.bins[j - 2] + h.bins[j - 3];
        if (peak > h.bins[j - 1] && peak > h.bins[j - 2] && peak > h.bins[j - 3] &&
            peak >= rule.leastPeak && throughWindow >= rule.leastCounted)
            return static_cast<int16_t>(4 * j);
        above += peak;
    }
    return kNoLevel;
}

void keepRange(Tile& tile, const OccupiedBins& occupied) {
    tile.minimum = occupied.first == kTileHistogramBins ? 255 : static_cast<uint8_t>(4 * occupied.first);
    tile.maximum = occupied.last < 0 ? 0 : static_cast<uint8_t>(4 * occupied.last);
}

void measureTile(DataMatrixDecoder& engine, int32_t tileRow, int32_t tileColumn) {
    TileGrid& grid = engine.tileGrid;
    Tile& tile = grid.tiles[tileRow * grid.columns + tileColumn];
    const TileHistogram h = tileHistogram(engine, tileRow, tileColumn);
    const int32_t leastPeak = static_cast<int32_t>(h.samples * 1.5 * 4 / 256);
    const PeakRule rule = {static_cast<int32_t>(h.samples * (1.0f - engine.thresholdFraction)),
                           leastPeak, 2 * leastPeak};
    const OccupiedBins occupied = occupiedBins(h);
    if (engine.config.gradingMask & kGradeSymbolContrast)
        keepRange(tile, occupied);
    int16_t dark = darkLevel(h, rule, occupied);
    int16_t light = lightLevel(h, rule, occupied);
    const bool both = dark != kNoLevel && light != kNoLevel;
    if (both && light < dark)
        light = dark = static_cast<int16_t>((light + dark) / 2);
    if (dark == kNoLevel)
        dark = light;
    if (light == kNoLevel)
        light = dark;
    tile.light = tile.keptLight = light;
    tile.dark = tile.keptDark = dark;
    tile.threshold = both && light - dark >= kLeastContrast
                         ? static_cast<int16_t>((light + dark + 1) / 2)
                         : kNoLevel;
}

// Reversals of the grey level along one line of pixels, each counted once
// it swung by more than the hysteresis.
int32_t countReversals(const DataMatrixDecoder& engine, int32_t row, int32_t column,
                       int32_t columnStep, int32_t length, int32_t hysteresis) {
    int32_t previous = engine.rowPointers[row][column];
    int32_t lowest = previous;
    int32_t highest = previous;
    int32_t direction = 0; // -1 falling, 1 rising
    int32_t count = 0;
    for (int32_t t = 1; t < length; ++t) {
        const int32_t value = engine.rowPointers[row + t][column + t * columnStep];
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        const int32_t now = value > previous ? 1 : value < previous ? -1 : direction;
        if (now != direction && highest - lowest > hysteresis) {
            if (direction != 0)
                ++count;
            lowest = highest = value;
            direction = now;
        }
        previous = value;
    }
    return count;
}

void countTransitions(DataMatrixDecoder& engine, int32_t tileRow, int32_t tileColumn) {
    TileGrid& grid = engine.tileGrid;
    Tile& tile = grid.tiles[tileRow * grid.columns + tileColumn];
    if (tile.threshold <= 0)
        return;
    const int32_t top = tileRow * grid.size;
    const int32_t left = tileColumn * grid.size;
    const int32_t length =
        std::min({grid.size, engine.rows - top, engine.columns - left});
    const int32_t hysteresis = (tile.light - tile.dark + kLeastContrast) / 8;
    const int32_t count = countReversals(engine, top, left, 1, length, hysteresis) +
                          countReversals(engine, top, left + length - 1, -1, length, hysteresis);
    tile.transitions = static_cast<int16_t>(count);
    grid.mostTransitions = std::max(grid.mostTransitions, count);
}

// A tile is trusted when its neighbours agree with its threshold and it is
// as busy as a symbol's modules make it.
int16_t tilePriority(const TileGrid& grid, int32_t tileRow, int32_t tileColumn) {
    const Tile& tile = grid.tiles[tileRow * grid.columns + tileColumn];
    if (tile.threshold == kNoLevel)
        return kNoThresholdPriority;
    const int32_t busy = tile.transitions;
    const float tolerance = (tile.light - tile.dark) * 0.25f + grid.size;
    int32_t different = 0, differentBusy = 0;
    int32_t similar = 0, similarThresholds = 0, similarBusy = busy;
    int32_t visited = 0, withLevels = 0;
    for (int32_t r = tileRow - 1; r <= tileRow + 1; ++r) {
        for (int32_t c = tileColumn - 1; c <= tileColumn + 1; ++c) {
            if (r < 0 || c < 0 || r >= grid.rows || c >= grid.columns)
                continue;
            const Tile& other = grid.tiles[r * grid.columns + c];
            ++visited;
            if (other.light != kNoLevel)
                ++withLevels;
            if ((r == tileRow && c == tileColumn) || other.threshold == kNoLevel)
                continue;
            if (std::abs(other.threshold - tile.threshold) > tolerance) {
                ++different;
                differentBusy += other.transitions;
            } else {
                ++similar;
                similarThresholds += other.threshold;
                similarBusy += other.transitions;
            }
        }
    }
    int32_t trust = 23;
    if (busy < 2 || 2 * different < differentBusy || visited >= 2 * withLevels)
        trust = 1;
    else if (similar < 4 || busy * (different + similar) < similarBusy + differentBusy + 1)
        trust = different > 0 ? 1 : 19;
    const int32_t agreementBonus = similar >= 3 ? 32 : similar == 2 ? 27 : similar == 1 ? 16 : 0;
    const int32_t disagreement = static_cast<int32_t>(
        -16.0f * std::abs(tile.threshold * similar - similarThresholds) / tolerance);
    return static_cast<int16_t>(
        (trust + (disagreement + agreementBonus) / 4 +
         (similarBusy - differentBusy) / grid.mostTransitions + 1) *
        4);
}

} // namespace

void layTileGrid(TileGrid& grid, int32_t rows, int32_t columns) {
    int32_t size = kTileSize;
    if (size * kMaxTileRows < rows)
        size = rows / kMaxTileRows + 1;
    if (size * kMaxTileColumns < columns)
        size = columns / kMaxTileColumns + 1;
    grid.size = size;
    grid.rows = rows / size;
    grid.columns = columns / size;
}

bool measureTiles(DataMatrixDecoder& engine) {
    TileGrid& grid = engine.tileGrid;
    const int32_t count = grid.rows * grid.columns;
    for (int32_t i = 0; i < count; ++i) {
        Tile& tile = grid.tiles[i];
        tile = Tile{};
        tile.light = tile.dark = tile.threshold = kNoLevel;
        tile.keptLight = tile.keptDark = kNoLevel;
        tile.priority = kUnmeasuredPriority;
        tile.minimum = 255;
    }
    grid.mostTransitions = 1;
    grid.acceptedCount = 0;
    if (engine.rows < kLeastImageSide && engine.columns < kLeastImageSide)
        return true;
    for (int32_t i = 0; i < count; ++i) {
        measureTile(engine, i / grid.columns, i % grid.columns);
        if (i % kTilesPerCheckpoint == kTilesPerCheckpoint - 1 &&
            engine.timer.workCheckpoint(grid.size * grid.size, kWorkPerClockRead))
            return false;
    }
    for (int32_t i = 0; i < count; ++i)
        countTransitions(engine, i / grid.columns, i % grid.columns);
    for (int32_t r = 0; r < grid.rows; ++r) {
        for (int32_t c = 0; c < grid.columns; ++c)
            grid.tiles[r * grid.columns + c].priority = tilePriority(grid, r, c);
        if (r % kTilesPerCheckpoint == 0 && engine.timer.workCheckpoint(grid.columns * 9, 64))
            return false;
    }
    return true;
}

} // namespace DataMatrix
