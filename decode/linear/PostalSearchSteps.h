#pragma once

// What the steps of the postal bar-row search share, internal to them:
// PostalBlocks.cpp scores blocks and merges them into candidate lines,
// PostalProbes.cpp probes a line for regularly spaced bars, PostalEnds.cpp
// refines the ends of a bar row, and PostalSearch.cpp runs the locators
// that drive them and reads the row.
#include "decode/linear/LinearDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace PostalSearchSteps {

// Candidate directions are in 256ths: their larger part is 256.
constexpr int32_t kUnit256 = 256;
// The least score, or count of bars, of a candidate worth probing.
constexpr int32_t kLeastCandidateScore = 10;

// A part of a direction reduced to -1, 0 or +1 against its larger part.
inline int32_t unitPart(int32_t part, int32_t larger) {
    const int32_t twice = larger != 0 ? 2 * part / larger : 0;
    return std::abs(twice) == 2 ? twice / 2 : twice;
}

// A direction (row, column) scaled so its larger part is `unit`.
inline void scaleDirection(int32_t& row, int32_t& column, int32_t unit) {
    const int32_t larger = std::max(std::abs(row), std::abs(column));
    if (larger == 0)
        return;
    row = static_cast<int32_t>(static_cast<int64_t>(row) * unit / larger);
    column = static_cast<int32_t>(static_cast<int64_t>(column) * unit / larger);
}

// The nearest whole number, halves away from zero, as std::lround gives it
// for the image's coordinates (well inside 32 bits), without its library
// call on every step of a line. A value less its truncation is exact.
[[gnu::always_inline]] inline int32_t nearestWhole(double value) {
    const int64_t whole = static_cast<int64_t>(value);
    const double fraction = value - static_cast<double>(whole);
    return static_cast<int32_t>(whole + (fraction >= 0.5) - (fraction <= -0.5));
}

// The point t steps from p along a line of the given steps, rounded.
[[gnu::always_inline]] inline ImagePoint along(ImagePoint p, double rowStep, double columnStep, double t) {
    return {p.row + nearestWhole(rowStep * t), p.column + nearestWhole(columnStep * t)};
}

// A line from one point to another in steps of its longer axis, each point
// where along() puts it: the longer axis moves a whole pixel a step, so only
// the other is rounded.
struct StepWalk {
    ImagePoint first;
    double rowStep;
    double columnStep;
    bool rowsLonger;
    int32_t wholeStep; // of the longer axis: -1 or 1

    // steps > 0 is the longer axis's extent.
    StepWalk(ImagePoint from, ImagePoint to, int32_t steps)
        : first(from), rowStep(static_cast<double>(to.row - from.row) / steps),
          columnStep(static_cast<double>(to.column - from.column) / steps),
          rowsLonger(std::abs(to.row - from.row) == steps),
          wholeStep(rowsLonger ? (to.row - from.row) / steps : (to.column - from.column) / steps) {}

    [[gnu::always_inline]] ImagePoint at(int32_t i) const {
        return rowsLonger ? ImagePoint{first.row + wholeStep * i, first.column + nearestWhole(columnStep * i)}
                          : ImagePoint{first.row + nearestWhole(rowStep * i), first.column + wholeStep * i};
    }
};

// Whether a point lies at least margin pixels inside the image.
inline bool insideBy(const LinearDecoder& engine, int32_t row, int32_t column, int32_t margin) {
    return row >= margin && column >= margin && row < engine.rows - margin &&
           column < engine.columns - margin;
}

} // namespace PostalSearchSteps
