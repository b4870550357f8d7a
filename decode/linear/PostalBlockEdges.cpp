/*
 * Reduces one 32 x 32 block to a BlockEdges, through an SSE2 version or a plain loop, whichever
 * the build selects. In the SSE2 version, oddColumns and rowSteps turn rows into pairs of 16-bit
 * vectors, LaneSums gathers the differences lane by lane, and laneTotal folds each sum into one
 * integer once the last row is in. Both versions apply the same contrast test, tie rule and sign
 * rule, so a change to one has to be made in the other or results will differ between platforms.
 */
#include "decode/linear/PostalBlockEdges.h"

#include <cstdlib>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#ifdef __SSE2__
namespace {

// The fifteen samples of a sample row in 16-bit lanes, eight to a vector;
// the sixteenth lane, one column past the last sample, is masked off.
struct SampleLanes {
    __m128i low;
    __m128i high;
};

// The bytes at odd columns of the block's 32.
SampleLanes oddColumns(const uint8_t* row) {
    // Shifting a little-endian 16-bit lane right by 8 drops its even byte and leaves the odd one
    // zero-extended: lane 0 of low holds column 1, lane 7 of high column 31.
    return {_mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)), 8),
            _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 16)), 8)};
}

// Right less left of each sample: the even columns two apart.
SampleLanes rowSteps(const uint8_t* row) {
    const __m128i bytes = _mm_set1_epi16(0xFF);
    const __m128i left = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)), bytes);
    const __m128i leftHigh = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 16)), bytes);
    // Moves every even column down one lane, so lane 0 sets column 2 against column 0; column 16
    // comes over from the high half to meet column 14.
    const __m128i right = _mm_or_si128(_mm_srli_si128(left, 2), _mm_slli_si128(leftHigh, 14));
    // A zero enters the last lane here, so its difference means nothing and must be masked later.
    const __m128i rightHigh = _mm_srli_si128(leftHigh, 2);
    return {_mm_sub_epi16(right, left), _mm_sub_epi16(rightHigh, leftHigh)};
}

__m128i absolute(__m128i v) {
    return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

// One vector of samples added to the sums. Each lane's sums stay within
// 15 x 255, so 16 bits hold them.
struct LaneSums {
    __m128i edgePixels = _mm_setzero_si128();
    __m128i vertical = _mm_setzero_si128();
    __m128i verticalCross = _mm_setzero_si128();
    __m128i horizontal = _mm_setzero_si128();
    __m128i horizontalCross = _mm_setzero_si128();

    void add(__m128i t, __m128i v, __m128i used) {
        const __m128i at = absolute(t);
        const __m128i av = absolute(v);
        const __m128i edge =
            _mm_and_si128(used, _mm_cmpgt_epi16(_mm_add_epi16(at, av), _mm_set1_epi16(kEdgePixelContrast)));
        // t * v < 0 exactly where the high half of the product is negative.
        const __m128i disagree = _mm_srai_epi16(_mm_mulhi_epi16(t, v), 15);
        // XOR with an all-ones mask and then subtracting the mask negates a lane; a zero mask
        // leaves it as it is. With t = 30 and v = -10, horizontal gains 30 and horizontalCross
        // -10.
        const __m128i signedT = _mm_sub_epi16(_mm_xor_si128(at, disagree), disagree);
        const __m128i signedV = _mm_sub_epi16(_mm_xor_si128(av, disagree), disagree);
        // Only a strictly larger opposite difference rules a kind out, so equal magnitudes add to
        // both kinds.
        const __m128i verticalKind = _mm_andnot_si128(_mm_cmpgt_epi16(at, av), edge);
        const __m128i horizontalKind = _mm_andnot_si128(_mm_cmpgt_epi16(av, at), edge);
        // An edge lane is -1, so subtracting the mask counts one up.
        edgePixels = _mm_sub_epi16(edgePixels, edge);
        vertical = _mm_add_epi16(vertical, _mm_and_si128(verticalKind, av));
        verticalCross = _mm_add_epi16(verticalCross, _mm_and_si128(verticalKind, signedT));
        horizontal = _mm_add_epi16(horizontal, _mm_and_si128(horizontalKind, at));
        horizontalCross = _mm_add_epi16(horizontalCross, _mm_and_si128(horizontalKind, signedV));
    }
};

int32_t laneTotal(__m128i lanes) {
    // Multiplying by one and adding neighbours widens to signed 32-bit lanes, which keeps negative
    // cross sums intact.
    const __m128i pairs = _mm_madd_epi16(lanes, _mm_set1_epi16(1));
    const __m128i halves = _mm_add_epi32(pairs, _mm_srli_si128(pairs, 8));
    return _mm_cvtsi128_si32(_mm_add_epi32(halves, _mm_srli_si128(halves, 4)));
}

} // namespace

BlockEdges blockEdges(const uint8_t* const* rowPointers, int32_t top, int32_t left) {
    const __m128i all = _mm_set1_epi16(-1);
    const __m128i firstSeven = _mm_srli_si128(all, 2);
    LaneSums sums;
    // The row below one sample row is the row above the next.
    SampleLanes above = oddColumns(rowPointers[top] + left);
    for (int32_t i = 0; i < kPostalBlockSamples; ++i) {
        const int32_t r = top + 1 + 2 * i;
        // The last pass reads row top + 30, and each load takes all 32 bytes from left.
        const SampleLanes below = oddColumns(rowPointers[r + 1] + left);
        const SampleLanes along = rowSteps(rowPointers[r] + left);
        sums.add(_mm_sub_epi16(below.low, above.low), along.low, all);
        sums.add(_mm_sub_epi16(below.high, above.high), along.high, firstSeven);
        above = below;
    }
    BlockEdges e;
    e.edgePixels = laneTotal(sums.edgePixels);
    e.vertical = laneTotal(sums.vertical);
    e.verticalCross = laneTotal(sums.verticalCross);
    e.horizontal = laneTotal(sums.horizontal);
    e.horizontalCross = laneTotal(sums.horizontalCross);
    return e;
}

#else

BlockEdges blockEdges(const uint8_t* const* rowPointers, int32_t top, int32_t left) {
    BlockEdges e;
    for (int32_t i = 0; i < kPostalBlockSamples; ++i) {
        const int32_t r = top + 1 + 2 * i;
        const uint8_t* above = rowPointers[r - 1];
        const uint8_t* here = rowPointers[r];
        const uint8_t* below = rowPointers[r + 1];
        for (int32_t j = 0; j < kPostalBlockSamples; ++j) {
            const int32_t c = left + 1 + 2 * j;
            const int32_t t = below[c] - above[c];
            const int32_t v = here[c + 1] - here[c - 1];
            if (std::abs(t) + std::abs(v) <= kEdgePixelContrast)
                continue;
            ++e.edgePixels;
            // If either difference is zero the cross term is zero as well, so calling that
            // agreement has no effect.
            const int32_t s = t * v >= 0 ? 1 : -1;
            if (std::abs(v) >= std::abs(t)) {
                e.vertical += std::abs(v);
                e.verticalCross += s * std::abs(t);
            }
            if (std::abs(t) >= std::abs(v)) {
                e.horizontal += std::abs(t);
                e.horizontalCross += s * std::abs(v);
            }
        }
    }
    return e;
}

#endif
