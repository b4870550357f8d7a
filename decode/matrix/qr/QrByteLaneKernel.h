#pragma once

// The byte-lane edge detector written once over the operations of a
// register of kByteLanes bytes, for QrByteLaneEdgeDetector.cpp (SSE2, two
// registers), QrByteLaneEdgeDetectorAvx2.cpp (built for AVX2, one) and
// QrByteLaneEdgeDetectorAvx512.cpp (built for AVX-512, one, each lane's
// flags a bit of a mask register). Everything here but the entry points is
// private to the file that includes it: no function built for AVX2 or
// AVX-512 may stand in for one of the SSE2 file's.
#include "decode/matrix/qr/QrByteLaneEdgeDetector.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace Qr {

// The lanes of live (a bit a lane) found in AVX2 or AVX-512; a processor
// without it must not call it.
void detectLivesInAvx2(const ByteLanes& lanes, const int32_t* thresholds, ByteLaneMarks& marks, uint32_t live,
                       LineEdges* found);
void detectLivesInAvx512(const ByteLanes& lanes, const int32_t* thresholds, ByteLaneMarks& marks, uint32_t live,
                         LineEdges* found);
// Lane k's edges into marks.edges[k] in AVX-512.
void readLaneInAvx512(const ByteLaneMarks& marks, int32_t k);

