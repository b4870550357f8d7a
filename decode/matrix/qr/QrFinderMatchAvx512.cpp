// Built for AVX-512 with its word forms (see decode/matrix/CMakeLists.txt);
// called only where the processor has them.
#include "decode/matrix/qr/QrFinderMatch.h"

#if defined(__AVX512F__) && defined(__AVX512BW__)
#include <immintrin.h>

namespace Qr {
namespace {

constexpr int32_t kShortestPattern = 7;
constexpr int32_t kFinderRuns[5] = {1, 1, 3, 1, 1};
constexpr int32_t kWords = 32;

// The first n of a register's words, n from 0 up.
__mmask32 firstWords(int32_t n) {
    return n >= kWords ? 0xFFFFFFFFu : n <= 0 ? 0u : static_cast<__mmask32>((1u << n) - 1);
}

struct Words {
    alignas(64) int16_t v[kWords];
};

constexpr Words kEvenWords = [] {
    Words words{};
    for (int32_t i = 0; i < kWords; ++i)
        words.v[i] = static_cast<int16_t>(2 * i);
    return words;
}();

} // namespace

// Edges o, o + 2, ... o + 62 for o from 0 to 5, one pattern a word, read no
// further than the count: the words past it are 0 and their patterns
// dropped. In 16 bits, as the SSE2 form: 2 |d| > total where |d| > total / 2,
// rounded down.
uint32_t matchFinderPatternsInAvx512(const int16_t* e, int32_t count) {
    if (count < 6)
        return 0;
    const __m512i even = _mm512_load_si512(kEvenWords.v);
    const __m512i odd = _mm512_add_epi16(even, _mm512_set1_epi16(1));
    __m512i at[6];
    for (int32_t o = 0; o < 6; o += 2) {
        const __m512i low = _mm512_maskz_loadu_epi16(firstWords(count - o), e + o);
        const __m512i high = _mm512_maskz_loadu_epi16(firstWords(count - o - kWords), e + o + kWords);
        at[o] = _mm512_permutex2var_epi16(low, even, high);
        at[o + 1] = _mm512_permutex2var_epi16(low, odd, high);
    }
    const __m512i total = _mm512_sub_epi16(at[5], at[0]);
    const __m512i half = _mm512_srli_epi16(total, 1);
    const __m512i negativeHalf = _mm512_sub_epi16(_mm512_setzero_si512(), half);
    __mmask32 fails = _mm512_cmplt_epi16_mask(total, _mm512_set1_epi16(kShortestPattern));
    for (int32_t i = 0; i < 5; ++i) {
        const __m512i run = _mm512_sub_epi16(at[i + 1], at[i]);
        const __m512i sevenRuns = _mm512_sub_epi16(_mm512_slli_epi16(run, 3), run);
        const __m512i share =
            kFinderRuns[i] == 3 ? _mm512_add_epi16(_mm512_slli_epi16(total, 1), total) : total;
        const __m512i d = _mm512_sub_epi16(sevenRuns, share);
        fails |= _mm512_cmpgt_epi16_mask(d, half) | _mm512_cmplt_epi16_mask(d, negativeHalf);
    }
    return static_cast<uint32_t>(~fails & firstWords((count - 4) / 2));
}

} // namespace Qr
#endif
