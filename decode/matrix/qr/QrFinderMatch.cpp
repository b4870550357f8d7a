/*
 * Marks where five consecutive runs between edges have a finder's 1:1:3:1:1 proportions, as a mask
 * with one bit for every second starting edge. matchFinderPatterns settles on an instruction form
 * at its first call and passes it to matchFinderPatternsIn, which either hands the whole job to
 * the AVX-512 routine or joins up to four groups of eight bits from matchEight. A group is tested
 * in SSE2 lanes where those are compiled in, otherwise pattern by pattern.
 */
#include "decode/matrix/qr/QrFinderMatch.h"

#include <cstdlib>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Qr {
namespace {

constexpr int32_t kShortestPattern = 7;
constexpr int32_t kFinderRuns[5] = {1, 1, 3, 1, 1};
constexpr int32_t kEightPatterns = 8;
// Edges the eight patterns from edge 0 read: 0 to 2 * 7 + 5.
constexpr int32_t kEdgesOfEight = 2 * (kEightPatterns - 1) + 6;

// Scaling by seven avoids division: at a total of 14, a run of 3 against a share of 1 gives |21 -
// 14| = 7 and passes, while a run of 4 gives 14 and fails.
[[maybe_unused]] bool matchesFinder(const int16_t* e) {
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
// Edges j, j + 2, ... j + 14, one pattern a lane, from edges j to j + 15.
__m128i evenEdges(const int16_t* e, int32_t j) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e + j));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e + j + 8));
    // The shift pair sign-extends each even word to 32 bits, so the saturating pack returns it
    // unchanged.
    return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(low, 16), 16),
                           _mm_srai_epi32(_mm_slli_epi32(high, 16), 16));
}

// Edges j + 1, j + 3, ... j + 15, from the same edges.
__m128i oddEdges(const int16_t* e, int32_t j) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e + j));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e + j + 8));
    return _mm_packs_epi32(_mm_srai_epi32(low, 16), _mm_srai_epi32(high, 16));
}

// Reads edges 0 to 19. In 16 bits, 2 |d| > total where |d| > total / 2,
// rounded down.
int32_t matchEightPatterns(const int16_t* e) {
    __m128i at[6];
    for (int32_t j = 0; j < 6; j += 2) {
        at[j] = evenEdges(e, j);
        at[j + 1] = oddEdges(e, j);
    }
    const __m128i total = _mm_sub_epi16(at[5], at[0]);
    // Rounding down loses nothing: for a total of 15, half is 7, and |d| = 8 is the first to fail
    // either way.
    const __m128i half = _mm_srli_epi16(total, 1);
    const __m128i negativeHalf = _mm_sub_epi16(_mm_setzero_si128(), half);
    __m128i fails = _mm_cmplt_epi16(total, _mm_set1_epi16(kShortestPattern));
    for (int32_t i = 0; i < 5; ++i) {
        const __m128i run = _mm_sub_epi16(at[i + 1], at[i]);
        // Eight runs may wrap in 16 bits, but the subtraction wraps back, as seven runs fit.
        const __m128i sevenRuns = _mm_sub_epi16(_mm_slli_epi16(run, 3), run);
        const __m128i share = kFinderRuns[i] == 3 ? _mm_add_epi16(_mm_slli_epi16(total, 1), total) : total;
        const __m128i d = _mm_sub_epi16(sevenRuns, share);
        fails = _mm_or_si128(fails, _mm_or_si128(_mm_cmpgt_epi16(d, half), _mm_cmplt_epi16(d, negativeHalf)));
    }
    return ~_mm_movemask_epi8(_mm_packs_epi16(fails, fails)) & 0xFF;
}
#endif

// Eight patterns from edge 0, of count edges.
int32_t matchEight(const int16_t* e, int32_t count) {
#ifdef __SSE2__
    if (count >= kEdgesOfEight)
        return matchEightPatterns(e);
    // Fewer edges are copied out, and the patterns past them dropped.
    if (count < 6)
        return 0;
    int16_t copy[kEdgesOfEight] = {};
    for (int32_t k = 0; k < count; ++k)
        copy[k] = e[k];
    // Pattern i needs edge 2 i + 5, so 19 edges leave (19 - 4) / 2 = 7 patterns, mask 0x7F.
    return matchEightPatterns(copy) & ((1 << ((count - 4) / 2)) - 1);
#else
    int32_t bits = 0;
    for (int32_t i = 0; i < kEightPatterns && 2 * i + 5 < count; ++i)
        bits |= matchesFinder(e + 2 * i) ? 1 << i : 0;
    return bits;
#endif
}

} // namespace

bool processorRuns(FinderMatchForm form) {
#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    return form == FinderMatchForm::kSse2 ||
           (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"));
#else
    return form == FinderMatchForm::kSse2;
#endif
}

// The form is not checked against the processor here; callers ask processorRuns first.
uint32_t matchFinderPatternsIn(FinderMatchForm form, const int16_t* e, int32_t count) {
#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (form == FinderMatchForm::kAvx512)
        return matchFinderPatternsInAvx512(e, count);
#else
    (void)form;
#endif
    uint32_t bits = 0;
    // Groups start 16 edges apart, so 22 edges give the second group six, enough for one pattern.
    for (int32_t i = 0; i * kEightPatterns < kFinderPatternsAtOnce && 2 * kEightPatterns * i + 5 < count; ++i)
        bits |= static_cast<uint32_t>(matchEight(e + 2 * kEightPatterns * i, count - 2 * kEightPatterns * i))
                << (kEightPatterns * i);
    return bits;
}

uint32_t matchFinderPatterns(const int16_t* e, int32_t count) {
    static const FinderMatchForm fastest =
        processorRuns(FinderMatchForm::kAvx512) ? FinderMatchForm::kAvx512 : FinderMatchForm::kSse2;
    return matchFinderPatternsIn(fastest, e, count);
}

} // namespace Qr
