#pragma once

#include "decode/matrix/datamatrix/DataMatrixSymbolSizes.h"

#include <cstdint>

namespace DataMatrix {

// Room of one decoded text: identifier, data and terminator.
constexpr int32_t kTextBytes = 3200;
constexpr int32_t kIdentifierBytes = 3;

// The text of a symbol's data codewords and its structured-append values.
struct DecodedText {
    uint8_t bytes[kTextBytes]; // "]d1", "]d2" or "]d3", then the data, zero-terminated
    int32_t length;            // identifier included, terminator not
    uint8_t appendTotal;       // all four 0 without a structured-append header
    uint8_t appendPosition;
    uint8_t appendFileId1;
    uint8_t appendFileId2;
};

// Where each module of a codeword lies in the bit grid, most significant bit
// first; kept for grading.
struct ModulePosition {
    uint8_t row;
    uint8_t column;
};

// What decoding one bit grid leaves behind; one per engine, reused by every
// candidate.
struct SymbolContext {
    SymbolSize size;
    int32_t totalData;

    // The bit grid without finder and alignment patterns, in the standard's
    // row order (top row first); a module reads 0 or 1, and kPlacedModule
    // once placement has taken it.
    uint8_t matrix[kMaxSymbolModules * kMaxSymbolModules];
    int32_t matrixRows;
    int32_t matrixColumns;
    uint8_t matrixRowOrigin[kMaxSymbolModules]; // bit-grid row of each matrix row
    uint8_t matrixColumnOrigin[kMaxSymbolModules];

    uint8_t codewords[kMaxCodewords];
    int32_t codewordCount;
    ModulePosition modules[kMaxCodewords][8];

    // Working storage of the block being corrected, first codeword first.
    uint8_t block[kMaxCodewords];
    float unusedErrorCorrection; // 1 without errors, 0 when a block failed

    DecodedText text;
};

constexpr uint8_t kPlacedModule = 255;

} // namespace DataMatrix
