#pragma once

#include "decode/linear/LinearDecoder.h"

#include <algorithm>
#include <cstdint>

// The two ends of a postal bar: the one reached walking to the left of the
// scan direction ("up"), and the other.
struct PostalBarEnds {
    ImagePoint up;
    ImagePoint down;
};

// Follows the bar at `start` across the scan line, whose direction is
// (rowStep, columnStep), in both directions until it ends.
PostalBarEnds tracePostalBar(const LinearDecoder& engine, ImagePoint start, int32_t rowStep,
                             int32_t columnStep);

// The image pixel of the profile sample nearest a position on the line.
inline ImagePoint sampleAt(const ScanLine& line, float position) {
    const int32_t sample = std::clamp(static_cast<int32_t>(position + 0.5f), 0, line.sampleCount - 1);
    return {line.sampleRows[sample], line.sampleColumns[sample]};
}

// Every bar-and-space pitch of the run rounds to the largest one: at least
// 1 - `roundUp` of it. A run without width has no pitch to compare with.
inline bool evenPitch(const ElementRun& run, float roundUp) {
    float largest = 0.0f;
    for (int32_t i = 0; i + 1 < run.count; ++i)
        largest = std::max(largest, run.widths[i] + run.widths[i + 1]);
    if (!(largest > 0.0f))
        return false;
    for (int32_t i = 0; i + 1 < run.count; ++i)
        if (static_cast<int32_t>((run.widths[i] + run.widths[i + 1]) / largest + roundUp) != 1)
            return false;
    return true;
}
