/*
 * Turns a perspective transform and a symbol size into a grid of dark and light modules, then
 * judges how well that grid fits a QR symbol. Sampling runs row by row and tallies the levels met.
 * Thresholds are set once the last row is in, because a module's threshold depends on its whole
 * column. The checks share the work area and read the grid and size that the latest successful
 * sampling left there, so sampling must come first; the template count also needs a template built
 * for that size.
 */
#include "decode/matrix/qr/QrGridSampling.h"

#include "decode/matrix/qr/QrDecoder.h"

#include <algorithm>
#include <bitset>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Qr {

namespace {

constexpr int32_t kTimingLine = 6;
constexpr int32_t kFirstVersionInfo = 7;
constexpr int32_t kVersionBits = 18;
// A block with up to 6 of its 18 bits wrong still counts as found.
constexpr int32_t kMostVersionDifferences = 6;

// Per row or column: halfway between the levels that the lightest and the
// darkest eighth of its samples reach.
int32_t lineThreshold(const uint8_t* samples, int32_t stride, int32_t size) {
    int32_t histogram[256] = {};
    for (int32_t i = 0; i < size; ++i)
        ++histogram[samples[i * stride]];
    // With 21 samples this is 2, so the third darkest and the third lightest sample set the two
    // levels, and one or two stray modules at either end have no effect.
    const int32_t needed = size / 8;
    int32_t low = -1;
    for (int32_t level = 0, running = 0; level < 256; ++level)
        if ((running += histogram[level]) > needed) {
            low = level;
            break;
        }
    int32_t high = -1;
    for (int32_t level = 255, running = 0; level >= 0; --level)
        if ((running += histogram[level]) > needed) {
            high = level;
            break;
        }
    return high < 0 ? low / 2 : (low + high) / 2;
}

// A module's threshold is half its row's and half its column's, set a row
// at a time with the module's grid value.
void setThresholds(QrWorkArea& work) {
    const int32_t size = work.size;
    uint8_t columnHalves[kMaxSymbolSize];
    for (int32_t c = 0; c < size; ++c)
        columnHalves[c] = static_cast<uint8_t>(lineThreshold(work.samples + c, size, size) / 2);
    for (int32_t r = 0; r < size; ++r) {
        // Each half is at most 127, so the sum is at most 254 and fits a byte. A sample of 255,
        // which modules beyond the image get, is therefore light in any row and column.
        const int32_t half = lineThreshold(work.samples + r * size, 1, size) / 2;
        uint8_t* thresholds = work.thresholds + r * size;
        const uint8_t* samples = work.samples + r * size;
        uint8_t* grid = work.grid + r * size;
        for (int32_t c = 0; c < size; ++c) {
            thresholds[c] = static_cast<uint8_t>(half + columnHalves[c]);
            // A sample equal to its threshold is dark: row and column thresholds of 101 and 120
            // give 50 + 60 = 110, so 110 reads dark and 111 light.
            grid[c] = thresholds[c] >= samples[c] ? 1 : 0;
        }
    }
}

// The exclusive or leaves a one at each bit where the two codes differ, and the ones are counted.
int32_t differences(int32_t a, int32_t b) { return static_cast<int32_t>(std::bitset<32>(a ^ b).count()); }

struct VersionMatch {
    int32_t version = 0;
    // One more than 18 bits can differ by, so the first version compared replaces it, and a match
    // never filled in is not found.
    int32_t differences = kVersionBits + 1;

