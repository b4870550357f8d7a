/*
 * Compares each sample with its two neighbours and gathers the answers as bits of two masks. With
 * SSE2 whole groups of four go first and the single-sample loop takes what is left; without it
 * that loop does them all, by the same test.
 */
#include "decode/linear/ProfileTurns.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr int32_t kLanes = 4;

} // namespace

ProfileTurns flagTurns(const int32_t* samples, int32_t first, int32_t count) {
    ProfileTurns turns = {0, 0};
    int32_t k = 0;
#ifdef __SSE2__
    // Four samples a step: the walk looks at every sample of the line.
    for (; k + kLanes <= count; k += kLanes) {
        const int32_t* at = samples + first + k;
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 1));
        const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
        // SSE2 has no at-least compare for integers, so "at least the one before" is had by
        // negating "the one before is greater".
        const __m128i maximum = _mm_andnot_si128(_mm_cmpgt_epi32(before, value), _mm_cmpgt_epi32(value, after));
        const __m128i minimum = _mm_andnot_si128(_mm_cmpgt_epi32(value, before), _mm_cmpgt_epi32(after, value));
        turns.maxima |= static_cast<uint64_t>(_mm_movemask_ps(_mm_castsi128_ps(maximum))) << k;
        turns.minima |= static_cast<uint64_t>(_mm_movemask_ps(_mm_castsi128_ps(minimum))) << k;
    }
#endif
    for (; k < count; ++k) {
        const int32_t before = samples[first + k - 1];
        const int32_t value = samples[first + k];
        const int32_t after = samples[first + k + 1];
        // A level top is marked at its last sample: of 3, 5, 5, 2 the second 5 is.
        turns.maxima |= static_cast<uint64_t>((value >= before) & (value > after)) << k;
        turns.minima |= static_cast<uint64_t>((value <= before) & (value < after)) << k;
    }
    return turns;
}
