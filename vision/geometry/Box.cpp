/*
 * Moves, scales and rasterizes an axis-aligned box held as two float corners. Transforms act on
 * the centre alone and rebuild the corners around it, so the size is kept and a rotation does not
 * tilt the box. Pixel output goes through one pair of rounding helpers, which keeps the integer
 * bounds and the rasterized span in agreement.
 */
#include "vision/geometry/Box.h"

#include "vision/geometry/Angle.h"
#include "vision/geometry/IntBox.h"

#include <cstdio>

namespace VC {

namespace {

constexpr float kHalf = 0.5f;

// First and last pixel whose centre lies in (low, high], truncated toward zero.
int32_t firstPixel(float low) {
    return truncToInt(static_cast<double>(low) + 0.5);
}
int32_t lastPixel(float high) {
    return truncToInt(static_cast<double>(high) - 0.5);
}

} // namespace

void Box::moveCenterTo(const FloatPoint& center) {
    // Both half sizes are needed before p0 is overwritten. A 4 by 2 box moved to (10, 10) spans
    // (8, 9) to (12, 11).
    const float halfWidth = (p1.x - p0.x) * kHalf;
    const float halfHeight = (p1.y - p0.y) * kHalf;
    p0 = FloatPoint(center.x - halfWidth, center.y - halfHeight);
    p1 = FloatPoint(center.x + halfWidth, center.y + halfHeight);
}

void Box::transform(const Transform& t) {
    moveCenterTo(t.apply(getCenter()));
}

void Box::inverseTransform(const Transform& t) {
    moveCenterTo(t.applyInverse(getCenter()));
}

int Box::downscale(int32_t levels) {
    // Halves the coordinates once per level, so 8 to 24 becomes 2 to 6 after two; zero or negative
    // levels change nothing.
    for (int32_t i = 0; i < levels; ++i) {
        p0 = FloatPoint(p0.x * kHalf, p0.y * kHalf);
        p1 = FloatPoint(p1.x * kHalf, p1.y * kHalf);
    }
    return kShapeDone;
}

void Box::print() const {
    std::printf("Box: {%.2f, %.2f} to {%.2f, %.2f}\n", static_cast<double>(p0.x),
                static_cast<double>(p0.y), static_cast<double>(p1.x), static_cast<double>(p1.y));
}

Box Box::getBoundingBox() const {
    return *this;
}

IntBox Box::getBoundingIntBox() const {
    return IntBox(firstPixel(p0.x), firstPixel(p0.y), lastPixel(p1.x), lastPixel(p1.y));
}

int Box::rasterize(StreakList& streaks) const {
    // The row range comes before the column range here, unlike the x, y order of IntBox above.
    return rasterizeSpan(streaks, firstPixel(p0.y), lastPixel(p1.y), firstPixel(p0.x),
                         lastPixel(p1.x));
}

int Box::transformAndRasterize(const Transform& t, StreakList& streaks) const {
    Box moved(*this);
    moved.transform(t);
    return moved.rasterize(streaks);
}

int Box::getOutline(PointList& outline) const {
    // Checked before the count is reset, so a list that is too short keeps its contents.
    if (outline.capacity < kOutlineCorners)
        return kShapeOutlineTooShort;
    outline.count = 0;
    outline.append(FloatPoint(p0.x, p0.y));
    outline.append(FloatPoint(p1.x, p0.y));
    outline.append(FloatPoint(p1.x, p1.y));
    outline.append(FloatPoint(p0.x, p1.y));
    return kShapeDone;
}

bool Box::contains(const FloatPoint& p) const {
    // All four sides are inclusive, unlike the pixel rule; a NaN coordinate fails the comparisons
    // and counts as outside.
    return p0.x <= p.x && p.x <= p1.x && p0.y <= p.y && p.y <= p1.y;
}

FloatPoint Box::getCenter() const {
    return FloatPoint((p1.x - p0.x) * kHalf + p0.x, (p1.y - p0.y) * kHalf + p0.y);
}

} // namespace VC
