#pragma once

#include "vision/geometry/Point.h"

#include <cstdint>

namespace VC {

// y = slope x + yIntercept. A vertical line has an infinite slope, its x in
// xIntercept and +infinity as yIntercept; a horizontal line has an infinite
// xIntercept.
class LineEquation {
public:
    LineEquation() = default;
    // The line through both points; equal points give the horizontal line
    // through them with xIntercept -infinity.
    LineEquation(const FloatPoint& p1, const FloatPoint& p2);

    static LineEquation fromSlope(float slope, float value, bool valueIsYIntercept);

    // Unsigned perpendicular distance.
    float distanceTo(const FloatPoint& p);
    // atan(slope) in radians.
    float angle() const;
    // False when the lines do not meet (parallel, or both vertical).
    bool intersect(const LineEquation& other, FloatPoint& point) const;

    bool isVertical() const;

    float slope = 0.0f;
    float sine = 0.0f;
    uint8_t sineValid = 0;
    float xIntercept = 0.0f;
    float yIntercept = 0.0f;
};

// Least squares through the points, y on x or x on y, whichever leaves the
// smaller residual (ties: y on x). 0, or 1 with fewer than two points or all
// points equal.
int fitLine(const PointList& points, LineEquation& line);

} // namespace VC
