#include "vision/regions/Rectangle.h"

#include "vision/geometry/Angle.h"
#include "vision/geometry/Box.h"
#include "vision/geometry/IntBox.h"
#include "vision/regions/StreakOps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace VC {

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kDegreesPerRadian = 57.295776f;
// Angles this close to a multiple of pi/2 are rasterised as an axis-aligned box.
constexpr float kAxisTolerance = 0.001f;
// Starting bounds of the corner search of the bounding box.
constexpr float kBoundingLimit = 1000000.0f;

// Rasterisation works in 1/1024 pixel.
constexpr int kFixedShift = 10;
constexpr int64_t kFixedOne = int64_t{1} << kFixedShift;
constexpr int64_t kFixedHalf = kFixedOne / 2;

bool near(float a, float b) {
    return std::fabs(a - b) < kAxisTolerance;
}

int64_t toFixed(float v) {
    return truncToInt(static_cast<double>(v) * kFixedOne + 0.5);
}

// Floor of v / 1024.
int64_t fixedFloor(int64_t v) {
    return v >> kFixedShift;
}

struct FixedPoint {
    int64_t x;
    int64_t y;
};

FixedPoint toFixed(const FloatPoint& p) {
    return {toFixed(p.x), toFixed(p.y)};
}

// x per y between two corners, in 1/1024 pixel. A side that is level in
// fixed point bounds no sampled row, so it needs no slope.
int64_t slopeBetween(const FixedPoint& a, const FixedPoint& b) {
    const int64_t dy = a.y - b.y;
    return dy == 0 ? 0 : (a.x - b.x) * kFixedOne / dy;
}

// x in 1/1024 pixel of the line through `through` with the slope, at height y.
// Only corners far beyond any image can overflow the product; they saturate.
int64_t lineX(const FixedPoint& through, int64_t slope, int64_t y) {
    int64_t offset = 0;
    if (__builtin_mul_overflow(y - through.y, slope, &offset))
        offset = ((y - through.y) < 0) == (slope < 0) ? INT64_MAX : INT64_MIN;
    return through.x + fixedFloor(offset);
}

// The corners of a turned rectangle, named by their place from the top.
struct CornerOrder {
    FixedPoint top, left, right, bottom;
};

CornerOrder orderCorners(FloatPoint corners[4]) {
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (corners[j].y < corners[i].y)
                std::swap(corners[i], corners[j]);
    const bool firstIsRight = corners[1].x > corners[2].x;
    const FloatPoint& right = firstIsRight ? corners[1] : corners[2];
    const FloatPoint& left = firstIsRight ? corners[2] : corners[1];
    return {toFixed(corners[0]), toFixed(left), toFixed(right), toFixed(corners[3])};
}

} // namespace

Rectangle::Rectangle(const FloatPoint& corner1, const FloatPoint& corner2, float radians)
    : center((corner1.x + corner2.x) * 0.5f, (corner1.y + corner2.y) * 0.5f),
      width(corner2.x - corner1.x), height(corner2.y - corner1.y), angle(radians) {}

Transform Rectangle::turnAboutCenter(float radians) const {
    Transform turn;
    turn.rotationOrigin = center;
    turn.rotationAngle = radians;
    turn.cosOfRotation = std::cos(radians);
    turn.sinOfRotation = std::sin(radians);
    return turn;
}

FloatPoint Rectangle::turnedOffset(float dx, float dy) const {
    return turnAboutCenter(angle).apply(FloatPoint(center.x + dx, center.y + dy));
}

FloatPoint Rectangle::toOwnFrame(const FloatPoint& p) const {
    return turnAboutCenter(-angle).apply(p);
}

FloatPoint Rectangle::getULPoint() const {
    return turnedOffset(-width / 2, -height / 2);
}
FloatPoint Rectangle::getURPoint() const {
    return turnedOffset(width / 2, -height / 2);
}
FloatPoint Rectangle::getLRPoint() const {
    return turnedOffset(width / 2, height / 2);
}
FloatPoint Rectangle::getLLPoint() const {
    return turnedOffset(-width / 2, height / 2);
}

float Rectangle::area() const {
    return width * height;
}

void Rectangle::transform(const Transform& t) {
    center = t.apply(center);
    angle = normalizeAngle(angle + t.rotationAngle);
}

void Rectangle::inverseTransform(const Transform& t) {
    center = t.applyInverse(center);
    angle = normalizeAngle(angle - t.rotationAngle);
}

