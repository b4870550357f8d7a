/*
 * Finds the lowest and highest samples in two ways: over one stretch of any length, with flagged
 * samples left out, or for every fixed-length window of a line at once. The stretch is taken four
 * lanes at a time with SSE2 and one by one otherwise or when it is too short. The windows are put
 * together from running extremes within blocks, so the work per sample does not grow with the
 * window length.
 */
#include "decode/linear/SampleExtremes.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr int32_t kLanes = 4;

SampleExtremes widenOneByOne(SampleExtremes extremes, const int32_t* samples, const uint8_t* passed,
                             int32_t first, int32_t last) {
    for (int32_t i = first; i <= last; ++i) {
        if (passed != nullptr && passed[i] != 0)
            continue;
        extremes.lowest = std::min(extremes.lowest, samples[i]);
        extremes.highest = std::max(extremes.highest, samples[i]);
    }
    return extremes;
}

#ifdef __SSE2__
// Takes a's bits where the mask is set and b's elsewhere; lesser and greater build on it because
// SSE2 has no minimum or maximum for signed 32-bit lanes.
__m128i select(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

__m128i lesser(__m128i a, __m128i b) {
    return select(_mm_cmpgt_epi32(a, b), b, a);
}

__m128i greater(__m128i a, __m128i b) {
    return select(_mm_cmpgt_epi32(a, b), a, b);
}

// All ones in the lanes of the four samples from `at` that are not passed over.
__m128i takenLanes(const uint8_t* passed, int32_t at) {
    if (passed == nullptr)
        return _mm_set1_epi32(-1);
    int32_t flags = 0;
    std::memcpy(&flags, passed + at, sizeof flags);
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(flags);
    // Each flag byte is widened with zeros to a lane of its own, so flags 0, 1, 0, 0 leave the
    // second lane clear and the others all ones.
    const __m128i lanes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero);
    return _mm_cmpeq_epi32(lanes, zero);
}
#endif

} // namespace

SampleExtremes widenToSamples(SampleExtremes extremes, const int32_t* samples, const uint8_t* passed,
                              int32_t first, int32_t last) {
#ifdef __SSE2__
    // With fewer than four samples the overlapping load at the end would begin before first.
    if (last - first + 1 < kLanes)
        return widenOneByOne(extremes, samples, passed, first, last);
    // Every lane starts from the extremes handed in, so they come back unchanged when all samples
    // are passed over.
    __m128i low = _mm_set1_epi32(extremes.lowest);
    __m128i high = _mm_set1_epi32(extremes.highest);
    auto widen = [&](int32_t at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + at));
        const __m128i taken = takenLanes(passed, at);
        // A lane passed over offers the extreme it already holds.
        low = lesser(low, select(taken, v, low));
        high = greater(high, select(taken, v, high));
    };
    int32_t i = first;
    for (; i + kLanes - 1 <= last; i += kLanes)
        widen(i);
    // The last four again, overlapping those already taken: extremes do not
    // mind a sample counted twice.
    if (i <= last)
        widen(last - (kLanes - 1));
    // Swapping halves, then neighbours, brings the extreme into every lane: 4, 1, 3, 2 becomes 3,
    // 1, 3, 1 and then all 1.
    low = lesser(low, _mm_shuffle_epi32(low, _MM_SHUFFLE(1, 0, 3, 2)));
    low = lesser(low, _mm_shuffle_epi32(low, _MM_SHUFFLE(2, 3, 0, 1)));
    high = greater(high, _mm_shuffle_epi32(high, _MM_SHUFFLE(1, 0, 3, 2)));
    high = greater(high, _mm_shuffle_epi32(high, _MM_SHUFFLE(2, 3, 0, 1)));
    return {_mm_cvtsi128_si32(low), _mm_cvtsi128_si32(high)};
#else
    return widenOneByOne(extremes, samples, passed, first, last);
#endif
}

void findWindowExtremes(const int32_t* samples, int32_t count, WindowExtremes& windows) {
    windows.count = 0;
    if (count < kWindowSamples || count > kMaxWindowedSamples)
        return;
    // In blocks of kWindowSamples: a window joins the rest of the block it
    // starts in, from its start, with the next block up to its end.
    for (int32_t block = 0; block < count; block += kWindowSamples) {
        int32_t i = std::min(block + kWindowSamples, count) - 1;
        int32_t low = samples[i];
        int32_t high = samples[i];
        // Walking backwards leaves at i the extremes from i to the end of its block.
        for (; i >= block; --i) {
            low = std::min(low, samples[i]);
            high = std::max(high, samples[i]);
            windows.lowest[i] = low;
            windows.highest[i] = high;
        }
    }
    for (int32_t block = 0; block < count; block += kWindowSamples) {
        const int32_t blockEnd = std::min(block + kWindowSamples, count);
        int32_t low = samples[block];
        int32_t high = samples[block];
        for (int32_t end = block; end < blockEnd; ++end) {
            low = std::min(low, samples[end]);
            high = std::max(high, samples[end]);
            // The window ending here starts 12 samples earlier: the one from 5 to 17 joins 5 to
            // 12, stored by the first pass, with 13 to 17, gathered here.
            const int32_t start = end - (kWindowSamples - 1);
            if (start < 0)
                continue;
            windows.lowest[start] = std::min(windows.lowest[start], low);
            windows.highest[start] = std::max(windows.highest[start], high);
        }
    }
    // Entries from here on cover less than a full window and are not counted: 20 samples give 8
    // windows.
    windows.count = count - kWindowSamples + 1;
}
