#pragma once

#include "vision/geometry/FixedTrig.h"

#include <cstdint>

namespace VC {

// Range of a direction held in an edge word.
constexpr int32_t kDirectionMin = -1609;
constexpr int32_t kDirectionMax = 1608;

// The 16-bit edge word: strength (bits 15-14), curvature (13-12) and the
// two's-complement gradient direction (11-0).
constexpr uint16_t kStrengthMask = 0xC000;
constexpr uint16_t kCurvatureMask = 0x3000;
constexpr uint16_t kDirectionMask = 0x0FFF;
constexpr uint16_t kWeakEdgeBits = 0x4000;
constexpr uint16_t kMediumEdgeBits = 0x8000;
constexpr uint16_t kStrongEdgeBits = 0xC000;
// Any word above this has at least weak strength.
constexpr uint16_t kLargestNonEdgeWord = 0x3FFF;

constexpr float kDegreesPerRadian = 57.295776f;

inline bool isEdgePixel(uint16_t word) {
    return word > kLargestNonEdgeWord;
}
inline int32_t edgeStrength(uint16_t word) {
    return word >> 14;
}
inline int32_t edgeCurvature(uint16_t word) {
    return (word >> 12) & 3;
}

// Sign-extended direction in 1/512 radian.
inline int32_t edgeDirection(uint16_t word) {
    const int32_t raw = word & kDirectionMask;
    return raw >= 0x800 ? raw - 0x1000 : raw;
}

inline float edgeDirectionRadians(uint16_t word) {
    return static_cast<float>(edgeDirection(word)) / 512.0f;
}

// Replaces the direction bits, keeping strength and curvature.
inline uint16_t withEdgeDirection(uint16_t word, int32_t direction) {
    return static_cast<uint16_t>((word & ~kDirectionMask) |
                                 (static_cast<uint32_t>(direction) & kDirectionMask));
}

// Brings a turned direction back into kDirectionMin..kDirectionMax by one full
// turn, so that turning by one pose angle never leaves the 12-bit range.
inline int32_t wrapDirection(int32_t direction) {
    if (direction > kDirectionMax)
        direction -= kAngleFullTurn;
    else if (direction < kDirectionMin)
        direction += kAngleFullTurn;
    return direction;
}

// The CORDIC's fixed point, shared by the one-vector step and the row
// kernels: atan(2^-k) for k = 1..17 in units of 2^20 a full turn, and the
// scale of the inputs that lets the later rotations' shifts keep precision.
constexpr int32_t kCordicRotations = 17;
constexpr int32_t kCordicAngles[kCordicRotations] = {
    77376, 40884, 20753, 10417, 5213, 2607, 1304, 652, 326, 163, 81, 41, 20, 10, 5, 3, 1};
constexpr int32_t kCordicEighthTurn = 0x20000;
constexpr int32_t kCordicQuarterTurn = 0x40000;
constexpr int32_t kCordicHalfTurn = 0x80000;
constexpr int32_t kCordicInputScale = 32;

struct PolarVector {
    int32_t magnitude = 0; // in the units of the input vector
    int32_t angle = 0;     // 1/512 radian, kDirectionMin..kDirectionMax
};

// Integer CORDIC vector-to-polar step.
PolarVector cordicMagnitudeAngle(int32_t gx, int32_t gy);

// Strength bits of a magnitude against the three thresholds (0 below weak).
uint16_t strengthBits(int32_t magnitude, uint16_t weak, uint16_t medium, uint16_t strong);

// The edge word of a gradient; 0 when the magnitude is below weak.
uint16_t makeEdgeWord(int32_t gx, int32_t gy, uint16_t weak, uint16_t medium, uint16_t strong);

} // namespace VC
