// Built for AVX-512 with its byte and 256-bit forms, its leading zero
// count and its byte compression (see decode/matrix/CMakeLists.txt);
// called only where the processor has them.
#include "decode/matrix/qr/QrByteLaneKernel.h"

#if defined(__AVX512BW__) && defined(__AVX512VL__) && defined(__AVX512CD__) && defined(__AVX512VBMI2__)
namespace Qr {
namespace {

// The AVX2 register with AVX-512's thirty-two registers and its logic of
// three operands in one instruction, whose table of eight outcomes is
// written over the operands' bits a = 0xF0, b = 0xCC, c = 0xAA.
struct Avx512Ops : Avx2Ops {
    template <int Table> static V logic(V a, V b, V c) { return {_mm256_ternarylogic_epi32(a.x, b.x, c.x, Table)}; }

    static V select(V m, V a, V b) { return logic<0xCA>(m, a, b); }
    static V orAndNot(V a, V n, V b) { return logic<0xF2>(a, n, b); }
    static V andNotBoth(V n, V a, V b) { return logic<0x08>(n, a, b); }
    static V andNeither(V n, V a, V b) { return logic<0x02>(n, a, b); }
    static V xorEither(V a, V b, V c) { return logic<0x1E>(a, b, c); }
    static V xnor(V a, V b) { return logic<0xC3>(a, b, b); }
};

constexpr int32_t kEdgesAtOnce = 8;

// The edges of a group of a lane's marks, its step 0 at place origin,
// latest the place of the latest steep mark before the group: the steps of
// the edges side by side, eight at a time the highest steep mark below
// each.
int16_t* readGroup(uint64_t edges, uint64_t steeps, int32_t origin, int32_t latest, int16_t* next) {
    const __m512i steps = _mm512_set_epi64(0x3F3E3D3C3B3A3938, 0x3736353433323130, 0x2F2E2D2C2B2A2928,
                                           0x2726252423222120, 0x1F1E1D1C1B1A1918, 0x1716151413121110,
                                           0x0F0E0D0C0B0A0908, 0x0706050403020100);
    alignas(64) uint8_t at[kMarkGroupSteps];
    _mm512_store_si512(at, _mm512_maskz_compress_epi8(edges, steps));
    const int32_t count = __builtin_popcountll(edges);
    const __m512i steep = _mm512_set1_epi64(static_cast<long long>(steeps));
    const __m512i none = _mm512_set1_epi64(kMarkGroupSteps);
    // The zero-masked forms of the conversions and the shift, with every
    // lane kept, spare GCC's unset register of the plain forms.
    const __mmask8 all = 0xFF;
    for (int32_t i = 0; i < count; i += kEdgesAtOnce) {
        const __m512i b = _mm512_maskz_cvtepu8_epi64(all, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at + i)));
        // The steep marks below step b at the top: the highest of them is
        // b - 1 less its leading zeros; 64 of them say there is none.
        const __m512i zeros = _mm512_lzcnt_epi64(_mm512_maskz_sllv_epi64(all, steep, _mm512_sub_epi64(none, b)));
        __m512i place = _mm512_sub_epi64(_mm512_add_epi64(b, _mm512_set1_epi64(origin - 1)), zeros);
        place = _mm512_mask_mov_epi64(place, _mm512_cmpeq_epi64_mask(zeros, none), _mm512_set1_epi64(latest));
        const int32_t left = count - i < kEdgesAtOnce ? count - i : kEdgesAtOnce;
        _mm_mask_storeu_epi16(next + i, static_cast<__mmask8>((1u << left) - 1),
                              _mm512_maskz_cvtepi64_epi16(all, place));
    }
    return next + count;
}

} // namespace

void readLaneInAvx512(const ByteLaneMarks& marks, int32_t k) {
    int16_t* next = marks.edges[k];
    int32_t latest = 0;
    for (int32_t g = marks.first[k] / kMarkGroupSteps; g < marks.groupCount[k]; ++g) {
        const uint64_t edges = marks.groups[g].edges[k];
        const uint64_t steeps = marks.groups[g].steeps[k];
        const int32_t origin = g * kMarkGroupSteps - marks.first[k];
        if (edges != 0)
            next = readGroup(edges, steeps, origin, latest, next);
        if (steeps != 0)
            latest = origin + 63 - __builtin_clzll(steeps);
    }
    if (marks.endsLight[k])
        *next = static_cast<int16_t>(latest);
}

void detectLivesInAvx512(const ByteLanes& lanes, const int32_t* thresholds, ByteLaneMarks& marks, uint32_t live,
                         LineEdges* found) {
    detectLives<ByteFlagForm<Avx512Ops>>(lanes, thresholds, marks, live, found);
}

} // namespace Qr
#endif
