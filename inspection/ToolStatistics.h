#pragma once

#include <cstdint>

namespace Insp {

// Smallest and largest value seen since the last reset (-1 until the first).
template <class T> struct RangeTracker {
    void reset() {
        minimum = T(-1);
        maximum = T(-1);
        isSet = 0;
    }
    void update(T x) {
        if (!isSet) {
            minimum = maximum = x;
            isSet = 1;
            return;
        }
        if (x < minimum)
            minimum = x;
        if (x > maximum)
            maximum = x;
    }

    T minimum = T(-1);
    T maximum = T(-1);
    uint8_t isSet = 0;
};

using MinMaxTracker = RangeTracker<float>;
using IntMinMaxTracker = RangeTracker<int32_t>;

// The counts every sensor tool keeps over the runs; each kind adds the
// trackers of its own results.
struct ToolStatistics {
    void reset() {
        passedCount = 0;
        failedCount = 0;
        executionTime.reset();
    }
    void update(bool passed, float executionTimeMs) {
        executionTime.update(executionTimeMs);
        if (passed)
            ++passedCount;
        else
            ++failedCount;
    }

    uint32_t passedCount = 0;
    uint32_t failedCount = 0;
    MinMaxTracker executionTime;
};

// The statistics of a kind whose runs give a count (what the test conditions
// test) and a measure (the smallest and largest value of a run).
struct CountStatistics : ToolStatistics {
    void reset() {
        ToolStatistics::reset();
        count.reset();
        measure.reset();
    }

    IntMinMaxTracker count;
    IntMinMaxTracker measure;
};

} // namespace Insp
