/*
 * Finds the edges on eight interleaved scan lines at once, each line in its own 16-bit lane of the
 * SSE2 registers. The used lanes are sorted by where their lines end, and one LaneDetector walks
 * them forward together, stopping at each end to finish that lane before it steps on into levels
 * that no longer belong to it. On the way, blocks of sixteen steps that can bring no edge are
 * skipped and the rest are taken step by step. Without SSE2, an EdgeTracker walks the lanes one
 * after another instead.
 */
#include "decode/matrix/qr/QrLaneEdgeDetector.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Qr {

#ifdef __SSE2__
namespace {

constexpr int32_t kBlock = 16;
// The largest 16-bit value, so the first armed range replaces it under a minimum; finish reads it
// as no upper bound.
constexpr int16_t kNoTest = 0x7FFF;

// The aligned loads and stores used on this need a 16-byte boundary.
struct Lanes {
    alignas(16) int16_t v[kEdgeLanes];
};

Lanes store(__m128i x) {
    Lanes lanes;
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes.v), x);
    return lanes;
}

// Works on bits, so each lane of mask has to be all ones (take a) or all zeros (take b), as
// comparisons leave it.
__m128i select(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// The EdgeTracker's state, a lane for each line; levels, ranges and steps
// fit 16 bits. Steepest steps are kept as magnitudes.
struct LaneState {
    // The extremes since the last edge. Step s folds in level s - 1, and only after its tests, so
    // they trail the walk.
    __m128i high;
    __m128i low;
    __m128i fall = _mm_setzero_si128();
    __m128i fallAt = _mm_setzero_si128();
    __m128i rise = _mm_setzero_si128();
    __m128i riseAt = _mm_setzero_si128();
    __m128i wantFall = _mm_set1_epi16(-1);
    __m128i contrast = _mm_setzero_si128();
    // The span of thresholds that test alike: ranges tested armed bound it
    // from above, the others from below.
    __m128i armedLeast = _mm_set1_epi16(kNoTest);
    __m128i unarmedMost = _mm_setzero_si128();
};

// Lanes have to be finished in the order their lines end, since run moves all of them together and
// cannot go back. The EdgeLanes are held by reference and must outlive the detector.
class LaneDetector {
public:
    LaneDetector(const EdgeLanes& lanes, const int32_t* thresholds, int16_t* edges, int32_t capacity)
        : lanes_(lanes) {
        // Ranges lie within 0..255, so the clamped threshold tests alike.
        Lanes limits;
        for (int32_t k = 0; k < kEdgeLanes; ++k) {
            threshold_[k] = thresholds[k];
            // For example, 1000 becomes 255, which no range exceeds, and -5 becomes -1, which even
            // a range of 0 exceeds.
            limits.v[k] = static_cast<int16_t>(std::clamp(thresholds[k], -1, 255));
        }
        limit_ = _mm_load_si128(reinterpret_cast<const __m128i*>(limits.v));
        for (int32_t k = 0; k < kEdgeLanes; ++k) {
            firsts_.v[k] = static_cast<int16_t>(lanes.first[k]);
            start_[k] = edges + k * capacity;
            // An unused lane writes to the spare slot and has no live bit, so its levels affect no
            // result.
            next_[k] = lanes.length[k] > 0 ? start_[k] : &spare_;
            live_ |= lanes.length[k] > 0 ? 1 << k : 0;
        }
        // Row 0 holds the first level of every used lane, even of one whose line begins later.
        state_.high = levelsAt(0);
        state_.low = state_.high;
    }

    // Steps from .. to - 1, over blocks that provably change nothing but
    // the range where every live lane can be passed over.
    void run(int32_t from, int32_t to) {
        LaneState v = state_;
        __m128i previous = levelsAt(from - 1);
        int32_t s = from;
        while (s < to) {
            if (s + kBlock <= to && passOver(v, s)) {
                s += kBlock;
                previous = levelsAt(s - 1);
                continue;
            }
            for (const int32_t end = std::min(to, s + kBlock); s < end; ++s)
                previous = step(v, s, previous);
        }
        state_ = v;
    }

    // Lane k after its last step, as EdgeTracker::finish.
    LineEdges finish(int32_t k) {
        const LaneState& v = state_;
        // The line's last level is not in this range, because step folds in only the level before
        // the current one.
        const int16_t range = static_cast<int16_t>(store(v.high).v[k] - store(v.low).v[k]);
        const int16_t armedLeast = store(v.armedLeast).v[k];
        // A range r was armed if r > threshold, so the same outcome needs a threshold of at least
        // the largest unarmed range and below the smallest armed one. With ranges 20 and 35
        // unarmed and 60 armed, that is 35 to 59.
        LineEdges found{static_cast<int32_t>(next_[k] - start_[k]), store(v.contrast).v[k],
                        {store(v.unarmedMost).v[k], armedLeast == kNoTest ? INT32_MAX : armedLeast - 1}};
        // A rise still pending has no later level to fall back and confirm it, so the range alone
        // decides. A pending fall is not reported.
        if (store(v.wantFall).v[k] == 0 && store(v.rise).v[k] > 0) {
            if (range > threshold_[k]) {
                found.alike.highest = std::min(found.alike.highest, range - 1);
                start_[k][found.count++] = static_cast<int16_t>(store(v.riseAt).v[k] - firsts_.v[k]);
                found.contrast = std::max<int32_t>(found.contrast, range);
            } else {
                found.alike.lowest = std::max<int32_t>(found.alike.lowest, range);
            }
        }
        // Other lanes may run on, so this one stops blocking skips and its further writes go to
        // the spare slot.
        live_ &= ~(1 << k);
        next_[k] = &spare_;
        return found;
    }

private:
    __m128i levelsAt(int32_t s) const {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes_.levels + s * kEdgeLanes));
    }
    __m128i liveMask() const {
        const __m128i bits = _mm_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128);
        return _mm_cmpeq_epi16(_mm_and_si128(_mm_set1_epi16(static_cast<int16_t>(live_)), bits), bits);
    }

    // One step of all lanes. With threshold 20 and levels 100, 60, 60, 75: step 1 notes a fall of
    // 40, step 2 brings low to 60, and step 3 finds range 40 armed and 75 above 60 + 40 / 4, so
    // the edge is recorded at step 1. The rise of 15 is noted after that reset and so counts
    // towards the next edge.
    __m128i step(LaneState& v, int32_t s, __m128i previous) {
        const __m128i current = levelsAt(s);
        const __m128i range = _mm_sub_epi16(v.high, v.low);
        const __m128i armed = _mm_cmpgt_epi16(range, limit_);
        // Unarmed lanes contribute kNoTest to the minimum here and 0 to the maximum below, which
        // leaves both bounds as they were.
        v.armedLeast = _mm_min_epi16(v.armedLeast, _mm_or_si128(range, _mm_andnot_si128(armed, _mm_set1_epi16(kNoTest))));
        v.unarmedMost = _mm_max_epi16(v.unarmedMost, _mm_andnot_si128(armed, range));
        const __m128i zero = _mm_setzero_si128();
        // Back a quarter of the steepest step, the way an edge is wanted.
        const __m128i fellBack = _mm_and_si128(
            _mm_cmpgt_epi16(v.fall, zero), _mm_cmpgt_epi16(current, _mm_add_epi16(v.low, _mm_srli_epi16(v.fall, 2))));
        const __m128i roseBack = _mm_and_si128(
            _mm_cmpgt_epi16(v.rise, zero), _mm_cmpgt_epi16(_mm_sub_epi16(v.high, _mm_srli_epi16(v.rise, 2)), current));
        const __m128i edge = _mm_and_si128(armed, select(v.wantFall, fellBack, roseBack));
        // Where edges are dense a branch on them mostly mispredicts.
        record(v, edge, range);
        const __m128i down = _mm_sub_epi16(previous, current);
        const __m128i up = _mm_sub_epi16(zero, down);
        // Steps only grow, so the later one is the larger.
        const __m128i at = _mm_set1_epi16(static_cast<int16_t>(s));
        v.fallAt = _mm_max_epi16(v.fallAt, _mm_and_si128(_mm_cmpgt_epi16(down, v.fall), at));
        v.fall = _mm_max_epi16(v.fall, down);
        v.riseAt = _mm_max_epi16(v.riseAt, _mm_and_si128(_mm_cmpgt_epi16(up, v.rise), at));
        v.rise = _mm_max_epi16(v.rise, up);
        v.high = _mm_max_epi16(v.high, previous);
        v.low = _mm_min_epi16(v.low, previous);
        return current;
    }

    void record(LaneState& v, __m128i edge, __m128i range) {
        // Packing repeats the eight lane bits in the upper byte of the mask; the live bits remove
        // that copy along with finished and unused lanes.
        const int32_t lanes = _mm_movemask_epi8(_mm_packs_epi16(edge, edge)) & live_;
        const Lanes at = store(_mm_sub_epi16(select(v.wantFall, v.fallAt, v.riseAt), firstsVector()));
        // Every lane writes, only those with an edge move on.
#pragma GCC unroll 8
        for (int32_t k = 0; k < kEdgeLanes; ++k) {
            *next_[k] = at.v[k];
            // The unconditional write stays inside the lane's stretch: an edge needs an earlier
            // change of level and a step finds at most one, so there are always fewer edges than
            // levels.
            next_[k] += (lanes >> k) & 1;
        }
        v.contrast = _mm_max_epi16(v.contrast, _mm_and_si128(edge, range));
        const __m128i fell = _mm_and_si128(edge, v.wantFall);
        const __m128i rose = _mm_andnot_si128(v.wantFall, edge);
        // The next edge starts from the extreme just left: after a fall, high drops to low, and
        // after a rise, low is raised to high, so the range restarts at 0.
        const __m128i high = select(fell, v.low, v.high);
        v.low = select(rose, v.high, v.low);
        v.high = high;
        v.wantFall = _mm_xor_si128(v.wantFall, edge);
        v.fall = _mm_andnot_si128(edge, v.fall);
        v.rise = _mm_andnot_si128(edge, v.rise);
    }
    __m128i firstsVector() const { return _mm_load_si128(reinterpret_cast<const __m128i*>(firsts_.v)); }

    // Steps s .. s + 15 passed over when no live lane is armed nor can be,
    // nor meets a step steeper than its steepest.
    bool passOver(LaneState& v, int32_t s) {
        const __m128i live = liveMask();
        const __m128i range = _mm_sub_epi16(v.high, v.low);
        if (_mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi16(range, limit_), live)) != 0)
            return false;
        __m128i previous = levelsAt(s - 1);
        __m128i high = _mm_max_epi16(v.high, previous);
        __m128i low = _mm_min_epi16(v.low, previous);
        __m128i up = _mm_setzero_si128();
        __m128i down = _mm_setzero_si128();
        for (int32_t j = 0; j < kBlock; ++j) {
            const __m128i current = levelsAt(s + j);
            up = _mm_max_epi16(up, _mm_sub_epi16(current, previous));
            down = _mm_max_epi16(down, _mm_sub_epi16(previous, current));
            // The block's last level is left out, as after sixteen calls of step; the step after
            // the block folds it in.
            if (j + 1 < kBlock) {
                high = _mm_max_epi16(high, current);
                low = _mm_min_epi16(low, current);
            }
            previous = current;
        }
        // Without an edge the range only grows, so testing its final value covers the whole block.
        // A steeper step would have to update fall or rise and its position, which only step does.
        const __m128i blocked = _mm_or_si128(_mm_cmpgt_epi16(_mm_sub_epi16(high, low), limit_),
                                             _mm_or_si128(_mm_cmpgt_epi16(up, v.rise), _mm_cmpgt_epi16(down, v.fall)));
        if (_mm_movemask_epi8(_mm_and_si128(blocked, live)) != 0)
            return false;
        v.high = high;
        v.low = low;
        v.unarmedMost = _mm_max_epi16(v.unarmedMost, _mm_sub_epi16(high, low));
        return true;
    }

    const EdgeLanes& lanes_;
    int32_t threshold_[kEdgeLanes];
    __m128i limit_;
    Lanes firsts_;
    int32_t live_ = 0;
    int16_t* start_[kEdgeLanes];
    int16_t* next_[kEdgeLanes];
    // Shared by all lanes without a line in progress. next_ may point here, so a copied detector
    // would still write into the one it was copied from.
    int16_t spare_ = 0;
    LaneState state_;
};

} // namespace

