#pragma once

#include "decode/linear/LinearDecoder.h"

#include <cstdint>
#include <vector>

// Profiles are built with a line length of 1: a sample is 5 x grey level, an
// edge needs 10 grey levels (amplitude 50).
constexpr int32_t kUnitLength = 1;
constexpr int32_t kBarGrey = 20;
constexpr int32_t kSpaceGrey = 200;
// Strong edges are above 80 grey levels.
constexpr int32_t kStrongThreshold = 400;

// Lays the grey levels along row `row` from column `firstColumn` on.
inline void setProfile(LinearDecoder& engine, const std::vector<int32_t>& greys,
                       int32_t firstColumn = 100, int32_t row = 50) {
    ScanLine& line = engine.line;
    line.sampleCount = static_cast<int32_t>(greys.size());
    for (int32_t i = 0; i < line.sampleCount; ++i) {
        line.samples[i] = kSampleScale * kUnitLength * greys[i];
        line.sampleRows[i] = row;
        line.sampleColumns[i] = firstColumn + i;
    }
}

// Bars and spaces of the given widths in samples, the first a bar, between
// two spaces.
inline std::vector<int32_t> barGreys(int32_t leadingSpace, const std::vector<int32_t>& widths,
                                     int32_t trailingSpace) {
    std::vector<int32_t> greys(leadingSpace, kSpaceGrey);
    for (size_t i = 0; i < widths.size(); ++i)
        greys.insert(greys.end(), widths[i], i % 2 == 0 ? kBarGrey : kSpaceGrey);
    greys.insert(greys.end(), trailingSpace, kSpaceGrey);
    return greys;
}

inline std::vector<int32_t> orderedEdges(const ScanLine& line) {
    return std::vector<int32_t>(line.ordered, line.ordered + line.orderedCount);
}
