// Built for AVX2 (see decode/matrix/CMakeLists.txt), without fused
// multiply-adds, so that every distance is rounded as in SSE2; called only
// where the processor has it.
#include "decode/matrix/qr/QrLineSupport.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace Qr {
namespace {

constexpr int32_t kBlock = 16;

// A line's terms and its tolerance either side, in every lane.
struct LaneLine {
    __m256 a;
    __m256 b;
    __m256 c;
    __m256 above;
    __m256 below;
};

// How far eight points lower the score a line can reach, of the points
// held (a bit each): 0 on the line, 1 inside, 2 beyond.
inline int32_t lowering(const LaneLine& line, const float* x, const float* y, uint32_t held) {
    const __m256 d = _mm256_add_ps(
        _mm256_add_ps(_mm256_mul_ps(line.a, _mm256_loadu_ps(x)), _mm256_mul_ps(line.b, _mm256_loadu_ps(y))), line.c);
    const uint32_t beyond = static_cast<uint32_t>(_mm256_movemask_ps(_mm256_cmp_ps(d, line.above, _CMP_GT_OQ)));
    const uint32_t notInside = static_cast<uint32_t>(_mm256_movemask_ps(_mm256_cmp_ps(d, line.below, _CMP_GE_OQ)));
    return __builtin_popcount(held) - __builtin_popcount(notInside & held) + 2 * __builtin_popcount(beyond & held);
}

} // namespace

// The blocks and the stop after each are those of the SSE2 form.
int32_t reachableScoreInAvx2(const float* x, const float* y, int32_t count, const QrLine& line, float tolerance,
                             int32_t toBeat) {
    const LaneLine lanes{_mm256_set1_ps(line.a), _mm256_set1_ps(line.b), _mm256_set1_ps(line.c),
                         _mm256_set1_ps(tolerance), _mm256_set1_ps(-tolerance)};
    constexpr uint32_t kAll = 0xFF;
    int32_t reachable = count;
    int32_t first = 0;
    for (; first + kBlock <= count; first += kBlock) {
        reachable -= lowering(lanes, x + first, y + first, kAll) + lowering(lanes, x + first + 8, y + first + 8, kAll);
        if (reachable <= toBeat)
            return reachable;
    }
    for (; first < count; first += 8)
        reachable -= lowering(lanes, x + first, y + first, count - first >= 8 ? kAll : (1u << (count - first)) - 1);
    return reachable;
}

} // namespace Qr
#endif
