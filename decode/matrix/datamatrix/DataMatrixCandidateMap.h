#pragma once

// The candidate map: the binarised working image at a third of its
// resolution, each cell marked dark, light or mixed, and the regions grown
// over it whose extreme cells give a candidate's corners.

#include "decode/matrix/datamatrix/DataMatrixEngine.h"

#include <cstdint>

namespace DataMatrix {

// Cell classes, in the low bits of a cell once the polarity mode let them.
constexpr uint8_t kDarkClass = 1;
constexpr uint8_t kLightClass = 2;
constexpr uint8_t kMixedClass = 4;

// How building the map ended.
enum class MapBuild {
    TimedOut,
    Empty, // no cell of any class
    Cells,
};

// Builds the map over the working image and keeps the classes the mask
// allows.
MapBuild buildCandidateMap(DataMatrixDecoder& engine, uint8_t classMask);

// Grows the region of cells of class bit from (row, column), clearing the
// bit over it, and sets the candidate's corners (in map cells) from its
// extreme cells: stage 3 with three, 4 with four. The stage stays 0 when
// the region gives no candidate. False on a time-out.
bool growCandidate(DataMatrixDecoder& engine, int32_t row, int32_t column, uint8_t bit);

// Clears the cells under a decoded symbol, so that no region grows over it
// again.
void clearSymbolFromMap(DataMatrixDecoder& engine);

} // namespace DataMatrix
