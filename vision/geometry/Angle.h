#pragma once

#include <cstdint>

namespace VC {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// Into [-pi, pi). Any finite angle is brought into range; a NaN or an infinity
// gives 0.
float normalizeAngle(float radians);

// Into [-180, 180).
int32_t normalizeDegrees(int32_t degrees);

// The turn from a to b in degrees, 0 to 359, after normalising both.
int32_t degreesBetween(int32_t a, int32_t b);
// The same in float, [0, 360); a non-finite argument counts as 0.
float degreesBetweenF(float a, float b);

// Rounds to nearest, halves to even: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2.
// Saturates at the 32-bit limits; a NaN gives 0.
int32_t roundHalfEven(float x);

// Truncation toward zero that saturates at the 32-bit limits; a NaN gives 0.
// Coordinates come from files, so a plain conversion could be undefined.
int32_t truncToInt(double x);

} // namespace VC
