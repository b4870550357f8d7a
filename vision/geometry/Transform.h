#pragma once

#include "vision/geometry/Point.h"

namespace VC {

// Rigid relocation of a tool's region: translate, then rotate about the origin.
// The cosine and sine are kept by whoever sets the angle; an angle of 0 means
// no rotation whatever they hold.
struct Transform {
    FloatPoint apply(const FloatPoint& p) const;
    FloatPoint applyInverse(const FloatPoint& p) const;

    FloatPoint translation;
    FloatPoint rotationOrigin;
    float rotationAngle = 0.0f;
    float cosOfRotation = 1.0f;
    float sinOfRotation = 0.0f;
};

// A location and an angle in radians.
struct Anchor {
    FloatPoint location;
    float angle = 0.0f;
};

} // namespace VC
