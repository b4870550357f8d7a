#pragma once

#include <cstdint>

namespace VC {

// Edge thresholds of a word, read as unsigned 16-bit values.
struct EdgeThresholds {
    int32_t weak;
    int32_t medium;
    int32_t strong;
};

// The steps of the gradient image over plain arrays, one kernel a step. Each
// set holds the same loops: as the compiler vectorises them for the baseline
// processor, or built for AVX2 or AVX-512. Every set gives the same results
// bit for bit.
// A position i of a row kernel reads its neighbours at i - 1 and i + 1.
struct GradientKernels {
    const char* name;

    // 1 2 1 / 2 4 2 / 1 2 1 smoothing (>> 4) of `count` pixels.
    void (*smoothedRow)(const uint8_t* up, const uint8_t* middle, const uint8_t* down,
                        int32_t count, uint8_t* out);

    // Sobel gx and gy of `count` pixels of the middle row.
    void (*sobelRow)(const uint8_t* top, const uint8_t* middle, const uint8_t* bottom,
                     int32_t count, int16_t* gx, int16_t* gy);

    // 1 where (|gx| + 1)^2 + (|gy| + 1)^2 >= weakSquared, else 0: the cheap
    // test that spares flat pixels the CORDIC. Answers how many are 1.
    int32_t (*weakCandidates)(const int16_t* gx, const int16_t* gy, int32_t count,
                              int32_t weakSquared, uint8_t* marks);

    // cordicMagnitudeAngle of each vector, for components of at most
    // kLargestKernelComponent in size.
    void (*cordicPolar)(const int32_t* gx, const int32_t* gy, int32_t count, int32_t* magnitude,
                        int32_t* angle);

    // makeEdgeWord from each magnitude and angle: 0 below weak.
    void (*edgeWords)(const int32_t* magnitude, const int32_t* angle, int32_t count,
                      EdgeThresholds thresholds, uint16_t* words);

    // edgeWords of the cordicPolar of each vector where the mark is 1, else 0;
    // a set may turn only the marked vectors.
    void (*markedVectorWords)(const int16_t* gx, const int16_t* gy, const uint8_t* marks,
                              int32_t count, EdgeThresholds thresholds, uint16_t* words);
};

// The CORDIC lanes are 32 bits wide; the largest Sobel component of 8-bit
// pixels is 1020.
constexpr int32_t kLargestKernelComponent = 1 << 24;

// The fastest set this processor runs.
const GradientKernels& gradientKernels();

// Every set this processor runs, the portable one first; for comparing them.
int32_t availableGradientKernels(const GradientKernels* sets[], int32_t capacity);

} // namespace VC
