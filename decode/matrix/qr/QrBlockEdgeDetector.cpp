#include "decode/matrix/qr/QrBlockEdgeDetector.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Qr {
namespace {

constexpr int32_t kBlock = 16;
// Where one block could not be passed over, the next seldom can: the
// pixels stepped through before trying again.
constexpr int32_t kStepThrough = 8 * kBlock;

// Over the pixels a block of steps t .. t + 15 reads: the levels it takes
// into the range (t - 1 .. t + 14) and its steepest steps up and down.
struct BlockSummary {
    uint8_t low;
    uint8_t high;
    uint8_t rise;
    uint8_t fall;
};

#ifdef __SSE2__
bool blockAtLevel(const uint8_t* p, uint8_t level) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(static_cast<char>(level)))) == 0xFFFF;
}

// The four are the largest byte of a, of 255 - a, of b - a and of a - b
// (saturated at 0): each pair of reductions shares its shifts.
BlockSummary summarise(const uint8_t* p) {
    if (blockAtLevel(p + 1, p[0]))
        return {p[0], p[0], 0, 0};
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    auto halves = [](__m128i x) { return _mm_max_epu8(x, _mm_srli_si128(x, 8)); };
    const __m128i levels = _mm_unpacklo_epi64(halves(a), halves(_mm_xor_si128(a, _mm_set1_epi8(-1))));
    const __m128i steps = _mm_unpacklo_epi64(halves(_mm_subs_epu8(b, a)), halves(_mm_subs_epu8(a, b)));
    auto quarters = [](__m128i x) {
        return _mm_shuffle_epi32(_mm_max_epu8(x, _mm_srli_epi64(x, 32)), _MM_SHUFFLE(3, 1, 2, 0));
    };
    __m128i all = _mm_unpacklo_epi64(quarters(levels), quarters(steps));
    all = _mm_max_epu8(all, _mm_srli_epi32(all, 16));
    all = _mm_max_epu8(all, _mm_srli_epi32(all, 8));
    uint8_t lanes[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), all);
    return {static_cast<uint8_t>(255 - lanes[4]), lanes[0], lanes[8], lanes[12]};
}
#else
bool blockAtLevel(const uint8_t* p, uint8_t level) {
    return std::all_of(p, p + kBlock, [level](uint8_t v) { return v == level; });
}

BlockSummary summarise(const uint8_t* p) {
    uint8_t low = p[0], high = p[0], rise = 0, fall = 0;
    for (int32_t k = 0; k < kBlock; ++k) {
        const uint8_t a = p[k];
        const uint8_t b = p[k + 1];
        low = std::min(low, a);
        high = std::max(high, a);
        rise = std::max<uint8_t>(rise, b > a ? b - a : 0);
        fall = std::max<uint8_t>(fall, a > b ? a - b : 0);
    }
    return {low, high, rise, fall};
}
#endif

// Steps t .. t + 15 passed over when they can make neither an edge nor a
// steeper step, and after a block of one level every following block at
// that level too (paper and quiet zones); returns the step to go on from,
// t itself when the block must be stepped through.
int32_t passOverBlocks(EdgeTracker& tracker, const uint8_t* pixels, int32_t t, int32_t n) {
    // Within a symbol or in noise, where edges come every block, these two
    // spare the summary of a block that cannot be passed over.
    if (tracker.armed())
        return t;
    if (tracker.levelSinceEdge() && !blockAtLevel(pixels + t, pixels[t - 1]))
        return t;
    const BlockSummary s = summarise(pixels + t - 1);
    if (!tracker.canPassOver(s.low, s.high, s.rise, s.fall))
        return t;
    tracker.passOver(s.low, s.high);
    t += kBlock;
    if (s.low != s.high)
        return t;
    while (t + kBlock <= n && blockAtLevel(pixels + t, s.low))
        t += kBlock;
    return t;
}

} // namespace

LineEdges detectEdgesByBlocks(const uint8_t* pixels, int32_t n, int32_t threshold, int16_t* edges,
                              int32_t capacity) {
    if (n < 2)
        return {};
    EdgeTracker tracker(pixels[0], threshold, edges, capacity);
    int32_t t = 1;
    while (t + kBlock <= n) {
        const int32_t next = passOverBlocks(tracker, pixels, t, n);
        if (next != t) {
            t = next;
            continue;
        }
        for (const int32_t end = std::min(n, t + kStepThrough); t < end; ++t)
            tracker.step(t, pixels[t - 1], pixels[t]);
    }
    for (; t < n; ++t)
        tracker.step(t, pixels[t - 1], pixels[t]);
    return tracker.finish();
}

} // namespace Qr
