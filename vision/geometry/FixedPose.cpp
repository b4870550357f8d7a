/*
 * Rigid placement in fixed point. makeFixedPose converts a float match to 1/512 units and looks up
 * sine and cosine once, so that apply needs only integer products and shifts for each point.
 * transformBy does the same kind of turn on an edge pixel, about a separate origin, and turns its
 * stored direction too.
 */
#include "vision/geometry/FixedPose.h"

#include "vision/geometry/Angle.h"
#include "vision/geometry/EdgeWord.h"
#include "vision/geometry/FixedTrig.h"
#include "vision/geometry/Point.h"

namespace VC {
namespace {

constexpr float kFixedScale = 512.0f;
// Nine angle units a degree: 512 x 9 / 512 is close to 512 x pi / 180.
constexpr int64_t kUnitsPerDegree = 9;

} // namespace

void FixedPose::apply(int32_t inX, int32_t inY, int32_t& outX, int32_t& outY) const {
    const int64_t px = inX;
    const int64_t py = inY;
    outX = static_cast<int32_t>(((px * cosine - py * sine) >> 9) + x);
    outY = static_cast<int32_t>(((py * cosine + px * sine) >> 9) + y);
}

FixedPose makeFixedPose(float x, float y, float angleDegrees) {
    FixedPose pose;
    pose.x = truncToInt(x * kFixedScale);
    pose.y = truncToInt(y * kFixedScale);
    // 10 degrees gives 5120, then 5120 * 9 >> 9 = 90 units.
    pose.angle = static_cast<int32_t>(
        (static_cast<int64_t>(truncToInt(angleDegrees * kFixedScale)) * kUnitsPerDegree) >> 9);
    pose.sine = fixedSin(pose.angle);
    pose.cosine = fixedCos(pose.angle);
    return pose;
}

void GradientPoint::transformBy(const FixedRigidTransform& t) {
    // Positions are taken to pixel centres (+256) in 1/512 pixel.
    const int64_t e = static_cast<int64_t>(t.translationX) + int64_t{x} * 512 - t.originX + 256;
    const int64_t f = int64_t{y} * 512 + t.translationY - t.originY + 256;
    // e and f were both taken before x is overwritten. The inner shift drops the trig scale, the
    // outer one returns to whole pixels.
    x = static_cast<int16_t>((((t.cosine * e - t.sine * f) >> 9) + t.originX) >> 9);
    y = static_cast<int16_t>((((t.sine * e + t.cosine * f) >> 9) + t.originY) >> 9);
    edge = withEdgeDirection(edge, wrapDirection(edgeDirection(edge) + t.angle));
}

} // namespace VC
