/*
 * Computes bounds, pixel runs, outline points and a point test for an ellipse that keeps its
 * centre, extents and angle in the Rectangle base. Bounds and rasterizing reduce the angle to one
 * turn and work from its sine and cosine; the outline and the point test instead go through the
 * base's own turning helpers.
 */
#include "vision/regions/Ellipse.h"

#include "vision/geometry/Angle.h"
#include "vision/geometry/Box.h"
#include "vision/regions/StreakOps.h"

#include <algorithm>
#include <cmath>

namespace VC {

namespace {

// Beyond this an angle is reduced at once: stepping by 2 pi would not end.
constexpr float kStepwiseTurnLimit = 1.0e4f;

// The angle in [0, 2 pi), by whole turns.
float intoOneTurn(float radians) {
    // The negated test also sends NaN to fmod; the result stays NaN, fails both loop conditions
    // and is returned.
    if (!(std::fabs(radians) <= kStepwiseTurnLimit))
        radians = std::fmod(radians, kTwoPi);
    // This loop has to come first: a tiny negative angle plus 2 pi can round to exactly 2 pi,
    // which the second loop then brings to 0.
    while (radians < 0.0f)
        radians += kTwoPi;
    while (radians >= kTwoPi)
        radians -= kTwoPi;
    return radians;
}

} // namespace

void Ellipse::print() const {
    printAs("Ellipse");
}

Box Ellipse::getBoundingBox() const {
    const float theta = intoOneTurn(angle);
    const float s = std::sin(theta);
    const float c = std::cos(theta);
    const float a = width / 2;
    const float b = height / 2;
    // Half extents of the turned ellipse along the image axes. For 4 x 2 at a quarter turn, s = 1
    // and c = 0 give a half height of 2 and a half width of 1.
    const float halfHeight = std::sqrt(b * b * c * c + a * a * s * s);
    const float halfWidth = std::sqrt(a * a * c * c + b * b * s * s);
    return Box(center.x - halfWidth, center.y - halfHeight, center.x + halfWidth,
               center.y + halfHeight);
}

// Row i is sampled on the line y = i; the run's ends solve the turned
// ellipse's equation for x there.
int Ellipse::rasterize(StreakList& streaks) const {
    const int status = beginStreaks(streaks);
    if (status != kShapeDone)
        return status;
    const float theta = intoOneTurn(angle);
    const float s = std::sin(theta);
    const float c = std::cos(theta);
    const float a = width / 2;
    const float b = height / 2;
    const float h = c * c * b * b + s * s * a * a;
    // An ellipse without extent has no pixels.
    if (!(h > 0.0f))
        return kShapeDone;
    const float halfHeight = std::sqrt(h);
    // For a row at offset t from the centre, the ends are x = (t * k -+ a * b * sqrt(h - t * t)) /
    // h. The k term shifts the run's middle sideways and is 0 for an unturned ellipse.
    const float k = (a * a - b * b) * (c * s);
    const float inverseH = 1.0f / h;
    const int64_t firstRow =
        std::max<int64_t>(truncToInt(center.y - halfHeight + 0.5f), kStreakCoordMin);
    const int64_t lastRow =
        std::min<int64_t>(truncToInt(center.y + halfHeight - 0.5f), kStreakCoordMax);
    float t = static_cast<float>(firstRow) - center.y;
    float u = t * k;
    // t and u advance in the loop header so that they stay in step with row when a row is skipped.
    for (int64_t row = firstRow; row <= lastRow; ++row, t += 1.0f, u += k) {
        // Truncated row limits can include a row outside the ellipse, where the root would be NaN.
        if (h - t * t < 0.0f)
            continue;
        const float w = a * b * std::sqrt(h - t * t);
        const int32_t last = truncToInt((w + u) * inverseH + center.x - 0.5f);
        const int32_t first = truncToInt((u - w) * inverseH + center.x + 0.5f);
        if (last < first)
            continue;
        const int appended = appendClampedStreak(streaks, row, first, last);
        if (appended != kShapeDone)
            return appended;
    }
    return kShapeDone;
}

int Ellipse::transformAndRasterize(const Transform& t, StreakList& streaks) const {
    Ellipse moved(*this);
    moved.transform(t);
    return moved.rasterize(streaks);
}

int Ellipse::getOutline(PointList& outline) const {
    outline.count = 0;
    if (outline.capacity < kOutlineCorners)
        return kShapeOutlineTooShort;
    const Transform turn = turnAboutCenter(angle);
    const int32_t n = outline.capacity;
    const float step = kTwoPi / static_cast<float>(n);
    float phi = 0.0f;
    for (int32_t k = 0; k < n; ++k) {
        // The point is placed on the unturned ellipse first, then turned about the centre.
        outline.append(turn.apply(FloatPoint(std::cos(phi) * width / 2 + center.x,
                                             std::sin(phi) * height / 2 + center.y)));
        phi += step;
    }
    return kShapeDone;
}

bool Ellipse::contains(const FloatPoint& p) const {
    const FloatPoint q = toOwnFrame(p);
    const float a = width / 2;
    const float b = height / 2;
    const float dx = center.x - q.x;
    const float dy = center.y - q.y;
    // The edge counts as inside. With a zero extent the division yields infinity or NaN, so the
    // test is false.
    return dy * dy / (b * b) + dx * dx / (a * a) <= 1.0f;
}

float Ellipse::area() const {
    return width * kPi * height;
}

} // namespace VC
