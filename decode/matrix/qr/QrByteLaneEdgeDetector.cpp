#include "decode/matrix/qr/QrByteLaneEdgeDetector.h"

#include "decode/matrix/qr/QrByteLaneKernel.h"

namespace Qr {
namespace {

// A lane found by the plain detector, its levels read across the lanes.
LineEdges detectLaneAlone(const ByteLanes& lanes, int32_t k, int32_t threshold, int16_t* edges) {
    const uint8_t* const* steps = lanes.steps + lanes.first[k];
    EdgeTracker tracker(steps[0][k], threshold, edges, lanes.length[k]);
    for (int32_t t = 1; t < lanes.length[k]; ++t)
        tracker.step(t, steps[t - 1][k], steps[t][k]);
    return tracker.finish();
}

#ifdef __SSE2__
// The thirty-two lanes in two SSE2 registers.
struct Sse2Ops {
    struct V {
        __m128i lo;
        __m128i hi;
    };
    static V load(const uint8_t* p) {
        return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16))};
    }
    static void store(uint8_t* p, V x) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x.lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16), x.hi);
    }
    static V splat(uint8_t b) {
        const __m128i x = _mm_set1_epi8(static_cast<char>(b));
        return {x, x};
    }
    static V andOf(V a, V b) { return {_mm_and_si128(a.lo, b.lo), _mm_and_si128(a.hi, b.hi)}; }
    static V orOf(V a, V b) { return {_mm_or_si128(a.lo, b.lo), _mm_or_si128(a.hi, b.hi)}; }
    static V xorOf(V a, V b) { return {_mm_xor_si128(a.lo, b.lo), _mm_xor_si128(a.hi, b.hi)}; }
    static V andNot(V a, V b) { return {_mm_andnot_si128(a.lo, b.lo), _mm_andnot_si128(a.hi, b.hi)}; }
    static V add(V a, V b) { return {_mm_add_epi8(a.lo, b.lo), _mm_add_epi8(a.hi, b.hi)}; }
    static V sub(V a, V b) { return {_mm_sub_epi8(a.lo, b.lo), _mm_sub_epi8(a.hi, b.hi)}; }
    static V subsU(V a, V b) { return {_mm_subs_epu8(a.lo, b.lo), _mm_subs_epu8(a.hi, b.hi)}; }
    static V minU(V a, V b) { return {_mm_min_epu8(a.lo, b.lo), _mm_min_epu8(a.hi, b.hi)}; }
    static V maxU(V a, V b) { return {_mm_max_epu8(a.lo, b.lo), _mm_max_epu8(a.hi, b.hi)}; }
    static V equal(V a, V b) { return {_mm_cmpeq_epi8(a.lo, b.lo), _mm_cmpeq_epi8(a.hi, b.hi)}; }
    static V quarter(V x) {
        const __m128i low6 = _mm_set1_epi8(0x3F);
        return {_mm_and_si128(_mm_srli_epi16(x.lo, 2), low6), _mm_and_si128(_mm_srli_epi16(x.hi, 2), low6)};
    }
    static uint32_t signs(V x) {
        return static_cast<uint32_t>(_mm_movemask_epi8(x.lo)) | static_cast<uint32_t>(_mm_movemask_epi8(x.hi)) << 16;
    }
};

bool processorHasAvx2() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}
#endif

// Lanes the byte lanes can find, a bit each; the others found alone.
uint32_t detectLanesAlone(const ByteLanes& lanes, const int32_t* thresholds, int16_t* const* edges,
                          LineEdges* found) {
    uint32_t live = 0;
    for (int32_t k = 0; k < kByteLanes; ++k) {
        found[k] = {};
        if (lanes.length[k] == 0)
            continue;
#ifdef __SSE2__
        // A threshold below 0 arms every range, which a byte cannot say.
        if (thresholds[k] >= 0) {
            live |= 1u << k;
            continue;
        }
#endif
        found[k] = detectLaneAlone(lanes, k, thresholds[k], edges[k]);
    }
    return live;
}

} // namespace

void detectByteLaneEdges(const ByteLanes& lanes, const int32_t thresholds[kByteLanes], int16_t* const edges[kByteLanes],
                         LineEdges found[kByteLanes]) {
    const uint32_t live = detectLanesAlone(lanes, thresholds, edges, found);
#ifdef __SSE2__
    if (processorHasAvx2())
        detectLivesInAvx2(lanes, thresholds, edges, live, found);
    else
        detectLives<Sse2Ops>(lanes, thresholds, edges, live, found);
#endif
}

void detectByteLaneEdgesInSse2(const ByteLanes& lanes, const int32_t thresholds[kByteLanes],
                               int16_t* const edges[kByteLanes], LineEdges found[kByteLanes]) {
    const uint32_t live = detectLanesAlone(lanes, thresholds, edges, found);
#ifdef __SSE2__
    detectLives<Sse2Ops>(lanes, thresholds, edges, live, found);
#endif
}

} // namespace Qr
