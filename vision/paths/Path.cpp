/*
 * Holds the limits and the sample count that keep path sampling in range.
 */
#include "vision/paths/Path.h"

#include "vision/geometry/Angle.h"

#include <cmath>

namespace VC {

int Path::getOutline(PointList&) const {
    return kShapeNotSupported;
}

namespace {

// A NaN rate fails both comparisons and is refused.
bool isUsableRate(float rate) {
    return rate >= kMinSampleRate && rate <= kMaxSampleRate;
}

} // namespace

bool Path::hasUsableRates() const {
    return isUsableRate(spineSampleRate) && isUsableRate(spanSampleRate);
}

int32_t sampleCount(float length, float rate) {
    // The product is formed in single precision before it is widened.
    const int32_t count = truncToInt(static_cast<double>(length * rate));
    return count > 0 ? count : 0;
}

bool isWithinPathRange(float value) {
    return std::fabs(value) <= kMaxPathCoordinate;
}

} // namespace VC
