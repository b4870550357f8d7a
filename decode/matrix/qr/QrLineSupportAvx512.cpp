// Built for AVX-512 (see decode/matrix/CMakeLists.txt), without fused
// multiply-adds, so that every distance is rounded as in SSE2; called only
// where the processor has it.
#include "decode/matrix/qr/QrLineSupport.h"

#if defined(__AVX512F__)
#include <immintrin.h>

namespace Qr {

namespace {

// A line's terms and its tolerance either side, in every lane.
struct LaneLine {
    __m512 a;
    __m512 b;
    __m512 c;
    __m512 above;
    __m512 below;
};

LaneLine laneLine(const QrLine& line, float tolerance) {
    return {_mm512_set1_ps(line.a), _mm512_set1_ps(line.b), _mm512_set1_ps(line.c), _mm512_set1_ps(tolerance),
            _mm512_set1_ps(-tolerance)};
}

// Of sixteen points from first, those held that lie beyond the line and
// those not inside it, a bit each.
struct Sides {
    uint32_t beyond;
    uint32_t notInside;
};

[[gnu::always_inline]] inline Sides sidesOf(const LaneLine& line, const float* x, const float* y, int32_t first,
                                            __mmask16 held) {
    const __m512 d = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(line.a, _mm512_loadu_ps(x + first)),
                                                 _mm512_mul_ps(line.b, _mm512_loadu_ps(y + first))),
                                   line.c);
    return {_mm512_mask_cmp_ps_mask(held, d, line.above, _CMP_GT_OQ),
            _mm512_mask_cmp_ps_mask(held, d, line.below, _CMP_GE_OQ)};
}

// How far the points lower the score a line can reach: 0 on the line, 1
// inside, 2 beyond.
inline int32_t lowering(int32_t held, Sides sides) {
    return held - __builtin_popcount(sides.notInside) + 2 * __builtin_popcount(sides.beyond);
}

constexpr int32_t kBlock = 16;

// Whether the points, all counted, would lift the line's score above
// toBeat. The score only falls as points are counted, so whatever the
// blocks between the tests, the answer is that of the full count: the test
// comes after every four blocks, taken together.
bool reachesAbove(const float* x, const float* y, int32_t count, const LaneLine& line, int32_t toBeat) {
    constexpr int32_t kWide = 4 * kBlock;
    int32_t score = count;
    int32_t first = 0;
    for (; first + kWide <= count; first += kWide) {
        uint64_t beyond = 0;
        uint64_t notInside = 0;
        for (int32_t k = 0; k < 4; ++k) {
            const Sides sides = sidesOf(line, x, y, first + k * kBlock, 0xFFFF);
            beyond |= static_cast<uint64_t>(sides.beyond) << (k * kBlock);
            notInside |= static_cast<uint64_t>(sides.notInside) << (k * kBlock);
        }
        score -= kWide - __builtin_popcountll(notInside) + 2 * __builtin_popcountll(beyond);
        if (score <= toBeat)
            return false;
    }
    for (; first < count; first += kBlock) {
        const int32_t held = count - first < kBlock ? count - first : kBlock;
        score -= lowering(held, sidesOf(line, x, y, first, static_cast<__mmask16>((1u << held) - 1)));
    }
    return score > toBeat;
}

} // namespace

// A block of sixteen points a register; the blocks and the stop after each
// are those of the SSE2 form.
int32_t reachableScoreInAvx512(const float* x, const float* y, int32_t count, const QrLine& line, float tolerance,
                               int32_t toBeat) {
    const LaneLine lanes = laneLine(line, tolerance);
    int32_t reachable = count;
    int32_t first = 0;
    for (; first + kBlock <= count; first += kBlock) {
        reachable -= lowering(kBlock, sidesOf(lanes, x, y, first, 0xFFFF));
        if (reachable <= toBeat)
            return reachable;
    }
    if (first < count)
        reachable -=
            lowering(count - first, sidesOf(lanes, x, y, first, static_cast<__mmask16>((1u << (count - first)) - 1)));
    return reachable;
}

int32_t firstReachingInAvx512(const float* x, const float* y, int32_t count, const QrLine* lines, int32_t n,
                              float tolerance, int32_t toBeat) {
    int32_t k = 0;
    while (k < n && !reachesAbove(x, y, count, laneLine(lines[k], tolerance), toBeat))
        ++k;
    return k;
}

} // namespace Qr
#endif