    bool found() const { return differences <= kMostVersionDifferences; }
};

// Bit k of a block: top right at row k / 3, column size - 11 + k % 3; the
// bottom-left block is its transpose.
VersionMatch matchVersionBlock(const QrWorkArea& work, bool bottomLeft, int32_t& read) {
    const int32_t size = work.size;
    read = 0;
    for (int32_t k = 0; k < kVersionBits; ++k) {
        // In a symbol of 45 modules, bit 4 lies at row 1, column 35 in the top-right block and at
        // row 35, column 1 in the bottom-left one.
        const int32_t row = bottomLeft ? size - 11 + k % 3 : k / 3;
        const int32_t column = bottomLeft ? k / 3 : size - 11 + k % 3;
        read |= (work.grid[row * size + column] & 1) << k;
    }
    VersionMatch best;
    for (int32_t v = kFirstVersionInfo; v <= kMaxVersion; ++v) {
        const int32_t d = differences(read, versionCode(v));
        // On a tie the lower version stays.
        if (d < best.differences)
            best = {v, d};
    }
    return best;
}

// What the samples inside the image reach.
struct SampleTally {
    // The extremes start reversed, so the first sample inside the image sets both.
    int32_t darkest = 255;
    int32_t lightest = 0;
    int64_t sum = 0;
    int32_t inside = 0;
};

// One row of modules being sampled.
struct GridRow {
    const QrDecoder& engine;
    const PerspectiveTransform& transform;
    const float* columns;
    float v;
    uint8_t* samples;
};

// Beyond the image the module reads light.
[[gnu::always_inline]] inline void takeSample(const QrDecoder& engine, QrPixel at, uint8_t& sample, SampleTally& tally) {
    if (!insideImage(at, engine.width, engine.height)) {
        // Returning before the tally keeps this made-up level out of the contrast and the mean.
        sample = 255;
        return;
    }
    sample = engine.rows[at.y][at.x];
    tally.darkest = std::min<int32_t>(tally.darkest, sample);
    tally.lightest = std::max<int32_t>(tally.lightest, sample);
    tally.sum += sample;
    ++tally.inside;
}

// Modules first to end - 1 of the row, in order; false at the first where
// the transform cannot be trusted.
[[gnu::always_inline]] inline bool sampleModules(const GridRow& row, int32_t first, int32_t end,
                                                 SampleTally& tally) {
    for (int32_t c = first; c < end; ++c) {
        QrPoint p;
        if (!row.transform.map(row.columns[c], row.v, p))
            return false;
        takeSample(row.engine, roundToPixel(p), row.samples[c], tally);
    }
    return true;
}

constexpr int32_t kModulesAtOnce = 4;

// Four modules mapped and rounded at once, each lane as the transform's map
// and roundToPixel take it, where the map holds at all four and each centre
// lies within exact truncation; else one at a time.
#ifdef __SSE2__
[[gnu::always_inline]] inline bool sampleModulesAtOnce(const GridRow& row, int32_t first, SampleTally& tally) {
    const PerspectiveTransform& t = row.transform;
    if (t.degenerate)
        return sampleModules(row, first, first + kModulesAtOnce, tally);
    const __m128 u = _mm_loadu_ps(row.columns + first);
    const __m128 w = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(t.g), u), _mm_set1_ps(t.h * row.v)),
                                _mm_set1_ps(1.0f));
    const __m128 x = _mm_div_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(t.a11), u), _mm_set1_ps(t.a12 * row.v)), _mm_set1_ps(t.x0)), w);
    const __m128 y = _mm_div_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(t.a21), u), _mm_set1_ps(t.a22 * row.v)), _mm_set1_ps(t.y0)), w);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 xHalf = _mm_add_ps(x, half);
    const __m128 yHalf = _mm_add_ps(y, half);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 exact = _mm_set1_ps(8388608.0f);
    // A divisor that is not a number fails both comparisons, so it too goes to the one-at-a-time
    // path.
    const __m128 trusted =
        _mm_and_ps(_mm_cmpge_ps(w, _mm_set1_ps(PerspectiveTransform::kLowestDivisor)),
                   _mm_cmple_ps(w, _mm_set1_ps(PerspectiveTransform::kHighestDivisor)));
    // Clearing the sign bit gives the absolute value. Below 2 to the power 23 the truncated value
    // fits an int32_t and converts back to float exactly, which the correction below relies on.
    const __m128 truncates = _mm_and_ps(_mm_cmplt_ps(_mm_and_ps(xHalf, magnitude), exact),
                                        _mm_cmplt_ps(_mm_and_ps(yHalf, magnitude), exact));
    // Nothing has been stored or tallied yet, so the four modules can be redone from the first
    // without counting any twice.
    if (_mm_movemask_ps(_mm_and_ps(trusted, truncates)) != 0xf)
        return sampleModules(row, first, first + kModulesAtOnce, tally);
    // Truncation, one less where it rounded up.
    const __m128i xTruncated = _mm_cvttps_epi32(xHalf);
    const __m128i yTruncated = _mm_cvttps_epi32(yHalf);
    alignas(16) int32_t xs[kModulesAtOnce];
    alignas(16) int32_t ys[kModulesAtOnce];
    // The comparison mask is -1 where true, so adding it subtracts one. A value of -0.3 truncates
    // to 0, which is greater, and becomes -1: the pixel falls outside the image instead of on its
    // first column.
    _mm_store_si128(reinterpret_cast<__m128i*>(xs),
                    _mm_add_epi32(xTruncated, _mm_castps_si128(_mm_cmplt_ps(xHalf, _mm_cvtepi32_ps(xTruncated)))));
    _mm_store_si128(reinterpret_cast<__m128i*>(ys),
                    _mm_add_epi32(yTruncated, _mm_castps_si128(_mm_cmplt_ps(yHalf, _mm_cvtepi32_ps(yTruncated)))));
    for (int32_t k = 0; k < kModulesAtOnce; ++k)
        takeSample(row.engine, {xs[k], ys[k]}, row.samples[first + k], tally);
    return true;
}
#else
[[gnu::always_inline]] inline bool sampleModulesAtOnce(const GridRow& row, int32_t first, SampleTally& tally) {
    return sampleModules(row, first, first + kModulesAtOnce, tally);
}
#endif

} // namespace

