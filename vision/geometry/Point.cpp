/*
 * Debug printing of the point types. A gradient point prints its position, then printEdgeWord
 * splits the 16-bit word into two text lookups and a signed direction and ends the line.
 */
#include "vision/geometry/Point.h"

#include <cstdio>

namespace VC {

namespace {

constexpr int kStrengthShift = 14;
constexpr int kCurvatureShift = 12;
constexpr uint16_t kTwoBitMask = 0x3;
constexpr uint16_t kDirectionMask = 0x0FFF;
constexpr int32_t kDirectionSignBit = 0x0800;
constexpr int32_t kDirectionRange = 0x1000;
constexpr float kDirectionUnitsPerRadian = 512.0f;
constexpr float kDegreesPerRadian = 57.295776f;

const char* const kCurvatureTexts[] = {"NO CURV  ", "HI CURV  ", "MED CURV ", "LO CURV  "};
const char* const kStrengthTexts[] = {"NO EDGE   ", "WEAK EDGE ", "MED EDGE  ", "STR EDGE  "};

float directionRadians(uint16_t word) {
    // Sign-extends the 12-bit direction: 0x0FFF is 4095, and 4095 - 4096 = -1, that is -1/512
    // radian.
    int32_t direction = word & kDirectionMask;
    if (direction & kDirectionSignBit)
        direction -= kDirectionRange;
    return static_cast<float>(direction) / kDirectionUnitsPerRadian;
}

} // namespace

void IntPoint::print() const {
    std::printf("IntPoint: x=%d. y=%d\n", x, y);
}

void FloatPoint::print() const {
    std::printf("FloatPoint: x=%.2f. y=%.2f\n", static_cast<double>(x), static_cast<double>(y));
}

void ShortPoint::print() const {
    std::printf("ShortPoint: x=%d. y=%d\n", x, y);
}

void GradientPoint::print() const {
    std::printf("%+4d, %+4d, ", x, y);
    printEdgeWord(edge);
}

// Static, so a bare word can be printed without a point. A direction field of 0x200 prints as
// +1.00000 radian and +57.3 degrees.
void GradientPoint::printEdgeWord(uint16_t word) {
    const float radians = directionRadians(word);
    // The two-bit mask keeps each index in 0..3, the size of the text tables.
    std::printf("%s%s", kCurvatureTexts[(word >> kCurvatureShift) & kTwoBitMask],
                kStrengthTexts[(word >> kStrengthShift) & kTwoBitMask]);
    std::printf("%+8.5f, %+6.1f 0x%04X\n", static_cast<double>(radians),
                static_cast<double>(radians * kDegreesPerRadian), static_cast<unsigned>(word));
}

} // namespace VC
