// Built for AVX-512 (see decode/matrix/CMakeLists.txt), without fused
// multiply-adds, so that every distance is rounded as in SSE2; called only
// where the processor has it.
#include "decode/matrix/qr/QrLineSupport.h"

#if defined(__AVX512F__)
#include <immintrin.h>

namespace Qr {

// A block of sixteen points a register; the blocks and the stop after each
// are those of the SSE2 form.
int32_t reachableScoreInAvx512(const float* x, const float* y, int32_t count, const QrLine& line, float tolerance,
                               int32_t toBeat) {
    const __m512 a = _mm512_set1_ps(line.a);
    const __m512 b = _mm512_set1_ps(line.b);
    const __m512 c = _mm512_set1_ps(line.c);
    const __m512 above = _mm512_set1_ps(tolerance);
    const __m512 below = _mm512_set1_ps(-tolerance);
    // How far the points held lower the score a line can reach: 0 on the
    // line, 1 inside, 2 beyond.
    auto lowering = [&](int32_t first, __mmask16 held) {
        const __m512 d = _mm512_add_ps(
            _mm512_add_ps(_mm512_mul_ps(a, _mm512_loadu_ps(x + first)), _mm512_mul_ps(b, _mm512_loadu_ps(y + first))),
            c);
        const uint32_t beyond = _mm512_mask_cmp_ps_mask(held, d, above, _CMP_GT_OQ);
        const uint32_t notInside = _mm512_mask_cmp_ps_mask(held, d, below, _CMP_GE_OQ);
        return __builtin_popcount(held) - __builtin_popcount(notInside) + 2 * __builtin_popcount(beyond);
    };
    constexpr int32_t kBlock = 16;
    int32_t reachable = count;
    int32_t first = 0;
    for (; first + kBlock <= count; first += kBlock) {
        reachable -= lowering(first, 0xFFFF);
        if (reachable <= toBeat)
            return reachable;
    }
    if (first < count)
        reachable -= lowering(first, static_cast<__mmask16>((1u << (count - first)) - 1));
    return reachable;
}

} // namespace Qr
#endif
