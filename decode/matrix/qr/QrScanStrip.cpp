#include "decode/matrix/qr/QrScanStrip.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Qr {
namespace {

// Step s of each lane, its first pixel before its line and its last after.
void readStep(const uint8_t* const* rows, const ScanStrip& strip, const EdgeLanes& lanes, int32_t s,
              int16_t* levels) {
    for (int32_t k = 0; k < kEdgeLanes; ++k) {
        int16_t level = 0;
        if (k < strip.lines) {
            const int32_t t = std::clamp(s - lanes.first[k], 0, strip.length[k] - 1);
            level = rows[strip.start[k].y + t * strip.dy][strip.start[k].x + t * strip.dx];
        }
        levels[s * kEdgeLanes + k] = level;
    }
}

#ifdef __SSE2__
// Eight steps of eight rows: an 8 x 8 transpose of their bytes.
void readRowSteps(const uint8_t* const* rows, const ScanStrip& strip, int32_t s, int16_t* levels) {
    __m128i r[kEdgeLanes];
    for (int32_t k = 0; k < kEdgeLanes; ++k)
        r[k] = _mm_loadl_epi64(
            reinterpret_cast<const __m128i*>(rows[strip.start[k].y] + strip.start[k].x + s));
    const __m128i a01 = _mm_unpacklo_epi8(r[0], r[1]);
    const __m128i a23 = _mm_unpacklo_epi8(r[2], r[3]);
    const __m128i a45 = _mm_unpacklo_epi8(r[4], r[5]);
    const __m128i a67 = _mm_unpacklo_epi8(r[6], r[7]);
    const __m128i b0 = _mm_unpacklo_epi16(a01, a23);
    const __m128i b1 = _mm_unpackhi_epi16(a01, a23);
    const __m128i b2 = _mm_unpacklo_epi16(a45, a67);
    const __m128i b3 = _mm_unpackhi_epi16(a45, a67);
    const __m128i pairs[4] = {_mm_unpacklo_epi32(b0, b2), _mm_unpackhi_epi32(b0, b2), _mm_unpacklo_epi32(b1, b3),
                              _mm_unpackhi_epi32(b1, b3)};
    const __m128i zero = _mm_setzero_si128();
    __m128i* out = reinterpret_cast<__m128i*>(levels + s * kEdgeLanes);
    for (int32_t p = 0; p < 4; ++p) {
        _mm_storeu_si128(out + 2 * p, _mm_unpacklo_epi8(pairs[p], zero));
        _mm_storeu_si128(out + 2 * p + 1, _mm_unpackhi_epi8(pairs[p], zero));
    }
}

// Lines down the image whose pixels in each row lie two apart, in lane
// order or against it: one load of the row gives the step.
struct EvenSpacing {
    bool holds = false;
    int32_t lowest = 0; // column of the leftmost lane's pixel at step 0
    bool reversed = false;
};

EvenSpacing evenSpacingOf(const ScanStrip& strip, const EdgeLanes& lanes) {
    if (!strip.full())
        return {};
    // Column of lane k's pixel at step s: base(k) + dx * s.
    auto base = [&](int32_t k) { return strip.start[k].x - strip.dx * lanes.first[k]; };
    const int32_t spacing = base(1) - base(0);
    if (spacing != 2 && spacing != -2)
        return {};
    for (int32_t k = 2; k < kEdgeLanes; ++k)
        if (base(k) - base(k - 1) != spacing)
            return {};
    return {true, spacing > 0 ? base(0) : base(kEdgeLanes - 1), spacing < 0};
}

void readDownSteps(const uint8_t* const* rows, int32_t width, const ScanStrip& strip, const EdgeLanes& lanes,
                   int32_t top, int32_t steps, int16_t* levels) {
    const EvenSpacing even = evenSpacingOf(strip, lanes);
    int32_t within = 0;     // first step where every lane is on its line
    int32_t withinEnd = steps;
    for (int32_t k = 0; k < strip.lines; ++k) {
        within = std::max(within, lanes.first[k]);
        withinEnd = std::min(withinEnd, lanes.first[k] + strip.length[k]);
    }
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    for (int32_t s = 0; s < steps; ++s) {
        const int32_t x = even.lowest + strip.dx * s;
        if (!even.holds || s < within || s >= withinEnd || x < 0 || x + 16 > width) {
            readStep(rows, strip, lanes, s, levels);
            continue;
        }
        __m128i step = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[top + s] + x)), lowBytes);
        if (even.reversed) {
            step = _mm_shufflehi_epi16(_mm_shufflelo_epi16(step, _MM_SHUFFLE(0, 1, 2, 3)), _MM_SHUFFLE(0, 1, 2, 3));
            step = _mm_shuffle_epi32(step, _MM_SHUFFLE(1, 0, 3, 2));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(levels + s * kEdgeLanes), step);
    }
}
#endif

} // namespace

EdgeLanes readStrip(const uint8_t* const* rows, int32_t width, const ScanStrip& strip, int16_t* levels) {
    EdgeLanes lanes;
    lanes.levels = levels;
    int32_t top = strip.start[0].y;
    for (int32_t k = 0; k < strip.lines; ++k)
        top = std::min(top, strip.start[k].y);
    int32_t steps = 0;
    for (int32_t k = 0; k < strip.lines; ++k) {
        lanes.first[k] = strip.dy == 0 ? 0 : strip.start[k].y - top;
        lanes.length[k] = strip.length[k];
        steps = std::max(steps, lanes.first[k] + strip.length[k]);
    }
#ifdef __SSE2__
    if (strip.dy != 0) {
        readDownSteps(rows, width, strip, lanes, top, steps, levels);
        return lanes;
    }
    int32_t s = 0;
    if (strip.full()) {
        const int32_t shortest = *std::min_element(strip.length, strip.length + kEdgeLanes);
        for (; s + 8 <= shortest; s += 8)
            readRowSteps(rows, strip, s, levels);
    }
    for (; s < steps; ++s)
        readStep(rows, strip, lanes, s, levels);
#else
    (void)width;
    for (int32_t s = 0; s < steps; ++s)
        readStep(rows, strip, lanes, s, levels);
#endif
    return lanes;
}

} // namespace Qr
