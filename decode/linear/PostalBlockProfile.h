#pragma once

#include <cstdint>

// The profiles the postal search scores and centres a block by, along the
// block's bar row: its direction (row part, column part) in sixteenths of a
// pixel, the larger part 16. Offsets along and across it are taken in
// sixteenths and truncated toward zero. The caller keeps every sample inside
// the image.
constexpr int32_t kDirectionSixteenths = 16;

// At 17 places every second pixel along a 33-pixel square laid along the
// row, the sum of its 17 samples across the row, every second pixel.
constexpr int32_t kProfileSamples = 17;
void blockProfileSums(const uint8_t* const* rowPointers, int32_t row, int32_t column,
                      int32_t rowPart, int32_t columnPart, int32_t (&sums)[kProfileSamples]);

// The 33 pixels along the row through a point, centred on it.
constexpr int32_t kRowSamples = 33;
void rowProfile(const uint8_t* const* rowPointers, int32_t row, int32_t column, int32_t rowPart,
                int32_t columnPart, int32_t (&greys)[kRowSamples]);
