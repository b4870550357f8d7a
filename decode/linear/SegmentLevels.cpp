#include "decode/linear/SegmentLevels.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

void finishSegmentLevels(SegmentLevels& levels, int32_t count) {
    levels.count = std::clamp(count, 1, kMaxSegmentLevels);
    std::fill_n(levels.values + levels.count, kLevelVector, levels.values[levels.count - 1]);
}

void readSegmentLevels(SegmentLevels& levels, const uint8_t* first, int32_t count) {
    std::copy_n(first, std::clamp(count, 1, kMaxSegmentLevels), levels.values);
    finishSegmentLevels(levels, count);
}

int32_t sumOfSteps(const SegmentLevels& levels) {
    const uint8_t* v = levels.values;
#ifdef __SSE2__
    // The copies after the last level step by nothing.
    __m128i total = _mm_setzero_si128();
    for (int32_t i = 0; i + 1 < levels.count; i += kLevelVector) {
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i + 1));
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
        total = _mm_add_epi64(total, _mm_sad_epu8(next, here));
    }
    return _mm_cvtsi128_si32(total) + _mm_cvtsi128_si32(_mm_srli_si128(total, 8));
#else
    int32_t total = 0;
    for (int32_t i = 1; i < levels.count; ++i)
        total += v[i] > v[i - 1] ? v[i] - v[i - 1] : v[i - 1] - v[i];
    return total;
#endif
}

int32_t monotoneRuns(const SegmentLevels& levels) {
    const uint8_t* v = levels.values;
    // Without a branch: on noise whether the profile turns cannot be foreseen.
    int32_t direction = 0;
    int32_t turns = 0;
    for (int32_t i = 1; i < levels.count; ++i) {
        const int32_t step = (v[i] > v[i - 1]) - (v[i] < v[i - 1]);
        turns += step * direction < 0 ? 1 : 0;
        direction = step != 0 ? step : direction;
    }
    return direction != 0 ? turns + 1 : 0;
}

namespace {

// How many levels are at most `level` (0 to 254).
int32_t countAtMost(const SegmentLevels& levels, int32_t level) {
    const uint8_t* v = levels.values;
#ifdef __SSE2__
    const __m128i limit = _mm_set1_epi8(static_cast<char>(level));
    __m128i lanes = _mm_setzero_si128();
    int32_t read = 0;
    for (; read < levels.count; read += kLevelVector) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + read));
        lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_min_epu8(here, limit), here));
    }
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    const int32_t counted = _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    // The copies of the last level read with the last vector.
    return counted - (v[levels.count - 1] <= level ? read - levels.count : 0);
#else
    int32_t counted = 0;
    for (int32_t i = 0; i < levels.count; ++i)
        counted += v[i] <= level ? 1 : 0;
    return counted;
#endif
}

} // namespace

Eighths eighthsOf(const SegmentLevels& levels) {
    const int32_t n = levels.count;
    // The lowest level with more than an eighth at or below it, found by halving.
    int32_t low = 0;
    int32_t top = kMaxGrey;
    while (low < top) {
        const int32_t middle = (low + top) / 2;
        if (8 * countAtMost(levels, middle) > n)
            top = middle;
        else
            low = middle + 1;
    }
    // The highest level with more than an eighth at or above it.
    int32_t bottom = 0;
    int32_t high = kMaxGrey;
    while (bottom < high) {
        const int32_t middle = (bottom + high + 1) / 2;
        if (8 * (n - countAtMost(levels, middle - 1)) > n)
            bottom = middle;
        else
            high = middle - 1;
    }
    return {low, bottom};
}
