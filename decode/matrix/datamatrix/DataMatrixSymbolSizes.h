#pragma once

#include <cstdint>

namespace DataMatrix {

// One row of the ECC 200 symbol table (ISO/IEC 16022, Table 7).
struct SymbolSize {
    int16_t rows;
    int16_t columns;
    int16_t dataRegions;
    int16_t regionRows;    // modules of a data region, without its finder and clock
    int16_t regionColumns;
    int16_t blocks;        // interleaved Reed-Solomon blocks
    int16_t dataPerBlock;  // of the longer blocks
    int16_t errorPerBlock;
};

constexpr int32_t kSymbolSizeCount = 30;
constexpr int32_t kMaxSymbolModules = 144;
// 1558 data and 620 error codewords of the 144 x 144 symbol.
constexpr int32_t kMaxCodewords = 2178;

extern const SymbolSize kSymbolSizes[kSymbolSizeCount];

// The table row of a grid of rows x columns; null when that is no ECC 200 size.
const SymbolSize* findSymbolSize(int32_t rows, int32_t columns);

inline bool isEcc200Size(int32_t rows, int32_t columns) {
    return findSymbolSize(rows, columns) != nullptr;
}

// Data codewords of the whole symbol: in the 144 x 144 symbol the last two
// blocks hold one fewer.
int32_t totalDataCodewords(const SymbolSize& size);

// Data codewords of block i (0-based).
int32_t blockDataCodewords(const SymbolSize& size, int32_t block);

} // namespace DataMatrix
