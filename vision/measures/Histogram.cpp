/*
 * Counts the grey levels of a region and picks the thresholds that divide them into classes.
 * computeHistogram fills the bins from the image, then findThresholds smooths and rescales those
 * bins in place, looks for the best valley between two peaks, and tries a second valley on each
 * side of it. When no valley exists, an iterative search over class means takes over, with a fixed
 * middle value behind it. The steps share the bins and the threshold list, so raw counts have to
 * be read before findThresholds, and the bins filled again before another run.
 */
#include "vision/measures/Histogram.h"

#include "vision/base/WorkBuffer.h"
#include "vision/images/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VC {

namespace {

constexpr int32_t kLastBin = Histogram::kBinCount - 1;
constexpr int32_t kSmoothingPasses = 3;
constexpr int32_t kSmoothingReach = 3;
// Bins of at most this count take no log share when rescaled.
constexpr uint32_t kLogFloor = 4;
constexpr float kLogShare = 10.0f;
constexpr float kLinearShare = 90.0f;
// A valley bin higher than this damps the peaks beside it.
constexpr uint32_t kValleyDampFrom = 25;
constexpr float kBalanceWeight = 100.0f;
// Both halves scoring below this keep the single split.
constexpr int32_t kStrongSplitScore = 200;
constexpr int32_t kFallbackThreshold = 127;
constexpr int32_t kIterationRounds = 10;
constexpr int64_t kCloseMeans = 10;
constexpr int32_t kSettledMove = 2;

// Caps at INT32_MAX because findSplit is public and may run on raw counts: two peak leads of 50000
// multiply to 2.5e9, which no longer fits 32 bits.
int32_t saturateScore(int64_t score) {
    return static_cast<int32_t>(std::min<int64_t>(score, INT32_MAX));
}

} // namespace

// Either buffer may come back null. Construction still completes, and hasStorage() reports whether
// the object can be used.
Histogram::Histogram(BlockHeap* storageHeap) : heap(storageHeap) {
    bins = reinterpret_cast<uint32_t*>(takeWorkBuffer(heap, kBinCount * sizeof(uint32_t)));
    thresholds = takeWorkBuffer(heap, kThresholdCapacity);
    clear();
}

Histogram::~Histogram() {
    giveBackWorkBuffer(heap, bins);
    giveBackWorkBuffer(heap, thresholds);
}

void Histogram::clear() {
    if (bins)
        std::memset(bins, 0, kBinCount * sizeof(uint32_t));
    if (thresholds)
        std::memset(thresholds, 0, kThresholdCapacity);
    thresholdCount = 0;
}

uint32_t Histogram::total() const {
    if (bins == nullptr)
        return 0;
    uint32_t sum = 0;
    for (int32_t i = 0; i < kBinCount; ++i)
        sum += bins[i];
    return sum;
}

// Each pass replaces a bin by the rounded-down mean of itself and up to three neighbours on each
// side. A lone 700 in bin 100 becomes 100 in each of bins 97 to 103 after one pass. The caller
// must have checked that the bins exist.
void Histogram::smoothBins() {
    uint32_t previous[kBinCount];
    for (int32_t pass = 0; pass < kSmoothingPasses; ++pass) {
        // Averages read from this copy; reading the bins directly would mix values already
        // smoothed in this pass into their right-hand neighbours.
        std::memcpy(previous, bins, sizeof(previous));
        for (int32_t i = 0; i < kBinCount; ++i) {
            const int32_t from = std::max(0, i - kSmoothingReach);
            const int32_t to = std::min(kLastBin, i + kSmoothingReach);
            uint64_t sum = 0;
            for (int32_t j = from; j <= to; ++j)
                sum += previous[j];
            // Divides by the real window size, since the window shrinks at the ends: bin 0
            // averages only bins 0 to 3.
            bins[i] = static_cast<uint32_t>(sum / static_cast<uint64_t>(to - from + 1));
        }
    }
}

