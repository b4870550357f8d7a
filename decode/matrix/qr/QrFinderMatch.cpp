#include "decode/matrix/qr/QrFinderMatch.h"

#include <cstdlib>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Qr {
namespace {

constexpr int32_t kShortestPattern = 7;
constexpr int32_t kFinderRuns[5] = {1, 1, 3, 1, 1};
// Edges the four patterns from edge 0 read: 0 to 2 * 3 + 5.
constexpr int32_t kEdgesOfFour = 2 * (kFinderPatternsAtOnce - 1) + 6;

bool matchesFinder(const int16_t* e) {
    const int32_t total = e[5] - e[0];
    if (total < kShortestPattern)
        return false;
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t run = e[i + 1] - e[i];
        if (2 * std::abs(7 * run - total * kFinderRuns[i]) > total)
            return false;
    }
    return true;
}

#ifdef __SSE2__
// Edges j, j + 2, j + 4 and j + 6, one pattern a lane.
__m128i edgesOfLanes(const int16_t* e, int32_t j) {
    const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e + j));
    return _mm_srai_epi32(_mm_slli_epi32(eight, 16), 16);
}

int32_t matchFourPatterns(const int16_t* e) {
    __m128i at[6];
    for (int32_t j = 0; j < 6; ++j)
        at[j] = edgesOfLanes(e, j);
    const __m128i total = _mm_sub_epi32(at[5], at[0]);
    const __m128i negativeTotal = _mm_sub_epi32(_mm_setzero_si128(), total);
    __m128i fails = _mm_cmplt_epi32(total, _mm_set1_epi32(kShortestPattern));
    for (int32_t i = 0; i < 5; ++i) {
        const __m128i run = _mm_sub_epi32(at[i + 1], at[i]);
        const __m128i sevenRuns = _mm_sub_epi32(_mm_slli_epi32(run, 3), run);
        const __m128i share = kFinderRuns[i] == 3 ? _mm_add_epi32(_mm_slli_epi32(total, 1), total) : total;
        const __m128i twice = _mm_slli_epi32(_mm_sub_epi32(sevenRuns, share), 1);
        fails = _mm_or_si128(fails, _mm_or_si128(_mm_cmpgt_epi32(twice, total), _mm_cmplt_epi32(twice, negativeTotal)));
    }
    return ~_mm_movemask_ps(_mm_castsi128_ps(fails)) & 0xF;
}
#endif

} // namespace

int32_t matchFinderPatterns(const int16_t* e, int32_t count) {
#ifdef __SSE2__
    // Eight edges are loaded from each of edges 0 to 5, the last load
    // reaching one edge past those the patterns use: all must be edges.
    if (count >= kEdgesOfFour + 1)
        return matchFourPatterns(e);
#endif
    int32_t bits = 0;
    for (int32_t i = 0; i < kFinderPatternsAtOnce && 2 * i + 5 < count; ++i)
        bits |= matchesFinder(e + 2 * i) ? 1 << i : 0;
    return bits;
}

} // namespace Qr
