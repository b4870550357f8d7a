/*
 * Angle wrapping and float-to-integer rounding that give a defined result for every input. Both
 * float and integer angles are brought into a half-open turn centred on zero, and the turn between
 * two angles is taken from the wrapped values. The rounding functions all end in one saturating
 * conversion.
 */
#include "vision/geometry/Angle.h"

#include <cmath>
#include <limits>

namespace VC {

namespace {

constexpr float kHalfTurnDegrees = 180.0f;
constexpr float kFullTurnDegrees = 360.0f;
constexpr int64_t kFullTurnDegreesInt = 360;
constexpr int64_t kHalfTurnDegreesInt = 180;

// Into [-half, half). Within one turn of the range a single step either way,
// so those values come out exactly as by adding or subtracting one turn;
// farther values are first reduced by whole turns (fmod is exact).
float normalizeByTurns(float value, float half, float full) {
    if (!std::isfinite(value))
        return 0.0f;
    // In degrees the limits are -540 and 540. The remainder lies strictly within one turn of zero,
    // so one of the single steps below completes it: 540 leaves 180, which becomes -180.
    if (value < -3.0f * half || value >= 3.0f * half)
        value =
            static_cast<float>(std::fmod(static_cast<double>(value), static_cast<double>(full)));
    if (value < -half)
        value += full;
    if (value >= half)
        value -= full;
    return value;
}

// NaN goes first because it fails both range tests and would reach the cast, which is undefined
// for it.
int32_t saturateToInt(double x) {
    if (std::isnan(x))
        return 0;
    if (x <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (x >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(x);
}

} // namespace

float normalizeAngle(float radians) {
    return normalizeByTurns(radians, kPi, kTwoPi);
}

int32_t normalizeDegrees(int32_t degrees) {
    // Widened so that adding 180 cannot overflow. The remainder keeps the sign of the dividend,
    // hence the extra turn: -190 gives -10, then 350, then 170.
    const int64_t shifted =
        (static_cast<int64_t>(degrees) + kHalfTurnDegreesInt) % kFullTurnDegreesInt;
    const int64_t inTurn = shifted < 0 ? shifted + kFullTurnDegreesInt : shifted;
    return static_cast<int32_t>(inTurn - kHalfTurnDegreesInt);
}

int32_t degreesBetween(int32_t a, int32_t b) {
    const int32_t from = normalizeDegrees(a);
    const int32_t to = normalizeDegrees(b);
    // From 170 to -170 is -340 plus a turn, 20; the other way round it is 340.
    return from <= to ? to - from : to - from + static_cast<int32_t>(kFullTurnDegreesInt);
}

float degreesBetweenF(float a, float b) {
    const float from = normalizeByTurns(a, kHalfTurnDegrees, kFullTurnDegrees);
    const float to = normalizeByTurns(b, kHalfTurnDegrees, kFullTurnDegrees);
    return from <= to ? to - from : to - from + kFullTurnDegrees;
}

int32_t roundHalfEven(float x) {
    const double r = std::floor(static_cast<double>(x) + 0.5);
    // An odd result may be a half rounded up, so it is redone from below: 2.5 gives 3, then 2,
    // while 2.7 gives 3 both times. NaN and infinities also take this branch and are settled by
    // the saturation.
    if (std::fmod(r, 2.0) != 0.0)
        return saturateToInt(std::ceil(static_cast<double>(x) - 0.5));
    return saturateToInt(r);
}

int32_t truncToInt(double x) {
    return saturateToInt(std::trunc(x));
}

} // namespace VC
