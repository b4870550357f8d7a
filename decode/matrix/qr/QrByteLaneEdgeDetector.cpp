#include "decode/matrix/qr/QrByteLaneEdgeDetector.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Qr {
namespace {

// A lane found by the plain detector, its levels read across the lanes.
LineEdges detectLaneAlone(const ByteLanes& lanes, int32_t k, int32_t threshold, int16_t* edges) {
    const uint8_t* levels = lanes.levels + lanes.first[k] * kByteLanes + k;
    EdgeTracker tracker(levels[0], threshold, edges, lanes.length[k]);
    for (int32_t t = 1; t < lanes.length[k]; ++t)
        tracker.step(t, levels[(t - 1) * kByteLanes], levels[t * kByteLanes]);
    return tracker.finish();
}

#ifdef __SSE2__
constexpr int32_t kBlock = 16;
// Steps a byte of marks holds, bit m for step 8 w + m of word w, and words
// a group holds: lane k's marks of group g are one 64-bit word, bit b for
// step 64 g + b.
constexpr int32_t kWordSteps = 8;
constexpr int32_t kGroupWords = 8;
constexpr int32_t kGroupSteps = kWordSteps * kGroupWords;
// Groups of marks kept before the lanes read them.
constexpr int32_t kLogGroups = 4;
constexpr uint8_t kNoArmedTest = 0xFF;

struct Bytes {
    alignas(16) uint8_t v[kByteLanes];
};

Bytes store(__m128i x) {
    Bytes bytes;
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes.v), x);
    return bytes;
}