void detectLaneEdges(const EdgeLanes& lanes, const int32_t thresholds[kEdgeLanes], int16_t* edges,
                     int32_t capacity, LineEdges found[kEdgeLanes]) {
    // Lanes in the order their lines end.
    auto lastStep = [&lanes](int32_t k) { return lanes.first[k] + lanes.length[k] - 1; };
    // An insertion sort that keeps ties in lane order. Last steps 40, 25, 40 give the order 1, 0,
    // 2: run to 25, finish lane 1, run to 40, finish lanes 0 and 2.
    int32_t order[kEdgeLanes];
    int32_t used = 0;
    for (int32_t k = 0; k < kEdgeLanes; ++k) {
        found[k] = {};
        if (lanes.length[k] == 0)
            continue;
        int32_t at = used++;
        for (; at > 0 && lastStep(order[at - 1]) > lastStep(k); --at)
            order[at] = order[at - 1];
        order[at] = k;
    }
    LaneDetector detector(lanes, thresholds, edges, capacity);
    // Row 0 is already in the starting state, and run reads the row before its first step.
    int32_t s = 1;
    for (int32_t i = 0; i < used; ++i) {
        const int32_t last = lastStep(order[i]);
        if (s <= last)
            detector.run(s, last + 1);
        s = std::max(s, last + 1);
        found[order[i]] = detector.finish(order[i]);
    }
}
#else
void detectLaneEdges(const EdgeLanes& lanes, const int32_t thresholds[kEdgeLanes], int16_t* edges,
                     int32_t capacity, LineEdges found[kEdgeLanes]) {
    for (int32_t k = 0; k < kEdgeLanes; ++k) {
        found[k] = {};
        if (lanes.length[k] == 0)
            continue;
        // Counting from the lane's own first step makes the recorded positions relative to the
        // line, as the subtraction of firsts_ does above.
        const int16_t* levels = lanes.levels + lanes.first[k] * kEdgeLanes + k;
        EdgeTracker tracker(levels[0], thresholds[k], edges + k * capacity, capacity);
        for (int32_t t = 1; t < lanes.length[k]; ++t)
            tracker.step(t, levels[(t - 1) * kEdgeLanes], levels[t * kEdgeLanes]);
        found[k] = tracker.finish();
    }
}
#endif

void detectLaneEdges(const EdgeLanes& lanes, int32_t threshold, int16_t* edges, int32_t capacity,
                     LineEdges found[kEdgeLanes]) {
    int32_t thresholds[kEdgeLanes];
    std::fill(thresholds, thresholds + kEdgeLanes, threshold);
    detectLaneEdges(lanes, thresholds, edges, capacity, found);
}

} // namespace Qr
