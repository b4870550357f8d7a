#pragma once

#include <cstdint>

namespace VC {

// Gradient classes of the samples of a row.
constexpr int32_t kNoClass = 0;
constexpr int32_t kRisingClass = 1;
constexpr int32_t kFallingClass = -1;

// Profiles hold grey levels in 1/1024.
constexpr int64_t kProfileScale = 1024;

// How one row of an edge search is read: its length, the smoothing reach,
// the samples compared on either side, and the least difference of their
// means (in 1/1024 level) that counts as a gradient.
struct RowGradientShape {
    int32_t columns = 0;
    int32_t smoothingReach = 0;
    int32_t window = 1;
    int64_t threshold = 0;
};

// The int32 values of work memory rowGradientClasses needs for the shape;
// -1 when it does not fit in 64 bits.
int64_t rowGradientWorkValues(const RowGradientShape& shape);

// The class of each sample of a row. A zero sample lies outside the image
// and counts in no mean. The row is first smoothed: each sample becomes the
// mean of the samples within smoothingReach of it. Each sample but the
// first and last then compares the mean of the `window` samples after it
// with that of the `window` before it: kRisingClass when the difference is
// at least threshold above zero, kFallingClass when at least threshold below,
// kNoClass otherwise or when either side holds no sample.
void rowGradientClasses(const uint8_t* samples, const RowGradientShape& shape, int32_t* work,
                        int32_t* classes);

} // namespace VC
