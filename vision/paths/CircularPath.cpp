/*
 * Treats a band around a circular arc as a straight strip: columns run along the arc, rows run
 * from the outer rim inwards. sampleImage checks the path with canSample, then maps every
 * destination pixel through pointAt and reads the source there. The step between columns comes
 * from arcAngle and the spine sample count, so length, count and positions agree. Boxes,
 * rasterizing and containment work on full circles and ignore the angles.
 */
#include "vision/paths/CircularPath.h"

#include "vision/geometry/Angle.h"
#include "vision/geometry/Box.h"
#include "vision/geometry/IntBox.h"
#include "vision/images/Image.h"
#include "vision/images/QuarterPixelSampler.h"
#include "vision/regions/Circle.h"
#include "vision/regions/MaskedGenericShape.h"

#include <cmath>
#include <cstdio>

namespace VC {

namespace {

// Into [0, 2 pi) by at most one step each way.
float wrapOnceToFullTurn(float radians) {
    if (radians < 0.0f)
        radians += kTwoPi;
    // Tested even after the addition above: a tiny negative angle can round up to a full turn and
    // is brought back near 0 here.
    if (radians >= kTwoPi)
        radians -= kTwoPi;
    return radians;
}

// The span is centred on the spine: radius 50 with span 10 gives circles of 55 and 45.
MaskedGenericShape ring(const FloatPoint& center, float radius, float span) {
    MaskedGenericShape shape;
    shape.primary.setCircle(Circle(center, radius + span * 0.5f));
    shape.masks[0].setCircle(Circle(center, radius - span * 0.5f));
    return shape;
}

} // namespace

void CircularPath::transform(const Transform& t) {
    center = t.apply(center);
    startAngleRadians += t.rotationAngle;
    endAngleRadians += t.rotationAngle;
}

void CircularPath::inverseTransform(const Transform& t) {
    center = t.applyInverse(center);
    startAngleRadians -= t.rotationAngle;
    endAngleRadians -= t.rotationAngle;
}

// Each level halves the centre and the spine radius, so two levels take radius 40 to 10. Angles,
// span and sample rates keep their values, and zero or negative levels change nothing.
int CircularPath::downscale(int32_t levels) {
    for (int32_t i = 0; i < levels; ++i) {
        center = FloatPoint(center.x * 0.5f, center.y * 0.5f);
        spineRadius *= 0.5f;
    }
    return kShapeDone;
}

void CircularPath::print() const {
    std::printf("CircularPath: center={%.2f, %.2f}, spineRadius=%.2f, startAngleRadians=%.2f, "
                "endAngleRadians=%.2f, positiveDirection=%d, span=%.2f, %.2f spine samples/px, "
                "%.2f span sample/px\n",
                center.x, center.y, spineRadius, startAngleRadians, endAngleRadians,
                positiveDirection ? 1 : 0, span, spineSampleRate, spanSampleRate);
}

Box CircularPath::getBoundingBox() const {
    return Circle(center, spineRadius + span * 0.5f).getBoundingBox();
}

IntBox CircularPath::getBoundingIntBox() const {
    return Circle(center, spineRadius + span * 0.5f).getBoundingIntBox();
}

int CircularPath::rasterize(StreakList& streaks) const {
    return ring(center, spineRadius, span).rasterize(streaks);
}

int CircularPath::transformAndRasterize(const Transform& t, StreakList& streaks) const {
    // Works on a copy, since transform changes the path it is called on.
    CircularPath moved(*this);
    moved.transform(t);
    return moved.rasterize(streaks);
}

bool CircularPath::contains(const FloatPoint& p) const {
    return ring(center, spineRadius, span).contains(p);
}

FloatPoint CircularPath::pointAtAngle(float radians) const {
    return FloatPoint(center.x + spineRadius * std::cos(radians),
                      center.y + spineRadius * std::sin(radians));
}

FloatPoint CircularPath::getStartPoint() const {
    return pointAtAngle(startAngleRadians);
}

FloatPoint CircularPath::getEndPoint() const {
    return pointAtAngle(endAngleRadians);
}

float CircularPath::arcAngle() const {
    const float a0 = wrapOnceToFullTurn(startAngleRadians);
    const float a1 = wrapOnceToFullTurn(endAngleRadians);
    // The difference can be negative when the arc crosses angle 0. From 6.0 to 0.5 in the positive
    // direction it is -5.5, wrapped to about 0.78; in the other direction the turn is 5.5.
    return wrapOnceToFullTurn(positiveDirection ? a1 - a0 : a0 - a1);
}

float CircularPath::getSpineLength() const {
    return spineRadius * arcAngle();
}

int32_t CircularPath::getSpineSampleCount() const {
    return sampleCount(getSpineLength(), spineSampleRate);
}

int32_t CircularPath::getSpanSampleCount() const {
    return sampleCount(span, spanSampleRate);
}

Anchor CircularPath::getAnchor() const {
    std::printf("FIXME: CircularPath::computeDefaultTransform is not implemented\n");
    return Anchor();
}

FloatPoint CircularPath::pointAt(const FloatPoint& position) const {
    // An arc without samples has no angle step; dividing by its count of 0
    // would give NaN.
    const int32_t count = getSpineSampleCount();
    // An arc of 1 radian with 100 samples steps by 0.01. Column 99 is the last sample and stops
    // one step short of the end angle.
    const float step = count > 0 ? arcAngle() / static_cast<float>(count) : 0.0f;
    const float turn = position.x * step;
    const float t =
        wrapOnceToFullTurn(positiveDirection ? startAngleRadians + turn : startAngleRadians - turn);
    // Rows become pixels through the span rate. With radius 50, span 10 and rate 2, row 0 lies at
    // 55, row 10 on the spine at 50 and row 20 at 45.
    const float inward = spanSampleRate != 0.0f ? position.y / spanSampleRate : 0.0f;
    const float r = span * 0.5f + spineRadius - inward;
    return FloatPoint(center.x + r * std::cos(t), center.y + r * std::sin(t));
}

FloatPoint CircularPath::pointAt(int16_t spineIndex, int16_t spanIndex) const {
    return pointAt(FloatPoint(spineIndex, spanIndex));
}

bool CircularPath::canSample() const {
    const bool inRange = isWithinPathRange(center.x) && isWithinPathRange(center.y) &&
                         isWithinPathRange(spineRadius) && isWithinPathRange(span) &&
                         std::isfinite(startAngleRadians) && std::isfinite(endAngleRadians);
    // The sample count comes last, so it is worked out only from values and rates that passed the
    // checks before it.
    return inRange && hasUsableRates() && getSpineSampleCount() > 0;
}

int CircularPath::sampleImage(const GrayImage& source, GrayImage& destination) const {
    // A refused path leaves the destination untouched.
    if (!canSample())
        return kPathInvalid;
    // The destination's size decides how much is read: columns beyond the spine sample count carry
    // on past the end angle.
    for (int32_t i = 0; i < destination.height; ++i) {
        uint8_t* out = destination.row(i);
        for (int32_t j = 0; j < destination.width; ++j)
            out[j] = sampleQuarterPixel(
                source, pointAt(FloatPoint(static_cast<float>(j), static_cast<float>(i))));
    }
    return kShapeDone;
}

} // namespace VC