// Log share for the shape of the small bins, linear share for the peaks.
void Histogram::rescaleBins() {
    const float largest = static_cast<float>(*std::max_element(bins, bins + kBinCount));
    // A largest count of 1 has logarithm 0 and would divide by zero below; an empty histogram
    // leaves here too.
    if (!(largest > 1.0f))
        return;
    const float logLargest = std::log(largest);
    for (int32_t i = 0; i < kBinCount; ++i) {
        const float v = static_cast<float>(bins[i]);
        const float logV = bins[i] > kLogFloor ? std::log(v) : 0.0f;
        // With a largest count of 1000, a bin of 100 gets 6.67 from the logarithm and 9 from the
        // linear part, stored as 15. The scale stays within 100, which the damping and the strong
        // split score rely on.
        bins[i] = static_cast<uint32_t>(logV / logLargest * kLogShare + v / largest * kLinearShare);
    }
}

// Values must lie in 0..255 to survive the narrowing to a byte. Once the list is full, further
// values are dropped silently.
void Histogram::appendThreshold(int32_t value) {
    if (thresholdCount < kThresholdCapacity)
        thresholds[thresholdCount++] = static_cast<uint8_t>(value);
}

// One split when neither side splits well; else the better side's split too.
void Histogram::appendSplitThresholds() {
    const Split whole = findSplit(0, kLastBin);
    // No bin has a higher one on both sides, as with a single hump or an empty histogram. The
    // iterated threshold counts only if it converged.
    if (whole.score < 0) {
        const Iteration it = iterativeThreshold(kFallbackThreshold, 0, kLastBin);
        appendThreshold(it.code == kIterationConverged ? it.threshold : kFallbackThreshold);
        return;
    }
    // A found split has a higher bin on each side, so it is never bin 0 or 255 and both ranges
    // hold at least one bin.
    const Split below = findSplit(0, whole.bin - 1);
    const Split above = findSplit(whole.bin + 1, kLastBin);
    if (below.score < kStrongSplitScore && above.score < kStrongSplitScore) {
        appendThreshold(whole.bin);
    } else if (above.score < below.score) {
        // The lower side's bin goes in first to keep the list increasing. Equal scores take the
        // other branch and use the upper side.
        appendThreshold(below.bin);
        appendThreshold(whole.bin);
    } else {
        appendThreshold(whole.bin);
        appendThreshold(above.bin);
    }
}

int Histogram::findThresholds() {
    // Smoothing and rescaling use the bins without a null check of their own.
    if (!hasStorage())
        return kHistogramNoMemory;
    thresholdCount = 0;
    smoothBins();
    rescaleBins();
    appendThreshold(0);
    appendSplitThresholds();
    appendThreshold(kLastBin);
    return kHistogramDone;
}

// Scores each candidate valley by the heights of the peaks on both sides above
// it and by how evenly the mass (weighted by distance) lies on the two sides.
Histogram::Split Histogram::findSplit(int32_t start, int32_t end) const {
    Split best{-1, -1};
    if (bins == nullptr)
        return best;
    start = std::max(start, 0);
    end = std::min(end, kLastBin);
    for (int32_t c = start; c <= end; ++c) {
        int64_t peakBelow = 0;
        int64_t massBelow = 0;
        for (int32_t j = start; j <= c; ++j) {
            peakBelow = std::max<int64_t>(peakBelow, bins[j]);
            massBelow += static_cast<int64_t>(c - j) * bins[j];
        }
        int64_t peakAbove = 0;
        int64_t massAbove = 0;
        for (int32_t j = c + 1; j <= end; ++j) {
            peakAbove = std::max<int64_t>(peakAbove, bins[j]);
            massAbove += static_cast<int64_t>(j - c) * bins[j];
        }
        const uint32_t valley = bins[c];
        peakBelow -= valley;
        peakAbove -= valley;
        // Damping shrinks with the valley's height: at 50 the factor is 0.5, so a peak lead of 40
        // counts as 20. At 100 or more nothing positive remains and the candidate is skipped.
        if (valley > kValleyDampFrom) {
            const float damping = 1.0f - static_cast<float>(valley) / 100.0f;
            peakBelow = static_cast<int64_t>(static_cast<float>(peakBelow) * damping);
            peakAbove = static_cast<int64_t>(static_cast<float>(peakAbove) * damping);
        }
        if (peakBelow <= 0 || peakAbove <= 0)
            continue;
        // Neither mass can be zero here, because each side has a bin higher than the valley at a
        // distance of at least one.
        float balance = static_cast<float>(massBelow) / static_cast<float>(massAbove);
        if (balance > 1.0f)
            balance = 1.0f / balance;
        const int32_t score =
            saturateScore(peakAbove * peakBelow + static_cast<int64_t>(kBalanceWeight * balance));
        // The strict comparison keeps the lowest bin among equal scores.
        if (score > best.score)
            best = {c, score};
    }
    return best;
}

