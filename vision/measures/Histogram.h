#pragma once

#include "vision/base/BlockHeap.h"
#include "vision/geometry/Streak.h"

#include <cstdint>

namespace VC {

class GrayImage;

// Results of computeHistogram and findThresholds.
constexpr int kHistogramDone = 0;
constexpr int kHistogramNoMemory = 1; // the bins or the threshold list could not be had
constexpr int kHistogramNoPixels = 4; // empty region, or none of it inside the image

// Codes of iterativeThreshold.
constexpr int kIterationConverged = 0;
constexpr int kIterationMeansClose = 1;
constexpr int kIterationNotConverged = 2;
constexpr int kIterationNoPixels = 3;

// Grey-level counts of a region and the thresholds that split them into
// classes. The buffers come from the heap given (null: the ordinary
// allocator) and go back to it.
class Histogram {
public:
    static constexpr int32_t kBinCount = 256;
    static constexpr int32_t kThresholdCapacity = 32;

    struct Split {
        int32_t bin;   // -1: no split
        int32_t score; // -1: no split
    };
    struct Iteration {
        int32_t threshold;
        int32_t code;
    };

    explicit Histogram(BlockHeap* storageHeap = nullptr);
    ~Histogram();
    Histogram(const Histogram&) = delete;
    Histogram& operator=(const Histogram&) = delete;

    bool hasStorage() const { return bins != nullptr && thresholds != nullptr; }
    // Zeroes the bins and empties the threshold list.
    void clear();
    uint32_t total() const;

    // Smooths and rescales the bins to 0..100 (they are changed), then lists
    // 0, one or two thresholds in increasing order, and 255.
    int findThresholds();
    Split findSplit(int32_t start, int32_t end) const;
    // start -1: the middle of low..high; low -1: 0.
    Iteration iterativeThreshold(int32_t start, int32_t low, int32_t high) const;

    BlockHeap* heap = nullptr;
    uint32_t* bins = nullptr;
    uint8_t* thresholds = nullptr;
    int32_t thresholdCount = 0;

private:
    void smoothBins();
    void rescaleBins();
    void appendThreshold(int32_t value);
    void appendSplitThresholds();
};

// Counts the pixels of the image under the streaks (clipped to the image).
int computeHistogram(const GrayImage& image, const StreakList& streaks, Histogram& histogram);

} // namespace VC
