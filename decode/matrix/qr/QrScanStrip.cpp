#include "decode/matrix/qr/QrScanStrip.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Qr {
namespace {

bool used(const ByteStrip& strip, int32_t k) { return strip.length[k] > 0; }

// Step s of each lane, its first pixel before its line and its last after.
void readStep(const uint8_t* const* rows, const ByteStrip& strip, const ByteLanes& lanes, int32_t s,
              uint8_t* levels) {
    for (int32_t k = 0; k < kByteLanes; ++k) {
        uint8_t level = 0;
        if (used(strip, k)) {
            const int32_t t = std::clamp(s - lanes.first[k], 0, strip.length[k] - 1);
            level = rows[strip.start[k].y + t * strip.dy][strip.start[k].x + t * strip.dx];
        }
        levels[s * kByteLanes + k] = level;
    }
}

#ifdef __SSE2__
constexpr int32_t kRowBlock = 16;

// Sixteen steps of sixteen rows: a 16 x 16 transpose of their bytes, in
// four rounds that each double the run of one row's bytes kept together;
// lanes from .. from + 15 of each step.
void readRowSteps(const uint8_t* const* rows, int32_t from, int32_t s, uint8_t* levels) {
    __m128i a[kRowBlock];
    __m128i b[kRowBlock];
    for (int32_t k = 0; k < kRowBlock; ++k)
        a[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[from + k] + s));
    // b[h * 8 + i]: rows 2i, 2i + 1 at steps 8h .. 8h + 7.
    for (int32_t i = 0; i < 8; ++i) {
        b[i] = _mm_unpacklo_epi8(a[2 * i], a[2 * i + 1]);
        b[i + 8] = _mm_unpackhi_epi8(a[2 * i], a[2 * i + 1]);
    }
    // a[q * 4 + j]: rows 4j .. 4j + 3 at steps 4q .. 4q + 3.
    for (int32_t h = 0; h < 2; ++h)
        for (int32_t j = 0; j < 4; ++j) {
            a[h * 8 + j] = _mm_unpacklo_epi16(b[h * 8 + 2 * j], b[h * 8 + 2 * j + 1]);
            a[h * 8 + 4 + j] = _mm_unpackhi_epi16(b[h * 8 + 2 * j], b[h * 8 + 2 * j + 1]);
        }
    // b[p * 2 + m]: rows 8m .. 8m + 7 at steps 2p, 2p + 1.
    for (int32_t q = 0; q < 4; ++q)
        for (int32_t m = 0; m < 2; ++m) {
            b[q * 4 + m] = _mm_unpacklo_epi32(a[q * 4 + 2 * m], a[q * 4 + 2 * m + 1]);
            b[q * 4 + 2 + m] = _mm_unpackhi_epi32(a[q * 4 + 2 * m], a[q * 4 + 2 * m + 1]);
        }
    for (int32_t p = 0; p < 8; ++p) {
        uint8_t* out = levels + (s + 2 * p) * kByteLanes + from;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi64(b[2 * p], b[2 * p + 1]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kByteLanes), _mm_unpackhi_epi64(b[2 * p], b[2 * p + 1]));
    }
}

// The transpose reads a cache line of each of thirty-two rows, more than
// the processor reads ahead of by itself: each row's line two ahead is
// asked for as one is begun.
constexpr int32_t kCacheLine = 64;
constexpr int32_t kReadAhead = 2 * kCacheLine;

// Rows sixteen steps at a time while every used row holds them; an unused
// lane reads the first used row.
int32_t readRows(const uint8_t* const* rows, int32_t width, const ByteStrip& strip, int32_t steps,
                 uint8_t* levels) {
    const uint8_t* from[kByteLanes];
    int32_t shortest = width;
    int32_t firstUsed = 0;
    while (!used(strip, firstUsed))
        ++firstUsed;
    for (int32_t k = 0; k < kByteLanes; ++k) {
        const QrPixel start = strip.start[used(strip, k) ? k : firstUsed];
        from[k] = rows[start.y] + start.x;
        shortest = std::min(shortest, width - start.x);
    }
    int32_t s = 0;
    for (; s + kRowBlock <= std::min(shortest, steps); s += kRowBlock) {
        if (s % kCacheLine == 0)
            for (int32_t k = 0; k < kByteLanes; ++k)
                _mm_prefetch(reinterpret_cast<const char*>(from[k] + s + kReadAhead), _MM_HINT_T0);
        for (int32_t k = 0; k < kByteLanes; k += kRowBlock)
            readRowSteps(from, k, s, levels);
    }
    return s;
}

// Lines down the image whose pixels at step s lie at columns
// lowest + dx * s + k, lane k a column right of lane k - 1.
struct SideBySide {
    bool holds = false;
    int32_t lowest = 0;
    int32_t within = 0; // first step where every used lane has started
};

SideBySide sideBySideOf(const ByteStrip& strip, const ByteLanes& lanes) {
    SideBySide found;
    bool any = false;
    for (int32_t k = 0; k < kByteLanes; ++k) {
        if (!used(strip, k))
            continue;
        const int32_t lowest = strip.start[k].x - strip.dx * lanes.first[k] - k;
        if (any && lowest != found.lowest)
            return {};
        any = true;
        found.lowest = lowest;
        found.within = std::max(found.within, lanes.first[k]);
    }
    found.holds = any;
    return found;
}

