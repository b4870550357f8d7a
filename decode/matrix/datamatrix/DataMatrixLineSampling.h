#pragma once

// Samples of the working image along a straight segment, the measure every
// edge search of the grid fitting rests on: how many samples have the
// symbol's colour, how often the colour changes and how evenly the changes
// spread along the segment.

#include "decode/matrix/datamatrix/DataMatrixEngine.h"

#include <cstdint>

namespace DataMatrix {

// The pixel a coordinate falls in, the nearest for one off the image.
[[gnu::always_inline]] inline int32_t pixelIndex(float position, int32_t size) {
    if (!(position >= 0.0f))
        return 0;
    if (position >= static_cast<float>(size - 1))
        return size - 1;
    return static_cast<int32_t>(position);
}

// The grey value of the working image at a point; points off the image (a
// poor fit, a strong tilt) read its nearest pixel. Inline, as the sampling
// of modules and edges reads it for nearly every sample.
[[gnu::always_inline]] inline uint8_t greyAt(const DataMatrixDecoder& engine, Point point) {
    return engine.rowPointers[pixelIndex(point.row, engine.rows)]
                             [pixelIndex(point.column, engine.columns)];
}

// Whether a point lies at least margin pixels inside the image.
bool liesInside(const DataMatrixDecoder& engine, Point point, float margin);

struct LineSample {
    int32_t length;   // the samples asked for
    int32_t matching; // samples of the polarity value
    int32_t changes;  // between matching and not matching
    int32_t spread;   // of the changes along the segment, 0 without any
};

// Samples from start to start + vector in length steps, both ends kept a
// pixel inside the image. Fewer than 5 samples give nothing.
LineSample sampleLine(const DataMatrixDecoder& engine, Point start, Point vector, int32_t length);

// The samples of grey value low to high at count points from start along
// direction (both ends kept a pixel inside the image); nothing for 10
// points or fewer.
int32_t countAlongLine(const DataMatrixDecoder& engine, Point start, Point direction,
                       int32_t count, uint8_t low, uint8_t high);

// Whether an edge search moving outward goes on past this segment: it still
// lies on the symbol.
bool goesOnOutward(const DataMatrixDecoder& engine, const LineSample& sample, int32_t least);

// Whether an edge search moving inward goes on: the segment has not yet
// reached the symbol.
bool goesOnInward(const DataMatrixDecoder& engine, const LineSample& sample, int32_t least);

} // namespace DataMatrix
