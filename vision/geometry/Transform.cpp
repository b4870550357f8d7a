/*
 * Applies a rigid move to a point, or undoes it by taking the steps in reverse order.
 */
#include "vision/geometry/Transform.h"

namespace VC {

FloatPoint Transform::apply(const FloatPoint& p) const {
    const float x = p.x + translation.x;
    const float y = p.y + translation.y;
    if (rotationAngle == 0.0f)
        return FloatPoint(x, y);
    const float dx = x - rotationOrigin.x;
    const float dy = y - rotationOrigin.y;
    return FloatPoint(cosOfRotation * dx - sinOfRotation * dy + rotationOrigin.x,
                      sinOfRotation * dx + cosOfRotation * dy + rotationOrigin.y);
}

// Rotates back first, with the sine's sign swapped, then removes the translation. With translation
// (1, 0) and a quarter turn about (0, 0), apply takes (1, 0) to (0, 2), and this returns it.
FloatPoint Transform::applyInverse(const FloatPoint& p) const {
    float x = p.x;
    float y = p.y;
    if (rotationAngle != 0.0f) {
        const float dx = x - rotationOrigin.x;
        const float dy = y - rotationOrigin.y;
        x = cosOfRotation * dx + sinOfRotation * dy + rotationOrigin.x;
        y = cosOfRotation * dy - sinOfRotation * dx + rotationOrigin.y;
    }
    return FloatPoint(x - translation.x, y - translation.y);
}

} // namespace VC
