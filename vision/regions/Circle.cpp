/*
 * Computes with a circle held as a centre and a radius: moving, halving, bounds, pixel runs,
 * outline points and a point test. The integer box is derived from the float one, and
 * transformAndRasterize moves a copy before rasterizing it, so the circle itself stays put.
 * Filling a list reports by status code.
 */
#include "vision/regions/Circle.h"

#include "vision/geometry/Angle.h"
#include "vision/geometry/Box.h"
#include "vision/geometry/IntBox.h"
#include "vision/regions/StreakOps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace VC {

void Circle::transform(const Transform& t) {
    center = t.apply(center);
}

void Circle::inverseTransform(const Transform& t) {
    center = t.applyInverse(center);
}

int Circle::downscale(int32_t levels) {
    // A count of zero or less changes nothing; two levels turn a radius of 8 into 2.
    for (int32_t i = 0; i < levels; ++i) {
        center.x *= 0.5f;
        center.y *= 0.5f;
        radius *= 0.5f;
    }
    return kShapeDone;
}

void Circle::print() const {
    std::printf("Circle: center={%.2f, %.2f}, radius=%.2f\n", center.x, center.y, radius);
}

Box Circle::getBoundingBox() const {
    return Box(center.x - radius, center.y - radius, center.x + radius, center.y + radius);
}

IntBox Circle::getBoundingIntBox() const {
    return getBoundingBox().getBoundingIntBox();
}

int Circle::rasterize(StreakList& streaks) const {
    const int status = beginStreaks(streaks);
    if (status != kShapeDone)
        return status;
    const float r2 = radius * radius;
    // Clamping keeps the rows within the streak limits, and 64-bit rows let the loop step past the
    // last one without overflow. Centre (10, 10) with radius 2 gives rows 8 to 11.
    const int64_t firstRow =
        std::max<int64_t>(truncToInt(center.y - radius + 0.5f), kStreakCoordMin);
    const int64_t lastRow =
        std::min<int64_t>(truncToInt(center.y + radius - 0.5f), kStreakCoordMax);
    for (int64_t row = firstRow; row <= lastRow; ++row) {
        const float e = static_cast<float>(row) + 0.5f - center.y;
        // Row 8 of that circle has e = -1.5 and half about 1.32, hence pixels 9 to 10. The zero
        // keeps the root real for a row that misses the circle.
        const float half = r2 > e * e ? std::sqrt(r2 - e * e) : 0.0f;
        const int32_t last = truncToInt(center.x + half - 0.5f);
        const int32_t first = truncToInt(center.x - half + 0.5f);
        if (last < first)
            continue;
        const int appended = appendClampedStreak(streaks, row, first, last);
        if (appended != kShapeDone)
            return appended;
    }
    return kShapeDone;
}

int Circle::transformAndRasterize(const Transform& t, StreakList& streaks) const {
    Circle moved(*this);
    moved.transform(t);
    return moved.rasterize(streaks);
}

int Circle::getOutline(PointList& outline) const {
    if (outline.capacity < kOutlineCorners)
        return kShapeOutlineTooShort;
    outline.count = 0;
    const int32_t n = outline.capacity;
    // The last point stops one step short of a full turn, so the first is not repeated: 8 places
    // give 0 to 315 degrees.
    const float step = kTwoPi / static_cast<float>(n);
    float phi = 0.0f;
    for (int32_t k = 0; k < n; ++k) {
        outline.append(
            FloatPoint(radius * std::cos(phi) + center.x, radius * std::sin(phi) + center.y));
        phi += step;
    }
    return kShapeDone;
}

bool Circle::contains(const FloatPoint& p) const {
    const float dx = p.x - center.x;
    const float dy = p.y - center.y;
    return std::sqrt(dx * dx + dy * dy) <= radius;
}

FloatPoint Circle::getCenter() const {
    return center;
}

float Circle::area() const {
    return radius * kPi * radius;
}

} // namespace VC
