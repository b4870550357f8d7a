#pragma once

// The Intelligent Mail decoder's picture of one symbol on a scan line, shared
// with its print measures.

#include "decode/linear/IntelligentMailCode.h"
#include "decode/linear/LineFit.h"
#include "decode/linear/PostalBarTrace.h"

#include <cstdint>

struct LinearDecoder;

// 64 bars and spaces, and the last bar.
constexpr int32_t kImbElements = 2 * kImbBars - 1;

// The bars in reading order (after a reversed read, turned round with their
// ends exchanged, so `up` is always the ascender side).
struct ImbSymbol {
    PostalBarEnds ends[kImbBars];
    int64_t lengths[kImbBars]; // squared
    uint8_t states[kImbBars];
    PlanePoint crossings[kImbBars]; // of each bar's axis with the centre line
    PlaneLine centre;
    PlaneLine top;
    PlaneLine bottom;
    PlaneLine firstSide;
    PlaneLine lastSide;
    bool reversed;
    // Pixels per profile sample along the scan line.
    double scale;

    // The bar's index on the scan line.
    int32_t scanBar(int32_t bar) const { return reversed ? kImbBars - 1 - bar : bar; }
};

inline PlanePoint planePoint(ImagePoint p) {
    return {static_cast<double>(p.column), static_cast<double>(p.row)};
}

// Where the print measures look at a scan bar: its middle and the middles of
// the gaps to its neighbours (mirrored at the symbol's ends), in whole
// profile samples, and its pitch in samples.
struct ImbBarPlace {
    int32_t middle;
    int32_t leftGap;
    int32_t rightGap;
    float pitch;
};
ImbBarPlace imbBarPlace(const float* edges, int32_t bar);

// A bar's area limits for its state, from its reference area, and its size on
// the scale of those limits (30 at the low one, 100 at the high one) with its
// two grades, 4 or 0.
struct ImbBarLimits {
    int32_t low;
    int32_t high;
};
ImbBarLimits setIntelligentMailBarLimits(int32_t reference, uint8_t state);
struct ImbBarSize {
    int32_t percent;
    int32_t notTooSmallGrade;
    int32_t notTooLargeGrade;
};
ImbBarSize gradeIntelligentMailBarSize(int32_t area, const ImbBarLimits& limits);

// The print measures: bar sizes (after the decode, before the corners), then
// the quiet zones, widths, line fits and angles. False when the time limit
// ran out or the outer lines are parallel.
bool measureIntelligentMailBars(LinearDecoder& engine, const ImbSymbol& symbol);
bool measureIntelligentMailPrint(LinearDecoder& engine, const ImbSymbol& symbol);
