#pragma once

#include "decode/matrix/datamatrix/DataMatrixSymbolContext.h"

#include <cstdint>

namespace DataMatrix {

// A block whose errors cannot be found or repaired.
constexpr int32_t kBlockUncorrectable = -13;
// Subtracted from the correction result for every block not corrected.
constexpr int32_t kBlockFailurePenalty = 10000;

// Reed-Solomon over GF(256) with the polynomial x^8 + x^5 + x^3 + x^2 + 1
// and generator roots alpha^1 to alpha^errorCodewords (ISO/IEC 16022).
// Corrects in place the block of count codewords, first codeword first,
// whose last errorCodewords are the check codewords. Returns the number of
// codewords repaired, or kBlockUncorrectable.
int32_t correctBlock(uint8_t* block, int32_t count, int32_t errorCodewords);

// Corrects the placed codeword stream block by block and keeps the unused
// error correction. Returns the codewords repaired in all blocks, or a
// negative value when a block was not corrected.
int32_t correctCodewords(SymbolContext& context);

} // namespace DataMatrix
