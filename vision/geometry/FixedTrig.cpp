/*
 * Integer cosine and sine from one quarter-wave table. fixedSin shifts its angle by a quarter turn
 * and calls fixedCos, which wraps the angle once, picks the quadrant and mirrors it onto the table
 * range through fixedCosQuadrant.
 */
#include "vision/geometry/FixedTrig.h"

namespace VC {
namespace {

constexpr int32_t kTableLast = 255;

// 512 x cos(i x (pi/2) / 255), rounded down; entry 170 is 255.
constexpr int32_t kQuarterCosines[kTableLast + 1] = {
    512, 511, 511, 511, 511, 511, 511, 511, 511, 511, 511, 510, 510, 510, 510, 509, 509, 509, 508,
    508, 508, 507, 507, 506, 506, 505, 505, 504, 504, 503, 503, 502, 502, 501, 500, 500, 499, 498,
    498, 497, 496, 495, 494, 494, 493, 492, 491, 490, 489, 488, 487, 486, 485, 484, 483, 482, 481,
    480, 479, 478, 477, 476, 475, 473, 472, 471, 470, 469, 467, 466, 465, 463, 462, 461, 459, 458,
    456, 455, 454, 452, 451, 449, 448, 446, 444, 443, 441, 440, 438, 436, 435, 433, 431, 430, 428,
    426, 425, 423, 421, 419, 417, 416, 414, 412, 410, 408, 406, 404, 402, 400, 398, 396, 394, 392,
    390, 388, 386, 384, 382, 380, 378, 376, 374, 371, 369, 367, 365, 363, 360, 358, 356, 354, 351,
    349, 347, 344, 342, 340, 337, 335, 333, 330, 328, 325, 323, 320, 318, 316, 313, 311, 308, 306,
    303, 300, 298, 295, 293, 290, 288, 285, 282, 280, 277, 274, 272, 269, 266, 264, 261, 258, 255,
    253, 250, 247, 244, 242, 239, 236, 233, 231, 228, 225, 222, 219, 216, 213, 211, 208, 205, 202,
    199, 196, 193, 190, 187, 184, 182, 179, 176, 173, 170, 167, 164, 161, 158, 155, 152, 149, 146,
    143, 140, 137, 134, 130, 127, 124, 121, 118, 115, 112, 109, 106, 103, 100, 97,  94,  90,  87,
    84,  81,  78,  75,  72,  69,  66,  62,  59,  56,  53,  50,  47,  44,  40,  37,  34,  31,  28,
    25,  22,  18,  15,  12,  9,   6,   3,   0,
};

// One full turn toward the range -pi..pi.
int32_t wrapOnce(int32_t a) {
    // Only one turn is added or removed, so an angle further out stays outside -1608..1608.
    if (a < -kAnglePi)
        return a + kAngleFullTurn;
    if (a > kAnglePi)
        return a - kAngleFullTurn;
    return a;
}

} // namespace

int32_t fixedCosQuadrant(int32_t a) {
    // Scales 0..804 to entries 0..255, rounding down: 402 * 255 / 804 gives entry 127. The product
    // is formed in 64 bits so that a large angle cannot overflow before the clamp.
    int64_t index = static_cast<int64_t>(a) * kTableLast / kAngleQuarterTurn;
    // Angles outside the quadrant are a caller's error; keep the read inside the table.
    if (index < 0)
        index = 0;
    else if (index > kTableLast)
        index = kTableLast;
    return kQuarterCosines[index];
}

int32_t fixedCos(int32_t a) {
    a = wrapOnce(a);
    // After wrapping, the sum is 0..3216 and the quotient 0..4. The value 4 occurs only at a =
    // 1608, which shares the default case: the table is read at 0 and the result is -512.
    switch ((a + kAnglePi) / kAngleQuarterTurn) {
    case 0:
        return -fixedCosQuadrant(a + kAnglePi);
    case 1:
        return fixedCosQuadrant(-a);
    case 2:
        return fixedCosQuadrant(a);
    default:
        return -fixedCosQuadrant(kAnglePi - a);
    }
}

int32_t fixedSin(int32_t a) {
    // sin(a) = cos(quarter turn - a), so fixedSin(804) reads fixedCos(0) = 512. One turn either
    // side becomes -2412..4020, which a single wrap still covers.
    return fixedCos(static_cast<int32_t>(kAngleQuarterTurn - static_cast<int64_t>(a)));
}

} // namespace VC
