#pragma once

#include <cstdint>

// The lowest and highest of a stretch of a line's samples, four at a time:
// the edges placed at their neighbourhood's level look at dozens of samples
// each, and a line holds thousands of edges.
struct SampleExtremes {
    int32_t lowest;
    int32_t highest;
};

// Widens the extremes to samples[first] to samples[last], first <= last,
// passing over each sample whose flag in `passed` is not 0 (none when null).
SampleExtremes widenToSamples(SampleExtremes extremes, const int32_t* samples, const uint8_t* passed,
                              int32_t first, int32_t last);