int32_t sampleGrid(QrDecoder& engine, const PerspectiveTransform& transform, int32_t size,
                   int32_t dx, int32_t dy) {
    QrWorkArea& work = *engine.work;
    // Set before anything can fail. After a failure or timeout the size is the new one and some
    // samples may be overwritten, but thresholds and grid are still those of an earlier sampling.
    work.size = size;
    const float scale = 1.0f / static_cast<float>(size);
    // The unit square's coordinates of the module centres, as the map takes them.
    float columns[kMaxSymbolSize];
    // For size 21 and dx = -2, column 0 is taken at (0.5 - 0.25) / 21, about 0.012 of the symbol's
    // width.
    for (int32_t c = 0; c < size; ++c)
        columns[c] = (c + 0.5f + dx / 8.0f) * scale;
    SampleTally tally;
    for (int32_t r = 0; r < size; ++r) {
        const GridRow row{engine, transform, columns, (r + 0.5f + dy / 8.0f) * scale, work.samples + r * size};
        int32_t c = 0;
        for (; c + kModulesAtOnce <= size; c += kModulesAtOnce)
            if (!sampleModulesAtOnce(row, c, tally))
                return kQrStatusGeometry;
        // The modules left over from the groups of four: one for size 21, after five groups.
        if (!sampleModules(row, c, size, tally))
            return kQrStatusGeometry;
        if (r % 2 == 1 && engine.timer->checkpoint(6214))
            return kQrTimedOut;
    }
    work.sampleContrast = tally.inside > 0 ? tally.lightest - tally.darkest : 0;
    work.sampleMean = tally.inside > 0 ? static_cast<float>(tally.sum) / tally.inside : 0.0f;
    setThresholds(work);
    return engine.timer->checkpoint(6215) ? kQrTimedOut : 0;
}

int32_t checkTiming(const QrWorkArea& work) {
    const int32_t size = work.size;
    int32_t rowWrong = 0;
    int32_t columnWrong = 0;
    // Only modules between the finder patterns and their light borders are compared: 8 to 12 for
    // size 21, five in all, where two wrong in both the row and the column fail the grid.
    for (int32_t i = 8; i <= size - 9; ++i) {
        const uint8_t expected = i % 2 == 0 ? 1 : 0;
        rowWrong += work.grid[kTimingLine * size + i] != expected;
        columnWrong += work.grid[i * size + kTimingLine] != expected;
    }
    const int32_t length = size - 16;
    return 4 * rowWrong > length && 4 * columnWrong > length ? kQrStatusGeometry : 0;
}

int32_t readVersionInfo(QrWorkArea& work, int32_t version) {
    int32_t read1 = 0;
    int32_t read2 = 0;
    const VersionMatch block1 = matchVersionBlock(work, false, read1);
    VersionMatch used = block1;
    work.versionBlock = block1.found() ? 1 : 0;
    // An exact first block settles the version. Otherwise the second is read too, and replaces the
    // first only if it is found and strictly closer, or the first was not found.
    if (block1.differences != 0) {
        const VersionMatch block2 = matchVersionBlock(work, true, read2);
        if (block2.found() && (!block1.found() || block2.differences < block1.differences)) {
            used = block2;
            work.versionBlock = 2;
        }
    }
    // This is the exact code of the matched version, not the bits read. It stays recorded even
    // when that version is not the one asked for, so findVersion clears both fields before each
    // try.
    work.versionCodeRead = work.versionBlock != 0 ? versionCode(used.version) : 0;
    return work.versionBlock != 0 && used.version == version ? 0 : kQrStatusGeometry;
}

// Sampling leaves the template alone, so resampleShifted can count again after each shift without
// rebuilding it. For version 1, with 202 function modules, findVersion accepts up to 67
// mismatches, since 3 * 67 = 201.
int32_t countTemplateMismatches(const QrWorkArea& work) {
    int32_t mismatches = 0;
    for (int32_t i = 0; i < work.size * work.size; ++i)
        if (work.functionTemplate[i] != kQrNoFunction && work.functionTemplate[i] != work.grid[i])
            ++mismatches;
    return mismatches;
}

} // namespace Qr
