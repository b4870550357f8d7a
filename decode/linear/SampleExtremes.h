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

// The lowest and highest of every run of kWindowSamples samples of a line of
// up to kMaxWindowedSamples, from each sample on. The neighbourhood of most
// edges is their own rise and such a window either side, and neighbouring
// edges share windows: worked out once a line, each is two lookups.
constexpr int32_t kWindowSamples = 13;
constexpr int32_t kMaxWindowedSamples = 2048;

struct WindowExtremes {
    int32_t count; // windows: samples - kWindowSamples + 1; 0 when none are kept
    int32_t lowest[kMaxWindowedSamples];
    int32_t highest[kMaxWindowedSamples];
};

// Keeps no window for a line shorter than one or longer than the table.
void findWindowExtremes(const int32_t* samples, int32_t count, WindowExtremes& windows);