int Rectangle::downscale(int32_t levels) {
    for (int32_t i = 0; i < levels; ++i) {
        center.x *= 0.5f;
        center.y *= 0.5f;
        width *= 0.5f;
        height *= 0.5f;
    }
    return kShapeDone;
}

void Rectangle::printAs(const char* kind) const {
    std::printf("%s: center={%.2f, %.2f}, width=%.2f, height=%.2f, angle=%.2f(rads) or "
                "%.2f(degs)\n",
                kind, center.x, center.y, width, height, angle, angle * kDegreesPerRadian);
}

void Rectangle::print() const {
    printAs("Rectangle");
}

Box Rectangle::getBoundingBox() const {
    float x0 = kBoundingLimit, y0 = kBoundingLimit;
    float x1 = -kBoundingLimit, y1 = -kBoundingLimit;
    for (const FloatPoint& c : {getULPoint(), getURPoint(), getLLPoint(), getLRPoint()}) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
    return Box(x0, y0, x1, y1);
}

IntBox Rectangle::getBoundingIntBox() const {
    return getBoundingBox().getBoundingIntBox();
}

namespace {

// The axis-aligned box of the given extents about the centre.
Box axisBox(const FloatPoint& center, float extentX, float extentY) {
    return Box(center.x - extentX / 2, center.y - extentY / 2, center.x + extentX / 2,
               center.y + extentY / 2);
}

// Each row is sampled on its centre line; a pixel belongs to the run when its
// centre lies right of the left side and not right of the right side.
int rasterizeTurned(const CornerOrder& c, StreakList& streaks) {
    const int64_t slopeLeft = slopeBetween(c.top, c.left);
    const int64_t slopeRight = slopeBetween(c.top, c.right);
    const int64_t firstRow = std::max<int64_t>(fixedFloor(c.top.y + kFixedHalf), kStreakCoordMin);
    const int64_t lastRow = std::min<int64_t>(fixedFloor(c.bottom.y - kFixedHalf), kStreakCoordMax);
    for (int64_t row = firstRow; row <= lastRow; ++row) {
        const int64_t y = row * kFixedOne + kFixedHalf;
        // Below a middle corner the side runs parallel to the opposite upper side.
        const int64_t xLeft =
            c.left.y < y ? lineX(c.bottom, slopeRight, y) : lineX(c.left, slopeLeft, y);
        const int64_t xRight =
            c.right.y < y ? lineX(c.bottom, slopeLeft, y) : lineX(c.right, slopeRight, y);
        const int64_t first = fixedFloor(xLeft + kFixedHalf);
        const int64_t last = fixedFloor(xRight - kFixedHalf);
        if (last < first)
            continue;
        const int status = appendClampedStreak(streaks, row, first, last);
        if (status != kShapeDone)
            return status;
    }
    return kShapeDone;
}

} // namespace

int Rectangle::rasterize(StreakList& streaks) const {
    const int status = beginStreaks(streaks);
    if (status != kShapeDone)
        return status;
    const float a = normalizeAngle(angle);
    if (near(a, 0.0f) || near(a, kPi) || near(a, -kPi))
        return axisBox(center, width, height).rasterize(streaks);
    if (near(a, kHalfPi) || near(a, -kHalfPi))
        return axisBox(center, height, width).rasterize(streaks);
    FloatPoint corners[4] = {getULPoint(), getURPoint(), getLLPoint(), getLRPoint()};
    return rasterizeTurned(orderCorners(corners), streaks);
}

int Rectangle::transformAndRasterize(const Transform& t, StreakList& streaks) const {
    Rectangle moved(*this);
    moved.transform(t);
    return moved.rasterize(streaks);
}

int Rectangle::getOutline(PointList& outline) const {
    if (outline.capacity < kOutlineCorners)
        return kShapeOutlineTooShort;
    outline.count = 0;
    outline.append(getULPoint());
    outline.append(getURPoint());
    outline.append(getLRPoint());
    outline.append(getLLPoint());
    return kShapeDone;
}

bool Rectangle::contains(const FloatPoint& p) const {
    const FloatPoint q = toOwnFrame(p);
    return center.x - width / 2 <= q.x && q.x <= center.x + width / 2 &&
           center.y - height / 2 <= q.y && q.y <= center.y + height / 2;
}

FloatPoint Rectangle::getCenter() const {
    return center;
}

} // namespace VC
