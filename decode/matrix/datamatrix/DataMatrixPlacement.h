#pragma once

#include "decode/matrix/datamatrix/DataMatrixSymbolContext.h"

#include <cstdint>

namespace DataMatrix {

// Stride of a bit grid: one byte a module, row 0 along the L's horizontal
// arm (the symbol's bottom row), column 0 along its vertical arm.
constexpr int32_t kGridStride = 145;

// Takes the symbol's table row and copies the grid's data modules (every
// module but the finder, clock and alignment patterns) into the mapping
// matrix. False when rows x columns is no ECC 200 size.
bool setUpMappingMatrix(SymbolContext& context, const uint8_t* bitGrid, int32_t rows,
                        int32_t columns);

// Reads the codewords out of the mapping matrix (ISO/IEC 16022, Annex F) and
// records the grid position of each of their modules.
void placeCodewords(SymbolContext& context);

} // namespace DataMatrix
