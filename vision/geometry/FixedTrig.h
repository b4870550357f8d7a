#pragma once

#include <cstdint>

namespace VC {

// Angles of the fixed-point geometry are in 1/512 radian.
constexpr int32_t kAnglePi = 1608;
constexpr int32_t kAngleQuarterTurn = 804;
constexpr int32_t kAngleFullTurn = 3216;
// Sines and cosines are scaled by this.
constexpr int32_t kTrigScale = 512;

// Cosine of 0 <= a <= 804 from the quarter-wave table, without interpolation.
int32_t fixedCosQuadrant(int32_t a);

// Cosine and sine scaled by 512 of any angle within one turn either side.
int32_t fixedCos(int32_t a);
int32_t fixedSin(int32_t a);

} // namespace VC
