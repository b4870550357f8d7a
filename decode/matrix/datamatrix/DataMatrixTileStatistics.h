#pragma once

// The grey levels of the working image tile by tile: each tile's dark and
// light level and threshold, how busy it is, and how much its threshold can
// be trusted to seed the binarisation.

#include "decode/matrix/datamatrix/DataMatrixEngine.h"

#include <cstdint>

namespace DataMatrix {

// Lays the tile grid over an image of rows x columns, as passed to the
// decode.
void layTileGrid(TileGrid& grid, int32_t rows, int32_t columns);

constexpr int32_t kTileHistogramBins = 64;

// A tile's 2 x 2 sums of grey counted in bins of 16.
struct TileHistogram {
    int32_t bins[kTileHistogramBins];
    int32_t samples;
};

TileHistogram tileHistogram(const DataMatrixDecoder& engine, int32_t tileRow, int32_t tileColumn);

// Measures every tile of the working image and sets its priority. False on
// a time-out.
bool measureTiles(DataMatrixDecoder& engine);

} // namespace DataMatrix
