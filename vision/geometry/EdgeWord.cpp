#include "vision/geometry/EdgeWord.h"

#include <cstdlib>

namespace VC {
namespace {

struct CordicState {
    int64_t x;
    int64_t y;
    int64_t angle;
};

// The value, negated when the mask is all ones (the sign of y). Which way each
// rotation turns depends on the image, so a branch there is often mispredicted.
int64_t signedBy(int64_t value, int64_t negativeMask) {
    return (value ^ negativeMask) - negativeMask;
}

// Rotates (x, y) onto the x axis, accumulating the turned angle.
CordicState rotateToAxis(int64_t larger, int64_t smaller) {
    CordicState s{larger + smaller, smaller - larger, kCordicEighthTurn};
    for (int k = 1; k <= 16; ++k) {
        const int64_t negative = s.y >> 63;
        const int64_t dx = s.y >> k;
        const int64_t dy = s.x >> k;
        const int64_t da = kCordicAngles[k - 1];
        s.x += signedBy(dx, negative);
        s.y -= signedBy(dy, negative);
        s.angle += signedBy(da, negative);
    }
    const int64_t negative = s.y >> 63;
    s.x += signedBy(s.y >> 17, negative);
    s.angle += signedBy(kCordicAngles[16], negative);
    return s;
}

// Removes the CORDIC gain (about 0.60727) and the input scale.
int64_t unscaledMagnitude(int64_t x) {
    int64_t length = x / 2 + x / 8 - x / 64 - x / 512;
    length -= length / 4096;
    return length >> 5;
}

// Maps the first-octant angle back to the quadrant of (gx, gy) and rounds it
// to 1/512 radian.
int32_t unfoldAngle(int64_t angle, bool swapped, int32_t gx, int32_t gy) {
    if (angle < 0)
        angle = 0;
    if (swapped)
        angle = kCordicQuarterTurn - angle;
    if (gx < 0) {
        angle = kCordicHalfTurn - angle;
        if (angle == kCordicHalfTurn)
            angle = -(kCordicHalfTurn + 1);
    }
    if (gy < 0)
        angle = -angle;
    return static_cast<int32_t>((((angle * 3217) >> 10) + 512) >> 10);
}

} // namespace

PolarVector cordicMagnitudeAngle(int32_t gx, int32_t gy) {
    const int64_t ax = std::llabs(static_cast<int64_t>(gx));
    const int64_t ay = std::llabs(static_cast<int64_t>(gy));
    const bool swapped = ay > ax;
    const int64_t larger = (swapped ? ay : ax) * kCordicInputScale;
    const int64_t smaller = (swapped ? ax : ay) * kCordicInputScale;
    const CordicState s = rotateToAxis(larger, smaller);
    PolarVector result;
    const int64_t magnitude = unscaledMagnitude(s.x);
    result.magnitude = magnitude > INT32_MAX ? INT32_MAX : static_cast<int32_t>(magnitude);
    result.angle = unfoldAngle(s.angle, swapped, gx, gy);
    return result;
}

uint16_t strengthBits(int32_t magnitude, uint16_t weak, uint16_t medium, uint16_t strong) {
    if (magnitude >= strong)
        return kStrongEdgeBits;
    if (magnitude >= medium)
        return kMediumEdgeBits;
    if (magnitude >= weak)
        return kWeakEdgeBits;
    return 0;
}

uint16_t makeEdgeWord(int32_t gx, int32_t gy, uint16_t weak, uint16_t medium, uint16_t strong) {
    const PolarVector polar = cordicMagnitudeAngle(gx, gy);
    const uint16_t strength = strengthBits(polar.magnitude, weak, medium, strong);
    if (strength == 0)
        return 0;
    return withEdgeDirection(strength, polar.angle);
}

} // namespace VC
