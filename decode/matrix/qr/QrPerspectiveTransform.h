#pragma once

#include "decode/matrix/qr/QrLineGeometry.h"

namespace Qr {

// The projective map of the unit square onto a symbol: (0, 0) at corner c1,
// (1, 0) at c2, (0, 1) at c0 and (1, 1) at c3.
struct PerspectiveTransform {
    static constexpr float kLowestDivisor = 0.8f;
    static constexpr float kHighestDivisor = 1.3f;

    void set(QrPoint c1, QrPoint c2, QrPoint c0, QrPoint c3);
    // False where the map cannot be trusted: a degenerate quadrilateral, or a
    // point where the projective divisor leaves 0.8 to 1.3.
    bool map(float u, float v, QrPoint& point) const {
        const float w = g * u + h * v + 1.0f;
        if (degenerate || w < kLowestDivisor || w > kHighestDivisor)
            return false;
        point = {(a11 * u + a12 * v + x0) / w, (a21 * u + a22 * v + y0) / w};
        return true;
    }

    float a11 = 0.0f;
    float a12 = 0.0f;
    float a21 = 0.0f;
    float a22 = 0.0f;
    float g = 0.0f;
    float h = 0.0f;
    float x0 = 0.0f;
    float y0 = 0.0f;
    bool degenerate = true;
};

} // namespace Qr
