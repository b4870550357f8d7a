#pragma once

#include <cstdint>

namespace VC {

// A placement in fixed point: position in 1/512 pixel, angle in 1/512 radian,
// sine and cosine scaled by 512.
struct FixedPose {
    int32_t x = 0;
    int32_t y = 0;
    int32_t sine = 0;
    int32_t cosine = 512;
    int32_t angle = 0;

    // Turns (x, y) (1/512 pixel) by the angle and moves it by the position.
    void apply(int32_t inX, int32_t inY, int32_t& outX, int32_t& outY) const;
};

// The pose of a match found at (x, y) pixels, turned by the angle in degrees.
FixedPose makeFixedPose(float x, float y, float angleDegrees);

// The rigid transform that draws trained edges at a match: translation and
// rotation origin in 1/512 pixel, angle in 1/512 radian, sine and cosine
// scaled by 512.
struct FixedRigidTransform {
    int32_t translationX = 0;
    int32_t translationY = 0;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t angle = 0;
    int32_t sine = 0;
    int32_t cosine = 512;
};

} // namespace VC
