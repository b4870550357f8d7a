#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Qr {

// Edges along one line of pixels, by a hysteresis on the grey level: an edge
// counts once the level has moved more than the threshold and come back by
// a quarter of its steepest step. Edges alternate, the first where the line
// turns dark (position of its first dark pixel), the next where it turns
// light again (its first light pixel).
// The threshold enters only as the test of the level's range against it,
// so every threshold that gives each test made the same outcome finds the
// same edges: those from lowest to highest.
struct ThresholdSpan {
    int32_t lowest = 0;
    int32_t highest = INT32_MAX;

    bool holds(int32_t threshold) const { return threshold >= lowest && threshold <= highest; }
};

struct LineEdges {
    int32_t count = 0;
    int32_t contrast = 0; // the largest swing seen at an edge
    ThresholdSpan alike;
};

// What steps that make no edge leave in the detector: the range they take
// the levels into, the widest range their tests met unarmed and the
// narrowest armed (-1 where none), and their steepest steps down and up
// where steeper than any before (0 where not), at the first step of each.
struct StepRun {
    int32_t high = 0;
    int32_t low = 0;
    int32_t widestUnarmed = -1;
    int32_t narrowestArmed = -1;
    int32_t fall = 0;
    int32_t fallAt = 0;
    int32_t rise = 0;
    int32_t riseAt = 0;
};

// The detector's state between two pixels of a line, so that a faster scan
// can take in stretches where it provably makes no edge.
class EdgeTracker {
public:
    EdgeTracker(int32_t first, int32_t threshold, int16_t* edges, int32_t capacity)
        : high_(first), low_(first), threshold_(threshold), edges_(edges), capacity_(capacity) {}

    // Pixel t (from 1) of the line, previous being pixel t - 1.
    void step(int32_t t, int32_t previous, int32_t current) {
        if (testArmed()) {
            // An edge is only where the level actually stepped that way.
            if (wantFall_) {
                if (fall_ < 0 && low_ - current < fall_ / 4) {
                    record(fallAt_);
                    high_ = low_;
                    wantFall_ = false;
                }
            } else if (rise_ > 0 && high_ - current > rise_ / 4) {
                record(riseAt_);
                low_ = high_;
                wantFall_ = true;
            }
        }
        const int32_t change = current - previous;
        if (change < fall_) {
            fall_ = change;
            fallAt_ = t;
        } else if (change > rise_) {
            rise_ = change;
            riseAt_ = t;
        }
        high_ = std::max(high_, previous);
        low_ = std::min(low_, previous);
    }

    // What a faster scan reads to find where the next edge may be.
    int32_t high() const { return high_; }
    int32_t low() const { return low_; }
    int32_t threshold() const { return threshold_; }
    int32_t steepestFall() const { return -fall_; }
    int32_t steepestRise() const { return rise_; }
    bool wantsFall() const { return wantFall_; }

    // Steps that make no edge, taken in at once (see StepRun).
    void passOver(const StepRun& run) {
        high_ = run.high;
        low_ = run.low;
        if (run.widestUnarmed >= 0)
            alike_.lowest = std::max(alike_.lowest, run.widestUnarmed);
        if (run.narrowestArmed >= 0)
            alike_.highest = std::min(alike_.highest, run.narrowestArmed - 1);
        if (run.fall > 0) {
            fall_ = -run.fall;
            fallAt_ = run.fallAt;
        }
        if (run.rise > 0) {
            rise_ = run.rise;
            riseAt_ = run.riseAt;
        }
    }

    // A line that ends light after its last dark run.
    LineEdges finish() {
        if (!wantFall_ && rise_ > 0 && testArmed())
            record(riseAt_);
        return {count_, contrast_, alike_};
    }

private:
    bool testArmed() {
        const int32_t range = high_ - low_;
        if (range > threshold_) {
            alike_.highest = std::min(alike_.highest, range - 1);
            return true;
        }
        alike_.lowest = std::max(alike_.lowest, range);
        return false;
    }

    void record(int32_t at) {
        if (count_ < capacity_)
            edges_[count_++] = static_cast<int16_t>(at);
        contrast_ = std::max(contrast_, high_ - low_);
        fall_ = 0;
        rise_ = 0;
    }

    int32_t high_;
    int32_t low_;
    int32_t threshold_;
    int16_t* edges_;
    int32_t capacity_;
    int32_t fall_ = 0; // steepest step down since the last edge (0 or less)
    int32_t fallAt_ = 0;
    int32_t rise_ = 0; // steepest step up since the last edge
    int32_t riseAt_ = 0;
    int32_t count_ = 0;
    int32_t contrast_ = 0;
    ThresholdSpan alike_;
    bool wantFall_ = true;
};

// At most one edge a pixel, so n entries always suffice; capacity still bounds them.
LineEdges detectEdges(const uint8_t* pixels, int32_t n, int32_t threshold, int16_t* edges,
                      int32_t capacity);

} // namespace Qr
