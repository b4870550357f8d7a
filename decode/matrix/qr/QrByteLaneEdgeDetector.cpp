/*
 * Finds the edges of up to thirty-two scan lines at once and turns a lane's marks into edge places
 * when asked. A pass first settles the lanes that bytes cannot handle with the plain tracker, then
 * gives the rest to the kernel in the chosen instruction form, which leaves only bit marks and a
 * summary. The read flag in the marks joins the two halves: a pass clears it for lanes with fresh
 * marks, and the first request for a lane's edges decodes them and sets it.
 */
#include "decode/matrix/qr/QrByteLaneEdgeDetector.h"

#include "decode/matrix/qr/QrByteLaneKernel.h"

namespace Qr {
namespace {

// A lane found by the plain detector, its levels read across the lanes.
LineEdges detectLaneAlone(const ByteLanes& lanes, int32_t k, int32_t threshold, int16_t* edges) {
    // Moved on by first, so that step 0 is the line's own first level and the edges come out as
    // places within the line.
    const uint8_t* const* steps = lanes.steps + lanes.first[k];
    EdgeTracker tracker(steps[0][k], threshold, edges, lanes.length[k]);
    for (int32_t t = 1; t < lanes.length[k]; ++t)
        tracker.step(t, steps[t - 1][k], steps[t][k]);
    return tracker.finish();
}

#ifdef __SSE2__
// The thirty-two lanes in two SSE2 registers.
struct Sse2Ops : ComposedLogic<Sse2Ops> {
    struct V {
        __m128i lo;
        __m128i hi;
    };
    static V load(const uint8_t* p) {
        return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16))};
    }
    static void store(uint8_t* p, V x) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x.lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16), x.hi);
    }
    static V splat(uint8_t b) {
        const __m128i x = _mm_set1_epi8(static_cast<char>(b));
        return {x, x};
    }
    static V andOf(V a, V b) { return {_mm_and_si128(a.lo, b.lo), _mm_and_si128(a.hi, b.hi)}; }
    static V orOf(V a, V b) { return {_mm_or_si128(a.lo, b.lo), _mm_or_si128(a.hi, b.hi)}; }
    static V xorOf(V a, V b) { return {_mm_xor_si128(a.lo, b.lo), _mm_xor_si128(a.hi, b.hi)}; }
    // The complement falls on the first operand, ~a & b, which select and ComposedLogic count on.
    static V andNot(V a, V b) { return {_mm_andnot_si128(a.lo, b.lo), _mm_andnot_si128(a.hi, b.hi)}; }
    static V add(V a, V b) { return {_mm_add_epi8(a.lo, b.lo), _mm_add_epi8(a.hi, b.hi)}; }
    static V sub(V a, V b) { return {_mm_sub_epi8(a.lo, b.lo), _mm_sub_epi8(a.hi, b.hi)}; }
    static V subsU(V a, V b) { return {_mm_subs_epu8(a.lo, b.lo), _mm_subs_epu8(a.hi, b.hi)}; }
    static V minU(V a, V b) { return {_mm_min_epu8(a.lo, b.lo), _mm_min_epu8(a.hi, b.hi)}; }
    static V maxU(V a, V b) { return {_mm_max_epu8(a.lo, b.lo), _mm_max_epu8(a.hi, b.hi)}; }
    static V equal(V a, V b) { return {_mm_cmpeq_epi8(a.lo, b.lo), _mm_cmpeq_epi8(a.hi, b.hi)}; }
    static V quarter(V x) {
        // SSE2 shifts no single bytes, so 16-bit words are shifted and the mask clears the two
        // bits each low byte takes from its neighbour.
        const __m128i low6 = _mm_set1_epi8(0x3F);
        return {_mm_and_si128(_mm_srli_epi16(x.lo, 2), low6), _mm_and_si128(_mm_srli_epi16(x.hi, 2), low6)};
    }
    static uint32_t signs(V x) {
        // Bit k is lane k, the low register giving bits 0 to 15, as in the live masks.
        return static_cast<uint32_t>(_mm_movemask_epi8(x.lo)) | static_cast<uint32_t>(_mm_movemask_epi8(x.hi)) << 16;
    }
    // A select costs three operations here, so the kernel's step moves high and low by a masked
    // range instead.
    static constexpr bool kSelectInOne = false;
    // m ? a : b, m's bytes all ones or zero.
    static V select(V m, V a, V b) { return orOf(andOf(m, a), andNot(m, b)); }
};

#endif

