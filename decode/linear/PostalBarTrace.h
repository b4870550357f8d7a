#pragma once

#include "decode/linear/LinearDecoder.h"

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
