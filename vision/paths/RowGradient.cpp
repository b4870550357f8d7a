#include "vision/paths/RowGradient.h"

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

// Means of the non-zero values of a sliding window, taken a block at a time:
// the sums and counts in one pass, then the means in one loop of divisions
// that the compiler vectorises. The quotient of two doubles, rounded down,
// is exact for numerators below 2^52 (the values are not negative).
constexpr int32_t kMeansAtOnce = 256;

// out[p] for p = first .. last: the mean of the non-zero values
// p - behind .. p + ahead times scale, rounded down, or `none`. The values
// are padded with zeros, which add to neither sum nor count, so the windows
// at the ends of a row need no clipping.
void slidingMeans(const int32_t* values, int32_t first, int32_t last, int32_t behind, int32_t ahead,
                  int64_t scale, int32_t none, int32_t* out) {
    int64_t sum = 0;
    int32_t taken = 0;
    for (int32_t i = first - behind - 1; i < first + ahead; ++i) {
        sum += values[i];
        taken += values[i] != 0 ? 1 : 0;
    }
    // An empty window divides `none` by one.
    double numerators[kMeansAtOnce];
    double divisors[kMeansAtOnce];
    for (int32_t start = first; start <= last; start += kMeansAtOnce) {
        const int32_t n = std::min(kMeansAtOnce, last + 1 - start);
        const int32_t* entering = values + start + ahead;
        const int32_t* leaving = values + start - behind - 1;
        for (int32_t k = 0; k < n; ++k) {
            sum += entering[k] - leaving[k];
            taken += (entering[k] != 0 ? 1 : 0) - (leaving[k] != 0 ? 1 : 0);
            numerators[k] = taken == 0 ? none : static_cast<double>(sum * scale);
            divisors[k] = taken == 0 ? 1 : taken;
        }
        for (int32_t k = 0; k < n; ++k)
            out[start + k] = static_cast<int32_t>(numerators[k] / divisors[k]);
    }
}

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
    slidingMeans(values, 0, columns - 1, reach, reach, kProfileScale, 0, profile);
}

constexpr int32_t kNoMean = -1;

// means[j]: the mean of the non-zero values j .. j + window - 1, or kNoMean,
// for j from 1 - window to columns - 1: every window a sample compares.
void windowMeans(const int32_t* profile, int32_t columns, int32_t window, int32_t* means) {
    slidingMeans(profile, 1 - window, columns - 1, 0, window - 1, 1, kNoMean, means);
}

int32_t gradientClass(int64_t difference, int64_t threshold) {
    // No difference is no gradient, even at a threshold of 0: a flat band
    // would otherwise be one long falling run.
    if (difference < 0 && difference <= -threshold)
        return kFallingClass;
    if (difference > 0 && difference >= threshold)
        return kRisingClass;
    return kNoClass;
}

// The samples after k are the window starting at k + 1, those before it the
// one starting at k - window.
void classesFromMeans(const int32_t* means, int32_t columns, int32_t window, int64_t threshold,
                      int32_t* classes) {
    classes[0] = kNoClass;
    for (int32_t k = 1; k < columns - 1; ++k) {
        const int32_t after = means[k + 1];
        const int32_t before = means[k - window];
        const bool both = after != kNoMean && before != kNoMean;
        classes[k] = gradientClass(both ? int64_t{after} - before : 0, threshold);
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
