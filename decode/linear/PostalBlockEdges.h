#pragma once

#include <cstdint>

// The postal search looks at the image in blocks of 32 x 32 pixels, each
// sampled at every second pixel of every second row.
constexpr int32_t kPostalBlockSide = 32;
constexpr int32_t kPostalBlockSamples = 15;
// A sample whose two differences add up to more than this is an edge pixel.
constexpr int32_t kEdgePixelContrast = 20;

// The edge sums of one block. At each sample the difference across the rows
// (below less above) and along them (right less left): an edge pixel adds the
// larger of the two to its kind, and the smaller, signed by whether the two
// agree, to that kind's cross sum.
struct BlockEdges {
    int32_t edgePixels = 0;
    int32_t vertical = 0; // of edges across the rows: horizontal differences
    int32_t verticalCross = 0;
    int32_t horizontal = 0;
    int32_t horizontalCross = 0;
};

// The block whose top left pixel is (top, left); its 32 rows and columns lie
// in the image.
BlockEdges blockEdges(const uint8_t* const* rowPointers, int32_t top, int32_t left);
