#include "vision/paths/RowGradient.h"

#include "vision/paths/EdgeSearchKernels.h"

#include <algorithm>

namespace VC {
namespace {

// A window wider than the row holds the same samples as one as wide as it.
struct Reaches {
    explicit Reaches(const RowGradientShape& shape)
        : smoothing(std::clamp(shape.smoothingReach, 0, std::max(shape.columns, 0))),
          window(std::clamp(shape.window, 1, std::max(shape.columns, 1))),
          padding(std::max(smoothing, window) + 1) {}

    int32_t smoothing;
    int32_t window;
    int32_t padding;
};

int64_t paddedLength(const RowGradientShape& shape, const Reaches& reaches) {
    return int64_t{shape.columns} + 2 * int64_t{reaches.padding};
}

constexpr int32_t kLargestSample = 255;
constexpr int32_t kLargestProfile = kLargestSample * static_cast<int32_t>(kProfileScale);

// values[-padding .. columns + padding - 1], zero outside the row.
void padSamples(const uint8_t* samples, int32_t columns, int32_t padding, int32_t* values) {
    std::fill(values - padding, values, 0);
    for (int32_t k = 0; k < columns; ++k)
        values[k] = samples[k];
    std::fill(values + columns, values + columns + padding, 0);
}

// profile[k]: the mean of the non-zero values k - reach .. k + reach, in
// 1/1024 level; 0 when there are none. The padding stays zero.
void smoothedProfile(const int32_t* values, int32_t columns, int32_t reach, int32_t padding,
                     int32_t* profile) {
    std::fill(profile - padding, profile, 0);
    std::fill(profile + columns, profile + columns + padding, 0);
    edgeSearchKernels().slidingMeans(values, 0, columns - 1, reach, reach,
                                     static_cast<int32_t>(kProfileScale), kLargestSample, 0,
                                     profile);
}

constexpr int32_t kNoMean = -1;

// means[j]: the mean of the non-zero values j .. j + window - 1, or kNoMean,
// for j from 1 - window to columns - 1: every window a sample compares.
void windowMeans(const int32_t* profile, int32_t columns, int32_t window, int32_t* means) {
    edgeSearchKernels().slidingMeans(profile, 1 - window, columns - 1, 0, window - 1, 1,
                                     kLargestProfile, kNoMean, means);
}

// Window means differ by less than this, so a threshold beyond it acts as
// this one: the classes come from 32-bit differences.
constexpr int32_t kWidestDifference = kLargestProfile + 1;

// The samples after k are the window starting at k + 1, those before it the
// one starting at k - window. Free of branches, so that it vectorises.
void classesFromMeans(const int32_t* means, int32_t columns, int32_t window, int64_t threshold,
                      int32_t* classes) {
    const int32_t least =
        static_cast<int32_t>(std::clamp<int64_t>(threshold, -kWidestDifference, kWidestDifference));
    classes[0] = kNoClass;
    for (int32_t k = 1; k < columns - 1; ++k) {
        const int32_t after = means[k + 1];
        const int32_t before = means[k - window];
        const int32_t difference = after != kNoMean && before != kNoMean ? after - before : 0;
        // No difference is no gradient, even at a threshold of 0: a flat band
        // would otherwise be one long falling run.
        const bool falling = difference < 0 && difference <= -least;
        const bool rising = difference > 0 && difference >= least;
        classes[k] = falling ? kFallingClass : rising ? kRisingClass : kNoClass;
    }
    if (columns > 1)
        classes[columns - 1] = kNoClass;
}

} // namespace

int64_t rowGradientWorkValues(const RowGradientShape& shape) {
    if (shape.columns < 0)
        return -1;
    return 2 * paddedLength(shape, Reaches(shape));
}

void rowGradientClasses(const uint8_t* samples, const RowGradientShape& shape, int32_t* work,
                        int32_t* classes) {
    if (shape.columns <= 0)
        return;
    const Reaches reaches(shape);
    // Two padded arrays: the samples, then the window means, in the first;
    // the smoothed profile in the second.
    int32_t* first = work + reaches.padding;
    int32_t* profile = work + paddedLength(shape, reaches) + reaches.padding;
    padSamples(samples, shape.columns, reaches.padding, first);
    smoothedProfile(first, shape.columns, reaches.smoothing, reaches.padding, profile);
    windowMeans(profile, shape.columns, reaches.window, first);
    classesFromMeans(first, shape.columns, reaches.window, shape.threshold, classes);
}

} // namespace VC