#if defined(__SSE2__)
namespace {

constexpr int32_t kBlock = 16;
// Steps a byte of marks holds, bit m for step 8 w + m of word w, and words
// a group of marks holds.
constexpr int32_t kWordSteps = 8;
constexpr int32_t kGroupWords = kMarkGroupSteps / kWordSteps;
constexpr uint8_t kNoArmedTest = 0xFF;

inline int32_t lesser(int32_t a, int32_t b) { return a < b ? a : b; }
inline int32_t greater(int32_t a, int32_t b) { return a > b ? a : b; }

struct LaneBytes {
    alignas(32) uint8_t v[kByteLanes];
};

constexpr LaneBytes kLaneIndices = [] {
    LaneBytes indices{};
    for (int32_t k = 0; k < kByteLanes; ++k)
        indices.v[k] = static_cast<uint8_t>(k);
    return indices;
}();

// Lanes from..from + 15 of eight words of byte marks, each lane's in its
// 64-bit word, word w in byte w.
inline void transposeWords(const uint8_t (*words)[kByteLanes], int32_t from, uint64_t* lanes) {
    __m128i w[kGroupWords];
    for (int32_t i = 0; i < kGroupWords; ++i)
        w[i] = _mm_load_si128(reinterpret_cast<const __m128i*>(words[i] + from));
    // a[2 i], a[2 i + 1]: lanes 0 .. 7 and 8 .. 15 of words 2 i, 2 i + 1.
    __m128i a[kGroupWords];
    for (int32_t i = 0; i < 4; ++i) {
        a[2 * i] = _mm_unpacklo_epi8(w[2 * i], w[2 * i + 1]);
        a[2 * i + 1] = _mm_unpackhi_epi8(w[2 * i], w[2 * i + 1]);
    }
    // b[4 h + q]: lanes 4 q .. 4 q + 3 of words 4 h .. 4 h + 3.
    __m128i b[kGroupWords];
    for (int32_t h = 0; h < 2; ++h)
        for (int32_t half = 0; half < 2; ++half) {
            b[4 * h + 2 * half] = _mm_unpacklo_epi16(a[4 * h + half], a[4 * h + 2 + half]);
            b[4 * h + 2 * half + 1] = _mm_unpackhi_epi16(a[4 * h + half], a[4 * h + 2 + half]);
        }
    __m128i* out = reinterpret_cast<__m128i*>(lanes + from);
    for (int32_t q = 0; q < 4; ++q) {
        _mm_storeu_si128(out + 2 * q, _mm_unpacklo_epi32(b[q], b[4 + q]));
        _mm_storeu_si128(out + 2 * q + 1, _mm_unpackhi_epi32(b[q], b[4 + q]));
    }
}

// The EdgeTracker's state, a byte lane for each line: levels and ranges
// fit 8 bits. Of the steepest steps only the one the way the next edge is
// wanted is kept: that edge forgets the other before it is ever asked for.
// M holds a flag for each lane.
template <class V, class M> struct LaneState {
    V high;
    V low;
    V steep; // magnitude
    M wantFall;
    V contrast;
    // The span of thresholds that test alike: the least armed range less
    // one bounds it from above, the largest range not armed from below.
    V armedLeast;
    V unarmedMost;
    // The open word's marks of edges and of steps steeper than the steepest
    // before them since the last edge: an edge lies at the latest of those
    // before it, so its place is read off the marks rather than carried.
    V edgeMarks;
    V steepMarks;
};

// All ones where a is not above b.
template <class O> typename O::V notAbove(typename O::V a, typename O::V b) {
    return O::equal(O::subsU(a, b), O::splat(0));
}

// The forms whose lanes' flags are bytes of all ones or zero, over O's
// register and its operations on unsigned bytes, among them a few of three
// operands that one instruction does in AVX-512.
template <class O> struct ByteFlagForm : O {
    using V = typename O::V;
    using M = V;

    static M allFlags() { return O::splat(0xFF); }
    static bool flagOf(M flags, int32_t k) {
        LaneBytes bytes;
        O::store(bytes.v, flags);
        return bytes.v[k] != 0;
    }

    // One step, its tests put as saturated differences that are 0 where a
    // test fails, so that few operations lie between one step's state and
    // the next.
    static void step(LaneState<V, M>& v, V bit, V limit, V previous, V current) {
        const V zero = O::splat(0);
        const V range = O::sub(v.high, v.low);
        const V armed = O::subsU(range, limit);
        const V unarmed = O::equal(armed, zero);
        v.unarmedMost = O::maxU(v.unarmedMost, O::andOf(unarmed, range));
        v.armedLeast = O::minU(v.armedLeast, O::orOf(O::sub(range, O::splat(1)), unarmed));
        // How far the level is back from the extreme the way an edge is
        // wanted, beyond a quarter of the steepest step that way.
        const V back = O::select(v.wantFall, O::subsU(current, v.low), O::subsU(v.high, current));
        const V beyond = O::subsU(back, O::quarter(v.steep));
        const V noEdge = O::equal(O::minU(O::minU(armed, v.steep), beyond), zero);
        v.edgeMarks = O::orAndNot(v.edgeMarks, noEdge, bit);
        v.contrast = O::maxU(v.contrast, O::andNot(noEdge, range));
        // A fall brings the high down to the low, a rise the low up, and the
        // level before joins the range. Where a select is one instruction,
        // the outcomes with an edge and without are worked out apart from the
        // test and one taken: one operation after it rather than three.
        if constexpr (O::kSelectInOne) {
            const V high = O::maxU(v.high, previous);
            const V low = O::minU(v.low, previous);
            const V highAfterEdge = O::select(v.wantFall, O::maxU(v.low, previous), high);
            const V lowAfterEdge = O::select(v.wantFall, low, O::minU(v.high, previous));
            v.high = O::select(noEdge, high, highAfterEdge);
            v.low = O::select(noEdge, low, lowAfterEdge);
        } else {
            v.high = O::maxU(O::sub(v.high, O::andNotBoth(noEdge, v.wantFall, range)), previous);
            v.low = O::minU(O::add(v.low, O::andNeither(noEdge, v.wantFall, range)), previous);
        }
        // The step the way an edge was wanted and the other way, which an
        // edge starts the steepest step of the next one with.
        const V down = O::subsU(previous, current);
        const V up = O::subsU(current, previous);
        const V wanted = O::select(v.wantFall, down, up);
        const V other = O::xorEither(wanted, down, up);
        const V notSteeper = O::select(noEdge, notAbove<O>(wanted, v.steep), O::equal(other, zero));
        v.steepMarks = O::orAndNot(v.steepMarks, notSteeper, bit);
        v.steep = O::select(noEdge, O::maxU(v.steep, wanted), other);
        v.wantFall = O::xnor(v.wantFall, noEdge);
    }
};

// The logic of three operands over O's own operations of two, for
// registers without an instruction that does it in one.
template <class O> struct ComposedLogic {
    template <class V> static V orAndNot(V a, V n, V b) { return O::orOf(a, O::andNot(n, b)); }    // a | ~n & b
    template <class V> static V andNotBoth(V n, V a, V b) { return O::andNot(n, O::andOf(a, b)); } // ~n & a & b
    template <class V> static V andNeither(V n, V a, V b) { return O::andNot(O::orOf(n, a), b); }  // ~n & ~a & b
    template <class V> static V xorEither(V a, V b, V c) { return O::xorOf(a, O::orOf(b, c)); }    // a ^ (b | c)
    template <class V> static V xnor(V a, V b) { return O::xorOf(O::xorOf(a, b), O::splat(0xFF)); }
};

#if defined(__AVX2__)
// The thirty-two lanes in one AVX2 register, wrapped so that the
// register's attributes stay with it as a template argument.
struct Avx2Ops : ComposedLogic<Avx2Ops> {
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
    static constexpr bool kSelectInOne = true;
    // m ? a : b, m's bytes all ones or zero.
    static V select(V m, V a, V b) { return {_mm256_blendv_epi8(b.x, a.x, m.x)}; }
};
#endif

// F holds the register type V, its operations on unsigned bytes, the
// flags M and the step.
template <class F> class ByteLaneDetector {
    using V = typename F::V;
    using M = typename F::M;
    using O = F;

public:
    ByteLaneDetector(const ByteLanes& lanes, const int32_t* thresholds, ByteLaneMarks& marks, uint32_t live)
        : lanes_(lanes), marks_(marks), live_(live) {
        LaneBytes limits;
        for (int32_t k = 0; k < kByteLanes; ++k) {
            // Ranges lie within 0..255, so the clamped threshold tests alike.
            threshold_[k] = thresholds[k];
            limits.v[k] = static_cast<uint8_t>(lesser(thresholds[k], 255));
        }
        limit_ = O::load(limits.v);
        liveMask_ = maskOf(live);
        const V zero = O::splat(0);
        state_ = {levelsAt(0), levelsAt(0), zero, F::allFlags(), zero, O::splat(kNoArmedTest), zero, zero, zero};
        for (int32_t m = 0; m < kWordSteps; ++m)
            bits_[m] = O::splat(static_cast<uint8_t>(1 << m));
    }

    // Steps from .. to - 1, passing over blocks that provably change
    // nothing but the range where every live lane can be passed over.
    void run(int32_t from, int32_t to) {
        LaneState<V, M> v = state_;
        int32_t s = from;
        while (s < to) {
            if ((s & (kWordSteps - 1)) == 0 && s + kBlock <= to && passOver(v, s)) {
                s += kBlock;
                closeWord(v);
                closeWord(v);
                continue;
            }
            V previous = levelsAt(s - 1);
            for (const int32_t end = lesser(to, (s / kWordSteps + 1) * kWordSteps); s < end; ++s) {
                const V current = levelsAt(s);
                F::step(v, bits_[s & (kWordSteps - 1)], limit_, previous, current);
                previous = current;
            }
            if ((s & (kWordSteps - 1)) == 0)
                closeWord(v);
        }
        state_ = v;
    }

    // Lane k after its last step, as EdgeTracker::finish: its marks are
    // left in the open group, the edges they hold counted.
    LineEdges finish(int32_t k) {
        const int32_t open = word_ / kGroupWords;
        closeLane(k, open);
        const LaneState<V, M>& v = state_;
        const int32_t range = byteOf(v.high, k) - byteOf(v.low, k);
        const int32_t armedLeast = byteOf(v.armedLeast, k);
        LineEdges found{0, byteOf(v.contrast, k),
                        {byteOf(v.unarmedMost, k), armedLeast == kNoArmedTest ? INT32_MAX : armedLeast}};
        bool endsLight = false;
        if (!F::flagOf(v.wantFall, k) && byteOf(v.steep, k) > 0) {
            if (range > threshold_[k]) {
                found.alike.highest = lesser(found.alike.highest, range - 1);
                found.contrast = greater(found.contrast, range);
                endsLight = true;
            } else {
                found.alike.lowest = greater(found.alike.lowest, range);
            }
        }
        found.count = closedEdges_[k] + __builtin_popcountll(marks_.groups[open].edges[k]) + (endsLight ? 1 : 0);
        marks_.first[k] = lanes_.first[k];
        marks_.groupCount[k] = open + 1;
        marks_.endsLight[k] = endsLight;
        marks_.read[k] = false;
        live_ &= ~(1u << k);
        liveMask_ = O::andNot(O::equal(O::load(kLaneIndices.v), O::splat(static_cast<uint8_t>(k))), liveMask_);
        return found;
    }

private:
    V levelsAt(int32_t s) const { return O::load(lanes_.steps[s]); }
    static int32_t byteOf(V x, int32_t k) {
        LaneBytes bytes;
        O::store(bytes.v, x);
        return bytes.v[k];
    }
    static V maskOf(uint32_t lanes) {
        LaneBytes bytes;
        for (int32_t k = 0; k < kByteLanes; ++k)
            bytes.v[k] = (lanes >> k) & 1 ? 0xFF : 0;
        return O::load(bytes.v);
    }
    // Steps s .. s + 15 passed over when no live lane is armed nor can be,
    // nor meets a step the way it wants an edge steeper than its steepest.
    bool passOver(LaneState<V, M>& v, int32_t s) const {
        const V zero = O::splat(0);
        const V range = O::sub(v.high, v.low);
        if (O::signs(O::andNot(notAbove<F>(range, limit_), liveMask_)) != 0)
            return false;
        V previous = levelsAt(s - 1);
        V high = O::maxU(v.high, previous);
        V low = O::minU(v.low, previous);
        V up = zero;
        V down = zero;
        for (int32_t j = 0; j < kBlock; ++j) {
            const V current = levelsAt(s + j);
            up = O::maxU(up, O::subsU(current, previous));
            down = O::maxU(down, O::subsU(previous, current));
            if (j + 1 < kBlock) {
                high = O::maxU(high, current);
                low = O::minU(low, current);
            }
            previous = current;
        }
        const V excess =
            O::orOf(O::subsU(O::sub(high, low), limit_), O::subsU(F::select(v.wantFall, down, up), v.steep));
        if (O::signs(O::andNot(O::equal(excess, zero), liveMask_)) != 0)
            return false;
        v.high = high;
        v.low = low;
        v.unarmedMost = O::maxU(v.unarmedMost, O::sub(high, low));
        return true;
    }

    void closeWord(LaneState<V, M>& v) {
        const int32_t w = word_ % kGroupWords;
        O::store(edgeWords_[w], v.edgeMarks);
        O::store(steepWords_[w], v.steepMarks);
        v.edgeMarks = O::splat(0);
        v.steepMarks = O::splat(0);
        if (++word_ % kGroupWords == 0)
            closeGroup();
    }

    // A full group's marks go to every live lane's words of it.
    void closeGroup() {
        MarkGroup transposed;
        for (int32_t from = 0; from < kByteLanes; from += 16) {
            transposeWords(edgeWords_, from, transposed.edges);
            transposeWords(steepWords_, from, transposed.steeps);
        }
        MarkGroup& group = marks_.groups[word_ / kGroupWords - 1];
        for (uint32_t lanes = live_; lanes != 0; lanes &= lanes - 1) {
            const int32_t k = __builtin_ctz(lanes);
            group.edges[k] = transposed.edges[k];
            group.steeps[k] = transposed.steeps[k];
            closedEdges_[k] += __builtin_popcountll(transposed.edges[k]);
        }
    }

    // Lane k's words of the group being filled: its closed words and the
    // open one, which holds no step past lane k's end, as a lane is closed
    // before its end is passed.
    void closeLane(int32_t k, int32_t open) {
        const int32_t closed = word_ % kGroupWords;
        uint64_t edges = static_cast<uint64_t>(byteOf(state_.edgeMarks, k));
        uint64_t steeps = static_cast<uint64_t>(byteOf(state_.steepMarks, k));
        for (int32_t w = closed - 1; w >= 0; --w) {
            edges = edges << kWordSteps | edgeWords_[w][k];
            steeps = steeps << kWordSteps | steepWords_[w][k];
        }
        marks_.groups[open].edges[k] = edges;
        marks_.groups[open].steeps[k] = steeps;
    }

    const ByteLanes& lanes_;
    ByteLaneMarks& marks_;
    uint32_t live_;
    int32_t threshold_[kByteLanes];
    V limit_;
    V liveMask_;
    V bits_[kWordSteps];
    LaneState<V, M> state_;
    // The closed words of the group being filled.
    alignas(32) uint8_t edgeWords_[kGroupWords][kByteLanes];
    alignas(32) uint8_t steepWords_[kGroupWords][kByteLanes];
    int32_t word_ = 0; // the open word
    // Each lane's edges in the closed groups, counted as they close: the
    // groups before a lane's line hold none, as its level does not move.
    int32_t closedEdges_[kByteLanes] = {};
};

struct LaneEnd {
    int32_t last; // the last step of the lane's line
    int32_t lane;
};

// The lanes of live by their last steps, lanes ending alike in their order;
// returns how many.
inline int32_t lanesByEnd(const ByteLanes& lanes, uint32_t live, LaneEnd* ends) {
    int32_t count = 0;
    for (uint32_t m = live; m != 0; m &= m - 1) {
        const int32_t k = __builtin_ctz(m);
        const LaneEnd end{lanes.first[k] + lanes.length[k] - 1, k};
        int32_t i = count++;
        for (; i > 0 && ends[i - 1].last > end.last; --i)
            ends[i] = ends[i - 1];
        ends[i] = end;
    }
    return count;
}

// The lanes of live found together, each finished as its line ends.
template <class F>
void detectLives(const ByteLanes& lanes, const int32_t* thresholds, ByteLaneMarks& marks, uint32_t live,
                 LineEdges* found) {
    if (live == 0)
        return;
    ByteLaneDetector<F> detector(lanes, thresholds, marks, live);
    // The lanes in the order their lines end, as the ends of lines down
    // the image mostly differ: the run goes to each end in turn and
    // finishes the lanes that end there.
    LaneEnd ends[kByteLanes];
    const int32_t count = lanesByEnd(lanes, live, ends);
    int32_t s = 1;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t last = ends[i].last;
        if (s <= last)
            detector.run(s, last + 1);
        s = greater(s, last + 1);
        found[ends[i].lane] = detector.finish(ends[i].lane);
    }
}

} // namespace
#endif

} // namespace Qr
