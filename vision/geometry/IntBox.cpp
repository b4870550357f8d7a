/*
 * Box of whole pixels whose last row and column belong to it. Transforms move only the centre and
 * rebuild the corners from the old pixel counts, so the box stays axis-aligned even under a
 * rotation. Drawing is handed to rasterizeSpan, and the outline to the real-valued bounding box.
 */
#include "vision/geometry/IntBox.h"

#include "vision/geometry/Angle.h"
#include "vision/geometry/Box.h"

#include <cmath>
#include <cstdio>

namespace VC {

namespace {

constexpr double kHalf = 0.5;

// Pixel counts and far edges in 64 bits: the corners may come from files.
int64_t pixelCount(int32_t first, int32_t last) {
    return static_cast<int64_t>(last) - static_cast<int64_t>(first) + 1;
}

float farEdge(int32_t last) {
    return static_cast<float>(static_cast<int64_t>(last) + 1);
}

// Centre of the covered area, not of the corner pixels: 2..5 has 4 pixels and gives 4 * 0.5 + 2 =
// 4.0.
float centerOf(int32_t first, int32_t last) {
    return static_cast<float>(static_cast<double>(pixelCount(first, last)) * kHalf + first);
}

// The whole last pixel counts, so 5.9 is within 2..5 and 6.0 is not. A NaN fails both comparisons
// and is outside.
bool truncatedWithin(float value, int32_t first, int32_t last) {
    const double cell = std::trunc(static_cast<double>(value));
    return first <= cell && cell <= last;
}

} // namespace

// The counts are read before either corner changes. Moving 2..5 to centre 10.0 gives x0 = 10 - 2 =
// 8 and a last column of 8 + 4 - 1 = 11.
void IntBox::moveCenterTo(const FloatPoint& center) {
    const int64_t width = pixelCount(p0.x, p1.x);
    const int64_t height = pixelCount(p0.y, p1.y);
    const int32_t x0 =
        truncToInt(static_cast<double>(center.x) - static_cast<double>(width) * kHalf);
    const int32_t y0 =
        truncToInt(static_cast<double>(center.y) - static_cast<double>(height) * kHalf);
    p1 = IntPoint(truncToInt(static_cast<double>(x0 + width - 1)),
                  truncToInt(static_cast<double>(y0 + height - 1)));
    p0 = IntPoint(x0, y0);
}

void IntBox::transform(const Transform& t) {
    moveCenterTo(t.apply(getCenter()));
}

void IntBox::inverseTransform(const Transform& t) {
    moveCenterTo(t.applyInverse(getCenter()));
}

int IntBox::downscale(int32_t levels) {
    for (int32_t i = 0; i < levels; ++i) {
        // Both corners are halved as coordinates, rounding toward zero at each level: 3..8 becomes
        // 1..4. Zero or negative levels leave the box as it is.
        p0 = IntPoint(p0.x / 2, p0.y / 2);
        p1 = IntPoint(p1.x / 2, p1.y / 2);
    }
    return kShapeDone;
}

void IntBox::print() const {
    std::printf("IntBox: {%d, %d} to {%d, %d}\n", p0.x, p0.y, p1.x, p1.y);
}

Box IntBox::getBoundingBox() const {
    return Box(static_cast<float>(p0.x), static_cast<float>(p0.y), farEdge(p1.x), farEdge(p1.y));
}

IntBox IntBox::getBoundingIntBox() const {
    return *this;
}

int IntBox::rasterize(StreakList& streaks) const {
    // Rows come first in this call, then columns.
    return rasterizeSpan(streaks, p0.y, p1.y, p0.x, p1.x);
}

int IntBox::transformAndRasterize(const Transform& t, StreakList& streaks) const {
    // The copy takes the move, which keeps this method const.
    IntBox moved(*this);
    moved.transform(t);
    return moved.rasterize(streaks);
}

// The corners of the covered area, which is the bounding box.
int IntBox::getOutline(PointList& outline) const {
    return getBoundingBox().getOutline(outline);
}

bool IntBox::contains(const FloatPoint& p) const {
    return truncatedWithin(p.x, p0.x, p1.x) && truncatedWithin(p.y, p0.y, p1.y);
}

FloatPoint IntBox::getCenter() const {
    return FloatPoint(centerOf(p0.x, p1.x), centerOf(p0.y, p1.y));
}

} // namespace VC
