// Built for AVX2 (see decode/matrix/CMakeLists.txt); called only where the
// processor has it.
#include "decode/matrix/qr/QrByteLaneKernel.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace Qr {
namespace {

// The thirty-two lanes in one AVX2 register, wrapped so that the
// register's attributes stay with it as a template argument.
struct Avx2Ops {
    struct V {
        __m256i x;
    };

    static V load(const uint8_t* p) { return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))}; }
    static void store(uint8_t* p, V a) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), a.x); }
    static V splat(uint8_t b) { return {_mm256_set1_epi8(static_cast<char>(b))}; }
    static V andOf(V a, V b) { return {_mm256_and_si256(a.x, b.x)}; }
    static V orOf(V a, V b) { return {_mm256_or_si256(a.x, b.x)}; }
    static V xorOf(V a, V b) { return {_mm256_xor_si256(a.x, b.x)}; }
    static V andNot(V a, V b) { return {_mm256_andnot_si256(a.x, b.x)}; }
    static V add(V a, V b) { return {_mm256_add_epi8(a.x, b.x)}; }
    static V sub(V a, V b) { return {_mm256_sub_epi8(a.x, b.x)}; }
    static V subsU(V a, V b) { return {_mm256_subs_epu8(a.x, b.x)}; }
    static V minU(V a, V b) { return {_mm256_min_epu8(a.x, b.x)}; }
    static V maxU(V a, V b) { return {_mm256_max_epu8(a.x, b.x)}; }
    static V equal(V a, V b) { return {_mm256_cmpeq_epi8(a.x, b.x)}; }
    static V quarter(V a) { return {_mm256_and_si256(_mm256_srli_epi16(a.x, 2), _mm256_set1_epi8(0x3F))}; }
    static uint32_t signs(V a) { return static_cast<uint32_t>(_mm256_movemask_epi8(a.x)); }
};

} // namespace

void detectLivesInAvx2(const ByteLanes& lanes, const int32_t* thresholds, ByteLaneMarks& marks, uint32_t live,
                       LineEdges* found) {
    detectLives<Avx2Ops>(lanes, thresholds, marks, live, found);
}

} // namespace Qr
#endif