// Moves the threshold to the middle of the two class means until it settles.
Histogram::Iteration Histogram::iterativeThreshold(int32_t start, int32_t low, int32_t high) const {
    if (low == -1)
        low = 0;
    if (start == -1)
        start = static_cast<int32_t>((static_cast<int64_t>(low) + high) / 2);
    low = std::max(low, 0);
    high = std::min(high, kLastBin);
    int32_t t = start;
    if (bins == nullptr)
        return {t, kIterationNoPixels};
    for (int32_t round = 0; round < kIterationRounds; ++round) {
        int64_t n1 = 0, s1 = 0, n2 = 0, s2 = 0;
        for (int32_t j = low; j <= high; ++j) {
            if (j < t) {
                n1 += bins[j];
                s1 += static_cast<int64_t>(j) * bins[j];
            } else {
                n2 += bins[j];
                s2 += static_cast<int64_t>(j) * bins[j];
            }
        }
        int64_t next = 0;
        bool converging = false;
        if (n2 > 0 && n1 > 0) {
            const int64_t m1 = s1 / n1;
            const int64_t m2 = s2 / n2;
            // Means this near are treated as one class, and the current threshold is returned
            // unmoved.
            if (m2 - m1 <= kCloseMeans)
                return {t, kIterationMeansClose};
            // The added 1 rounds halves up: means 50 and 151 give 101.
            next = (m1 + m2 + 1) / 2;
            converging = true;
        } else if (n2 > 0) {
            // All pixels lie at or above the threshold, so it jumps to their mean. If it is there
            // already, one step up lets the next round put that bin in the lower class. Such moves
            // never count as converged, however small.
            next = s2 / n2;
            if (next == t)
                ++next;
        } else {
            if (n1 == 0)
                return {t, kIterationNoPixels};
            next = s1 / n1;
            if (next == t)
                --next;
        }
        // Clamping needs low <= high; a reversed range has counted no pixels and has returned by
        // now.
        next = std::clamp<int64_t>(next, low, high);
        const int64_t moved = next - t;
        t = static_cast<int32_t>(next);
        if (converging && std::abs(moved) < kSettledMove)
            return {t, kIterationConverged};
    }
    return {t, kIterationNotConverged};
}

int computeHistogram(const GrayImage& image, const StreakList& streaks, Histogram& histogram) {
    if (!histogram.hasStorage())
        return kHistogramNoMemory;
    // Also empties the threshold list, so thresholds from an earlier region do not outlive their
    // bins.
    histogram.clear();
    uint32_t counted = 0;
    for (int32_t i = 0; i < streaks.count; ++i) {
        const Streak& s = streaks.elements[i];
        if (s.row < 0 || s.row >= image.height)
            continue;
        const int32_t first = std::max<int32_t>(s.start, 0);
        const int32_t last = std::min<int32_t>(s.end, image.width - 1);
        const uint8_t* row = image.row(s.row);
        // Both ends are inclusive. A pixel covered by two streaks is counted twice.
        for (int32_t x = first; x <= last; ++x)
            ++histogram.bins[row[x]];
        // A streak wholly left or right of the image leaves last before first; the maximum makes
        // it add 0 instead of a negative length.
        counted += static_cast<uint32_t>(std::max(0, last - first + 1));
    }
    return counted == 0 ? kHistogramNoPixels : kHistogramDone;
}

} // namespace VC