// Columns x .. x + 31 of a row; those outside the image can only be of
// lanes past the ends of their lines, which may hold anything.
void readRowWindow(const uint8_t* row, int32_t x, int32_t width, uint8_t* out) {
    const int32_t from = std::max(x, 0);
    const int32_t to = std::min(x + kByteLanes, width);
    std::memset(out, 0, kByteLanes);
    if (to > from)
        std::memcpy(out + from - x, row + from, static_cast<size_t>(to - from));
}

// The steps from .. to - 1 whose row window lies within the image once
// every used lane has started.
struct StepRange {
    int32_t from = 0;
    int32_t to = 0;
};

StepRange windowsWithin(const SideBySide& side, int32_t dx, int32_t width, int32_t steps) {
    StepRange range{side.within, steps};
    if (dx > 0) {
        range.from = std::max(range.from, -side.lowest);
        range.to = std::min(range.to, width - kByteLanes - side.lowest + 1);
    } else if (dx < 0) {
        range.from = std::max(range.from, side.lowest - (width - kByteLanes));
        range.to = std::min(range.to, side.lowest + 1);
    } else if (side.lowest < 0 || side.lowest + kByteLanes > width) {
        range.to = range.from;
    }
    range.to = std::max(range.to, range.from);
    return range;
}

void readDownSteps(const uint8_t* const* rows, int32_t width, const ByteStrip& strip, const ByteLanes& lanes,
                   int32_t top, int32_t steps, uint8_t* levels, const uint8_t** stepAt) {
    const SideBySide side = sideBySideOf(strip, lanes);
    if (!side.holds) {
        for (int32_t s = 0; s < steps; ++s) {
            stepAt[s] = levels + s * kByteLanes;
            readStep(rows, strip, lanes, s, levels);
        }
        return;
    }
    const StepRange within = windowsWithin(side, strip.dx, width, steps);
    const uint8_t* const* row = rows + top;
    for (int32_t s = within.from, x = side.lowest + strip.dx * within.from; s < within.to; ++s, x += strip.dx)
        stepAt[s] = row[s] + x;
    for (int32_t s = 0; s < steps; ++s) {
        if (s == within.from)
            s = within.to;
        if (s == steps)
            break;
        stepAt[s] = levels + s * kByteLanes;
        readRowWindow(row[s], side.lowest + strip.dx * s, width, levels + s * kByteLanes);
    }
    // The lanes whose lines start lower hold their first pixel until then.
    for (int32_t k = 0; k < kByteLanes; ++k) {
        if (!used(strip, k))
            continue;
        const uint8_t first = rows[strip.start[k].y][strip.start[k].x];
        for (int32_t s = 0; s < lanes.first[k]; ++s)
            levels[s * kByteLanes + k] = first;
    }
}
#endif

} // namespace

ByteLanes readByteStrip(const uint8_t* const* rows, int32_t width, const ByteStrip& strip, uint8_t* levels,
                        const uint8_t** steps) {
    ByteLanes lanes;
    lanes.steps = steps;
    int32_t top = INT32_MAX;
    for (int32_t k = 0; k < kByteLanes; ++k)
        if (used(strip, k))
            top = std::min(top, strip.start[k].y);
    int32_t count = 0; // steps
    for (int32_t k = 0; k < kByteLanes; ++k) {
        if (!used(strip, k))
            continue;
        lanes.first[k] = strip.dy == 0 ? 0 : strip.start[k].y - top;
        lanes.length[k] = strip.length[k];
        count = std::max(count, lanes.first[k] + strip.length[k]);
    }
    if (count == 0)
        return lanes;
#ifdef __SSE2__
    if (strip.dy != 0) {
        readDownSteps(rows, width, strip, lanes, top, count, levels, steps);
        return lanes;
    }
    for (int32_t s = 0; s < count; ++s)
        steps[s] = levels + s * kByteLanes;
    for (int32_t s = readRows(rows, width, strip, count, levels); s < count; ++s)
        readStep(rows, strip, lanes, s, levels);
#else
    for (int32_t s = 0; s < count; ++s)
        steps[s] = levels + s * kByteLanes;
    (void)width;
    for (int32_t s = 0; s < count; ++s)
        readStep(rows, strip, lanes, s, levels);
#endif
    return lanes;
}

void interleaveLines(const uint8_t* const lines[kByteLanes], int32_t steps, uint8_t* levels) {
#ifdef __SSE2__
    for (int32_t s = 0; s < steps; s += kRowBlock)
        for (int32_t k = 0; k < kByteLanes; k += kRowBlock)
            readRowSteps(lines, k, s, levels);
#else
    for (int32_t s = 0; s < steps; ++s)
        for (int32_t k = 0; k < kByteLanes; ++k)
            levels[s * kByteLanes + k] = lines[k][s];
#endif
}

} // namespace Qr
