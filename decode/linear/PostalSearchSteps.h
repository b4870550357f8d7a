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

// The points of a StepWalk from its first, one a step, each where at() puts
// it, without a product and a rounding a step: the other axis's offset is
// kept as a whole part and a remainder of twice the steps. On a line within
// the image (under 2^12 steps) the double product at() rounds lies within
// 2^-40 of the true offset, far nearer than any half lies to it off a half
// (1 / (2 x steps)), so both round alike; on a half the cursor takes at()'s
// own rounding.
class StepCursor {
public:
    StepCursor(ImagePoint from, ImagePoint to, int32_t steps)
        : walk(from, to, steps), twiceSteps(2 * steps),
          twiceMinor(2 * std::abs(walk.rowsLonger ? to.column - from.column : to.row - from.row)),
          minorSign((walk.rowsLonger ? to.column - from.column : to.row - from.row) < 0 ? -1 : 1),
          remainder(steps) {}

    [[gnu::always_inline]] ImagePoint point() const {
        if (remainder == 0)
            return walk.at(index);
        const int32_t major = walk.wholeStep * index;
        const int32_t minor = minorSign * whole;
        return walk.rowsLonger ? ImagePoint{walk.first.row + major, walk.first.column + minor}
                               : ImagePoint{walk.first.row + minor, walk.first.column + major};
    }
    [[gnu::always_inline]] void advance() {
        ++index;
        remainder += twiceMinor;
        if (remainder >= twiceSteps) {
            remainder -= twiceSteps;
            ++whole;
        }
    }
    const StepWalk& line() const { return walk; }

private:
    StepWalk walk;
    int32_t twiceSteps;
    int32_t twiceMinor;
    int32_t minorSign;
    int32_t index = 0;
    // Of 2 x |offset| x index + steps by 2 x steps: the offset rounded, halves up.
    int32_t remainder;
    int32_t whole = 0;
};

// The sum of a point of a line and its two neighbours across it, one pixel
// along `across` either way, each clamped into the image. A line whose ends
// lie a pixel inside the image lies inside all along (its coordinates run
// monotonically from end to end): it is read without the clamps, and its
// three rows are looked up again only where it changes row.
class AcrossSums {
public:
    AcrossSums(const LinearDecoder& engine, ImagePoint acrossLine, ImagePoint first,
               ImagePoint last)
        : decoder(engine), across(acrossLine),
          inside(insideBy(engine, first.row, first.column, 1) &&
                 insideBy(engine, last.row, last.column, 1)) {}

    [[gnu::always_inline]] int32_t at(ImagePoint p) {
        if (!inside)
            return clampedAt(p);
        if (p.row != row) {
            row = p.row;
            before = decoder.rowPointers[row - across.row];
            here = decoder.rowPointers[row];
            after = decoder.rowPointers[row + across.row];
        }
        return here[p.column] + before[p.column - across.column] + after[p.column + across.column];
    }

private:
    int32_t clampedAt(ImagePoint p) const {
        return decoder.pixel(p.row, p.column) +
               decoder.pixel(clampRow(p.row - across.row), clampColumn(p.column - across.column)) +
               decoder.pixel(clampRow(p.row + across.row), clampColumn(p.column + across.column));
    }
    // By value: the references std::clamp takes cost a checked stack slot
    // each in the sanitized builds, on every sample.
    int32_t clampRow(int32_t r) const { return r < 0 ? 0 : r >= decoder.rows ? decoder.rows - 1 : r; }
    int32_t clampColumn(int32_t c) const { return c < 0 ? 0 : c >= decoder.columns ? decoder.columns - 1 : c; }

    const LinearDecoder& decoder;
    const ImagePoint across;
    const bool inside;
    int32_t row = -1;
    const uint8_t* before = nullptr;
    const uint8_t* here = nullptr;
    const uint8_t* after = nullptr;
};

} // namespace PostalSearchSteps
