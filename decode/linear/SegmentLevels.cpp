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

#ifdef __SSE2__
namespace {

// Each level's step from the one before: 1 up, -1 down, 0 flat.
__m128i stepSigns(__m128i next, __m128i here) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i notUp = _mm_cmpeq_epi8(_mm_subs_epu8(next, here), zero);
    const __m128i notDown = _mm_cmpeq_epi8(_mm_subs_epu8(here, next), zero);
    return _mm_or_si128(_mm_andnot_si128(notUp, _mm_set1_epi8(1)), _mm_andnot_si128(notDown, _mm_cmpeq_epi8(zero, zero)));
}

// The last step that was not flat, at each lane or before it within the
// vector: flat lanes take the lane k before them.
template <int k>
__m128i fillFlatSteps(__m128i signs) {
    return _mm_or_si128(signs, _mm_and_si128(_mm_cmpeq_epi8(signs, _mm_setzero_si128()), _mm_slli_si128(signs, k)));
}

// Lanes still flat take the last step of the vectors before.
__m128i fillFromBefore(__m128i filled, __m128i before) {
    const __m128i last = _mm_set1_epi8(static_cast<char>(_mm_extract_epi16(before, 7) >> 8));
    return _mm_or_si128(filled, _mm_and_si128(_mm_cmpeq_epi8(filled, _mm_setzero_si128()), last));
}

} // namespace
#endif

int32_t monotoneRuns(const SegmentLevels& levels) {
    const uint8_t* v = levels.values;
#ifdef __SSE2__
    // A turn is a step against the last step that was not flat. The copies
    // after the last level are flat.
    __m128i lastSteps = _mm_setzero_si128();
    __m128i turns = _mm_setzero_si128();
    const __m128i opposite = _mm_set1_epi8(static_cast<char>(0xFE)); // 1 ^ -1
    for (int32_t i = 0; i + 1 < levels.count; i += kLevelVector) {
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i + 1));
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
        const __m128i signs = stepSigns(next, here);
        const __m128i filled = fillFromBefore(
            fillFlatSteps<8>(fillFlatSteps<4>(fillFlatSteps<2>(fillFlatSteps<1>(signs)))), lastSteps);
        const __m128i before = _mm_or_si128(_mm_slli_si128(filled, 1), _mm_srli_si128(lastSteps, 15));
        turns = _mm_sub_epi8(turns, _mm_cmpeq_epi8(_mm_xor_si128(signs, before), opposite));
        lastSteps = filled;
    }
    const __m128i sums = _mm_sad_epu8(turns, _mm_setzero_si128());
    const int32_t counted = _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    const bool moved = (_mm_extract_epi16(lastSteps, 7) >> 8) != 0;
    return moved ? counted + 1 : 0;
#else
    int32_t direction = 0;
    int32_t turns = 0;
    for (int32_t i = 1; i < levels.count; ++i) {
        const int32_t step = (v[i] > v[i - 1]) - (v[i] < v[i - 1]);
        turns += step * direction < 0 ? 1 : 0;
        direction = step != 0 ? step : direction;
    }
    return direction != 0 ? turns + 1 : 0;
#endif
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
