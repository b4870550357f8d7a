/*
 * Rounds a point to the nearest quarter pixel for the inline sampler: 2.3 becomes position 9, or
 * 2.25.
 */
#include "vision/images/QuarterPixelSampler.h"

#include "vision/geometry/Angle.h"
#include "vision/geometry/Point.h"

namespace VC {

uint8_t sampleQuarterPixel(const GrayImage& image, const FloatPoint& point) {
    return sampleQuarterPosition(image, truncToInt(point.x * 4.0f + 0.5f),
                                 truncToInt(point.y * 4.0f + 0.5f));
}

} // namespace VC