__m128i select(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// All ones where a is not above b, as unsigned bytes.
__m128i notAbove(__m128i a, __m128i b) { return _mm_cmpeq_epi8(_mm_subs_epu8(a, b), _mm_setzero_si128()); }

__m128i quarter(__m128i x) { return _mm_and_si128(_mm_srli_epi16(x, 2), _mm_set1_epi8(0x3F)); }

// The EdgeTracker's state, a byte lane for each line: levels and ranges
// fit 8 bits. Of the steepest steps only the one the way the next edge is
// wanted is kept: that edge forgets the other before it is ever asked for.
struct LaneState {
    __m128i high;
    __m128i low;
    __m128i steep = _mm_setzero_si128(); // magnitude
    __m128i wantFall = _mm_set1_epi8(-1);
    __m128i contrast = _mm_setzero_si128();
    // The span of thresholds that test alike: the least armed range less
    // one bounds it from above, the largest range not armed from below.
    __m128i armedLeast = _mm_set1_epi8(static_cast<char>(kNoArmedTest));
    __m128i unarmedMost = _mm_setzero_si128();
    // The open word's marks of edges and of steps steeper than the steepest
    // before them since the last edge: an edge lies at the latest of those
    // before it, so its place is read off the marks rather than carried.
    __m128i edgeMarks = _mm_setzero_si128();
    __m128i steepMarks = _mm_setzero_si128();
};

// A group of marks, a 64-bit word a lane.
struct GroupMarks {
    uint64_t edge[kByteLanes];
    uint64_t steep[kByteLanes];
};

// How far a lane's marks are read, and the place of its latest steep mark.
struct LaneReading {
    int16_t* next = nullptr;
    int32_t group = 0; // first group not read
    int32_t latest = 0;
};

// Lane k of eight words of byte marks in its 64-bit word, word w in byte w.
void transposeWords(const uint8_t (*words)[kByteLanes], uint64_t* lanes) {
    __m128i w[kGroupWords];
    for (int32_t i = 0; i < kGroupWords; ++i)
        w[i] = _mm_load_si128(reinterpret_cast<const __m128i*>(words[i]));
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
    __m128i* out = reinterpret_cast<__m128i*>(lanes);
    for (int32_t q = 0; q < 4; ++q) {
        _mm_storeu_si128(out + 2 * q, _mm_unpacklo_epi32(b[q], b[4 + q]));
        _mm_storeu_si128(out + 2 * q + 1, _mm_unpackhi_epi32(b[q], b[4 + q]));
    }
}

// The edges of a group of a lane's marks, its step 0 at place origin.
void readGroup(LaneReading& r, uint64_t edges, uint64_t steeps, int32_t origin) {
    int16_t* next = r.next;
    for (; edges != 0; edges &= edges - 1) {
        const uint64_t before = steeps & ((edges & (~edges + 1)) - 1);
        const int32_t at = origin + 63 - __builtin_clzll(before | 1);
        *next++ = static_cast<int16_t>(before != 0 ? at : r.latest);
    }
    if (steeps != 0)
        r.latest = origin + 63 - __builtin_clzll(steeps);
    r.next = next;
}

class ByteLaneDetector {
public:
    ByteLaneDetector(const ByteLanes& lanes, const int32_t* thresholds, int16_t* const* edges, int32_t live)
        : lanes_(lanes), live_(live) {
        Bytes limits;
        Bytes liveBytes;
        for (int32_t k = 0; k < kByteLanes; ++k) {
            // Ranges lie within 0..255, so the clamped threshold tests alike.
            threshold_[k] = thresholds[k];
            limits.v[k] = static_cast<uint8_t>(std::min(thresholds[k], 255));
            liveBytes.v[k] = (live >> k) & 1 ? 0xFF : 0;
            reading_[k].next = edges[k];
            start_[k] = edges[k];
        }
        limit_ = _mm_load_si128(reinterpret_cast<const __m128i*>(limits.v));
        liveMask_ = _mm_load_si128(reinterpret_cast<const __m128i*>(liveBytes.v));
        state_.high = levelsAt(0);
        state_.low = state_.high;
        for (int32_t m = 0; m < kWordSteps; ++m)
            bits_[m] = _mm_set1_epi8(static_cast<char>(1 << m));
    }

    // Steps from .. to - 1, passing over blocks that provably change
    // nothing but the range where every live lane can be passed over.
    void run(int32_t from, int32_t to) {
        LaneState v = state_;
        int32_t s = from;
        while (s < to) {
            if ((s & (kWordSteps - 1)) == 0 && s + kBlock <= to && passOver(v, s)) {
                s += kBlock;
                closeWord(v);
                closeWord(v);
                continue;
            }
            __m128i previous = levelsAt(s - 1);
            for (const int32_t end = std::min(to, (s / kWordSteps + 1) * kWordSteps); s < end; ++s) {
                const __m128i current = levelsAt(s);
                step(v, bits_[s & (kWordSteps - 1)], previous, current);
                previous = current;
            }
            if ((s & (kWordSteps - 1)) == 0)
                closeWord(v);
        }
        state_ = v;
    }

    // Lane k after its last step, as EdgeTracker::finish.
    LineEdges finish(int32_t k) {
        LaneReading& r = reading_[k];
        readGroups(k, word_ / kGroupWords);
        readOpenGroup(k);
        const LaneState& v = state_;
        const int32_t range = store(v.high).v[k] - store(v.low).v[k];
        const int32_t armedLeast = store(v.armedLeast).v[k];
        LineEdges found{0, store(v.contrast).v[k],
                        {store(v.unarmedMost).v[k], armedLeast == kNoArmedTest ? INT32_MAX : armedLeast}};
        if (store(v.wantFall).v[k] == 0 && store(v.steep).v[k] > 0) {
            if (range > threshold_[k]) {
                found.alike.highest = std::min(found.alike.highest, range - 1);
                *r.next++ = static_cast<int16_t>(r.latest);
                found.contrast = std::max(found.contrast, range);
            } else {
                found.alike.lowest = std::max(found.alike.lowest, range);
            }
        }
        found.count = static_cast<int32_t>(r.next - start_[k]);
        live_ &= ~(1 << k);
        liveMask_ = _mm_andnot_si128(_mm_cmpeq_epi8(_mm_set1_epi8(static_cast<char>(k)), laneIndices()), liveMask_);
        return found;
    }

private:
    __m128i levelsAt(int32_t s) const {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes_.levels + s * kByteLanes));
    }
    static __m128i laneIndices() { return _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15); }

    // One step, its tests put as saturated differences that are 0 where a
    // test fails, so that few operations lie between one step's state and
    // the next.
    void step(LaneState& v, __m128i bit, __m128i previous, __m128i current) const {
        const __m128i zero = _mm_setzero_si128();
        const __m128i range = _mm_sub_epi8(v.high, v.low);
        const __m128i armed = _mm_subs_epu8(range, limit_);
        const __m128i unarmed = _mm_cmpeq_epi8(armed, zero);
        v.unarmedMost = _mm_max_epu8(v.unarmedMost, _mm_and_si128(unarmed, range));
        v.armedLeast = _mm_min_epu8(v.armedLeast, _mm_or_si128(_mm_sub_epi8(range, _mm_set1_epi8(1)), unarmed));
        // How far the level is back from the extreme the way an edge is
        // wanted, beyond a quarter of the steepest step that way.
        const __m128i back = select(v.wantFall, _mm_subs_epu8(current, v.low), _mm_subs_epu8(v.high, current));
        const __m128i beyond = _mm_subs_epu8(back, quarter(v.steep));
        const __m128i noEdge = _mm_cmpeq_epi8(_mm_min_epu8(_mm_min_epu8(armed, v.steep), beyond), zero);
        v.edgeMarks = _mm_or_si128(v.edgeMarks, _mm_andnot_si128(noEdge, bit));
        v.contrast = _mm_max_epu8(v.contrast, _mm_andnot_si128(noEdge, range));
        // A fall brings the high down to the low, a rise the low up.
        v.high = _mm_sub_epi8(v.high, _mm_andnot_si128(noEdge, _mm_and_si128(v.wantFall, range)));
        v.low = _mm_add_epi8(v.low, _mm_andnot_si128(noEdge, _mm_andnot_si128(v.wantFall, range)));
        // The step the way an edge was wanted and the other way, which an
        // edge starts the steepest step of the next one with.
        const __m128i down = _mm_subs_epu8(previous, current);
        const __m128i up = _mm_subs_epu8(current, previous);
        const __m128i wanted = select(v.wantFall, down, up);
        const __m128i other = _mm_xor_si128(wanted, _mm_or_si128(down, up));
        const __m128i notSteeper = select(noEdge, notAbove(wanted, v.steep), _mm_cmpeq_epi8(other, zero));
        v.steepMarks = _mm_or_si128(v.steepMarks, _mm_andnot_si128(notSteeper, bit));
        v.steep = select(noEdge, _mm_max_epu8(v.steep, wanted), other);
        v.wantFall = _mm_xor_si128(_mm_xor_si128(v.wantFall, noEdge), _mm_set1_epi8(-1));
        v.high = _mm_max_epu8(v.high, previous);
        v.low = _mm_min_epu8(v.low, previous);
    }

    // Steps s .. s + 15 passed over when no live lane is armed nor can be,
    // nor meets a step the way it wants an edge steeper than its steepest.
    bool passOver(LaneState& v, int32_t s) const {
        const __m128i zero = _mm_setzero_si128();
        const __m128i range = _mm_sub_epi8(v.high, v.low);
        if (_mm_movemask_epi8(_mm_andnot_si128(notAbove(range, limit_), liveMask_)) != 0)
            return false;
        __m128i previous = levelsAt(s - 1);
        __m128i high = _mm_max_epu8(v.high, previous);
        __m128i low = _mm_min_epu8(v.low, previous);
        __m128i up = zero;
        __m128i down = zero;
        for (int32_t j = 0; j < kBlock; ++j) {
            const __m128i current = levelsAt(s + j);
            up = _mm_max_epu8(up, _mm_subs_epu8(current, previous));
            down = _mm_max_epu8(down, _mm_subs_epu8(previous, current));
            if (j + 1 < kBlock) {
                high = _mm_max_epu8(high, current);
                low = _mm_min_epu8(low, current);
            }
            previous = current;
        }
        const __m128i excess = _mm_or_si128(_mm_subs_epu8(_mm_sub_epi8(high, low), limit_),
                                            _mm_subs_epu8(select(v.wantFall, down, up), v.steep));
        if (_mm_movemask_epi8(_mm_andnot_si128(_mm_cmpeq_epi8(excess, zero), liveMask_)) != 0)
            return false;
        v.high = high;
        v.low = low;
        v.unarmedMost = _mm_max_epu8(v.unarmedMost, _mm_sub_epi8(high, low));
        return true;
    }

    void closeWord(LaneState& v) {
        const int32_t w = word_ % kGroupWords;
        _mm_store_si128(reinterpret_cast<__m128i*>(edgeWords_[w]), v.edgeMarks);
        _mm_store_si128(reinterpret_cast<__m128i*>(steepWords_[w]), v.steepMarks);
        v.edgeMarks = _mm_setzero_si128();
        v.steepMarks = _mm_setzero_si128();
        if (++word_ % kGroupWords == 0)
            closeGroup();
    }

    // A full log is read by every live lane and starts again.
    void closeGroup() {
        GroupMarks& marks = log_[word_ / kGroupWords - 1 - base_];
        transposeWords(edgeWords_, marks.edge);
        transposeWords(steepWords_, marks.steep);
        if (word_ / kGroupWords - base_ < kLogGroups)
            return;
        for (int32_t k = 0; k < kByteLanes; ++k)
            if ((live_ >> k) & 1)
                readGroups(k, word_ / kGroupWords);
        base_ = word_ / kGroupWords;
    }

    void readGroups(int32_t k, int32_t end) {
        LaneReading& r = reading_[k];
        for (; r.group < end; ++r.group) {
            const GroupMarks& marks = log_[r.group - base_];
            readGroup(r, marks.edge[k], marks.steep[k], r.group * kGroupSteps - lanes_.first[k]);
        }
    }

    // The group being filled: its closed words and the open one, which
    // holds no step past lane k's end, as a lane is read before its end is
    // passed.
    void readOpenGroup(int32_t k) {
        const int32_t closed = word_ % kGroupWords;
        uint64_t edges = store(state_.edgeMarks).v[k];
        uint64_t steeps = store(state_.steepMarks).v[k];
        for (int32_t w = closed - 1; w >= 0; --w) {
            edges = edges << kWordSteps | edgeWords_[w][k];
            steeps = steeps << kWordSteps | steepWords_[w][k];
        }
        readGroup(reading_[k], edges, steeps, word_ / kGroupWords * kGroupSteps - lanes_.first[k]);
    }

    const ByteLanes& lanes_;
    int32_t live_;
    int32_t threshold_[kByteLanes];
    __m128i limit_;
    __m128i liveMask_;
    __m128i bits_[kWordSteps];
    LaneState state_;
    int16_t* start_[kByteLanes];
    LaneReading reading_[kByteLanes];
    // The closed words of the group being filled.
    alignas(16) uint8_t edgeWords_[kGroupWords][kByteLanes];
    alignas(16) uint8_t steepWords_[kGroupWords][kByteLanes];
    GroupMarks log_[kLogGroups];
    int32_t word_ = 0; // the open word
    int32_t base_ = 0; // the group log_[0] holds
};

