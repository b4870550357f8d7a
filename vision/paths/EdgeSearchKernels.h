#pragma once

#include <cstdint>

namespace VC {

class GrayImage;

// A position in 1/4096 pixel shifted right by this gives its quarter pixel.
constexpr int kFineToQuarterShift = 10;

// The inner loops of an edge search over plain arrays. Each set holds the
// same loops: as the compiler vectorises them for the baseline processor, or
// built for AVX2 or AVX-512. Every set gives the same results bit for bit.
struct EdgeSearchKernels {
    const char* name;

    // out[p] for p = first .. last: the mean of the non-zero values
    // p - behind .. p + ahead times scale, rounded down, or `none` when they
    // are all zero. The values lie in 0 .. largest and are read from
    // first - behind - 1 to last + ahead.
    void (*slidingMeans)(const int32_t* values, int32_t first, int32_t last, int32_t behind,
                         int32_t ahead, int32_t scale, int32_t largest, int32_t none, int32_t* out);

    // out[j] for j < count: sampleQuarterPosition of the position (x + j
    // stepX, y + j stepY), given in 1/4096 pixel, on the quarter-pixel grid.
    void (*quarterPixelRow)(const GrayImage& image, int64_t x, int64_t y, int64_t stepX,
                            int64_t stepY, int32_t count, uint8_t* out);
};

// The fastest set this processor runs.
const EdgeSearchKernels& edgeSearchKernels();

// Every set this processor runs, the portable one first; for comparing them.
int32_t availableEdgeSearchKernels(const EdgeSearchKernels* sets[], int32_t capacity);

} // namespace VC
