#pragma once

// The module grid of a candidate whose L is known: the ECC 200 size whose
// clock tracks fit the image best, the print-growth allowance and the
// offset of the grid within the symbol's outline.

#include "decode/matrix/datamatrix/DataMatrixEngine.h"

#include <cstdint>

namespace DataMatrix {

// How badly a grid of rows x columns, moved by the offsets, fits the clock
// tracks (and, in large symbols, the alignment patterns) under the
// candidate's transform: 0 best, 100 worst.
float gridFitError(const DataMatrixDecoder& engine, int32_t rows, int32_t columns, float uOffset,
                   float vOffset);

// Fits the grid to the result corners: the candidate's size, module sizes,
// clock-track fractions, offsets, transform and fit error (left at
// kUnmeasuredFit when no grid could be tried). False on a time-out.
bool estimateGrid(DataMatrixDecoder& engine);

} // namespace DataMatrix