// Lanes the byte lanes can find, a bit each; the others found alone, their
// edges read at once.
uint32_t detectLanesAlone(const ByteLanes& lanes, const int32_t* thresholds, ByteLaneMarks& marks,
                          LineEdges* found) {
    uint32_t live = 0;
    for (int32_t k = 0; k < kByteLanes; ++k) {
        found[k] = {};
        if (lanes.length[k] == 0)
            continue;
#ifdef __SSE2__
        // A threshold below 0 arms every range, which a byte cannot say.
        if (thresholds[k] >= 0) {
            live |= 1u << k;
            continue;
        }
#endif
        found[k] = detectLaneAlone(lanes, k, thresholds[k], marks.edges[k]);
        // The edges are already final and this lane has no marks, so a later request must not
        // decode any.
        marks.read[k] = true;
    }
    return live;
}

// The edges of a group of a lane's marks, its step 0 at place origin,
// latest the place of the latest steep mark before the group.
int16_t* readGroup(uint64_t edges, uint64_t steeps, int32_t origin, int32_t& latest, int16_t* next) {
    for (; edges != 0; edges &= edges - 1) {
        // Keeps the steep marks strictly below the lowest edge left. Edges 0x48 and steeps 0x14
        // give 0x04 for the edge at bit 3, so place origin + 2, then 0x14 for the one at bit 6, so
        // origin + 4. An edge's own step is left out, as its steep mark belongs to the next edge.
        const uint64_t before = steeps & ((edges & (~edges + 1)) - 1);
        const int32_t at = origin + 63 - __builtin_clzll(before | 1);
        *next++ = static_cast<int16_t>(before != 0 ? at : latest);
    }
    // Updated only after the group's edges, which need the earlier group's place where no steep
    // mark lies below them.
    if (steeps != 0)
        latest = origin + 63 - __builtin_clzll(steeps);
    return next;
}

void readLane(const ByteLaneMarks& marks, int32_t k) {
    int16_t* next = marks.edges[k];
    int32_t latest = 0;
    // A lane with first 70 starts in group 1 with origin -6, so bit 6 is its step 0.
    for (int32_t g = marks.first[k] / kMarkGroupSteps; g < marks.groupCount[k]; ++g)
        next = readGroup(marks.groups[g].edges[k], marks.groups[g].steeps[k], g * kMarkGroupSteps - marks.first[k],
                         latest, next);
    // No step made this last edge, so it has no mark of its own and is added here.
    if (marks.endsLight[k])
        *next = static_cast<int16_t>(latest);
}

} // namespace

bool processorRuns(ByteLaneForm form) {
#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    switch (form) {
    case ByteLaneForm::kSse2:
        return true;
    case ByteLaneForm::kAvx2:
        return __builtin_cpu_supports("avx2");
    case ByteLaneForm::kAvx512:
        // All five are needed, as the AVX-512 code is built with them together.
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512cd") &&
               __builtin_cpu_supports("avx512vbmi2");
    }
    return false;
#else
    return form == ByteLaneForm::kSse2;
#endif
}

ByteLaneForm fastestByteLaneForm() {
    // Static, so the processor is asked only once.
    static const ByteLaneForm fastest = processorRuns(ByteLaneForm::kAvx512) ? ByteLaneForm::kAvx512
                                        : processorRuns(ByteLaneForm::kAvx2) ? ByteLaneForm::kAvx2
                                                                              : ByteLaneForm::kSse2;
    return fastest;
}

void detectByteLaneEdges(const ByteLanes& lanes, const int32_t thresholds[kByteLanes], ByteLaneMarks& marks,
                         LineEdges found[kByteLanes]) {
    detectByteLaneEdgesIn(fastestByteLaneForm(), lanes, thresholds, marks, found);
}

void detectByteLaneEdgesIn(ByteLaneForm form, const ByteLanes& lanes, const int32_t thresholds[kByteLanes],
                           ByteLaneMarks& marks, LineEdges found[kByteLanes]) {
    const uint32_t live = detectLanesAlone(lanes, thresholds, marks, found);
#ifdef __SSE2__
    if (form == ByteLaneForm::kAvx512)
        detectLivesInAvx512(lanes, thresholds, marks, live, found);
    else if (form == ByteLaneForm::kAvx2)
        detectLivesInAvx2(lanes, thresholds, marks, live, found);
    else
        detectLives<ByteFlagForm<Sse2Ops>>(lanes, thresholds, marks, live, found);
#else
    (void)form;
#endif
}

const int16_t* byteLaneEdges(ByteLaneMarks& marks, int32_t k) {
    return byteLaneEdgesIn(fastestByteLaneForm(), marks, k);
}

const int16_t* byteLaneEdgesIn(ByteLaneForm form, ByteLaneMarks& marks, int32_t k) {
    if (marks.read[k])
        return marks.edges[k];
#ifdef __SSE2__
    // Marks are laid out alike in every form, so AVX2 passes share the plain reader.
    if (form == ByteLaneForm::kAvx512)
        readLaneInAvx512(marks, k);
    else
        readLane(marks, k);
#else
    (void)form;
    readLane(marks, k);
#endif
    marks.read[k] = true;
    return marks.edges[k];
}

} // namespace Qr