void detectInLanes(const ByteLanes& lanes, const int32_t* thresholds, int16_t* const* edges, int32_t live,
                   LineEdges* found) {
    // Lanes in the order their lines end.
    auto lastStep = [&lanes](int32_t k) { return lanes.first[k] + lanes.length[k] - 1; };
    int32_t order[kByteLanes];
    int32_t used = 0;
    for (int32_t k = 0; k < kByteLanes; ++k) {
        if (((live >> k) & 1) == 0)
            continue;
        int32_t at = used++;
        for (; at > 0 && lastStep(order[at - 1]) > lastStep(k); --at)
            order[at] = order[at - 1];
        order[at] = k;
    }
    if (used == 0)
        return;
    ByteLaneDetector detector(lanes, thresholds, edges, live);
    int32_t s = 1;
    for (int32_t i = 0; i < used; ++i) {
        const int32_t last = lastStep(order[i]);
        if (s <= last)
            detector.run(s, last + 1);
        s = std::max(s, last + 1);
        found[order[i]] = detector.finish(order[i]);
    }
}
#endif

} // namespace

void detectByteLaneEdges(const ByteLanes& lanes, const int32_t thresholds[kByteLanes], int16_t* const edges[kByteLanes],
                         LineEdges found[kByteLanes]) {
    int32_t live = 0;
    for (int32_t k = 0; k < kByteLanes; ++k) {
        found[k] = {};
        if (lanes.length[k] == 0)
            continue;
#ifdef __SSE2__
        // A threshold below 0 arms every range, which a byte cannot say.
        if (thresholds[k] >= 0) {
            live |= 1 << k;
            continue;
        }
#endif
        found[k] = detectLaneAlone(lanes, k, thresholds[k], edges[k]);
    }
#ifdef __SSE2__
    detectInLanes(lanes, thresholds, edges, live, found);
#endif
}

} // namespace Qr
