/*
 * Holds the fixed table of ECC 200 sizes and answers lookups and codeword counts from it. A caller
 * finds the row for a grid's dimensions first and passes it to the counting functions, which
 * correct the largest symbol's uneven blocks.
 */
#include "decode/matrix/datamatrix/DataMatrixSymbolSizes.h"

namespace DataMatrix {

namespace {

// The two blocks of the 144 x 144 symbol from which one data codeword fewer.
constexpr int32_t kShortBlocksFrom = 8;

bool isLargestSymbol(const SymbolSize& size) {
    return size.rows == kMaxSymbolModules;
}

} // namespace

// The region sizes leave out a border of two modules per region: 32 x 32 has two regions each way,
// 2 * (14 + 2) = 32. Codeword counts are per block, so 52 x 52 holds 2 * 102 = 204 data codewords.
const SymbolSize kSymbolSizes[kSymbolSizeCount] = {
    // rows, columns, regions, region rows, region columns, blocks, data, error
    {10, 10, 1, 8, 8, 1, 3, 5},
    {12, 12, 1, 10, 10, 1, 5, 7},
    {14, 14, 1, 12, 12, 1, 8, 10},
    {16, 16, 1, 14, 14, 1, 12, 12},
    {18, 18, 1, 16, 16, 1, 18, 14},
    {20, 20, 1, 18, 18, 1, 22, 18},
    {22, 22, 1, 20, 20, 1, 30, 20},
    {24, 24, 1, 22, 22, 1, 36, 24},
    {26, 26, 1, 24, 24, 1, 44, 28},
    {32, 32, 4, 14, 14, 1, 62, 36},
    {36, 36, 4, 16, 16, 1, 86, 42},
    {40, 40, 4, 18, 18, 1, 114, 48},
    {44, 44, 4, 20, 20, 1, 144, 56},
    {48, 48, 4, 22, 22, 1, 174, 68},
    {52, 52, 4, 24, 24, 2, 102, 42},
    {64, 64, 16, 14, 14, 2, 140, 56},
    {72, 72, 16, 16, 16, 4, 92, 36},
    {80, 80, 16, 18, 18, 4, 114, 48},
    {88, 88, 16, 20, 20, 4, 144, 56},
    {96, 96, 16, 22, 22, 4, 174, 68},
    {104, 104, 16, 24, 24, 6, 136, 56},
    {120, 120, 36, 18, 18, 6, 175, 68},
    {132, 132, 36, 20, 20, 8, 163, 62},
    {144, 144, 36, 22, 22, 10, 156, 62},
    {8, 18, 1, 6, 16, 1, 5, 7},
    {8, 32, 2, 6, 14, 1, 10, 11},
    {12, 26, 1, 10, 24, 1, 16, 14},
    {12, 36, 2, 10, 16, 1, 22, 18},
    {16, 36, 2, 14, 16, 1, 32, 24},
    {16, 48, 2, 14, 22, 1, 49, 28},
};

const SymbolSize* findSymbolSize(int32_t rows, int32_t columns) {
    for (const SymbolSize& size : kSymbolSizes) {
        // Orientation matters: 8 x 18 is found, 18 x 8 gives null. The pointer leads into the
        // static table, so the caller must not free it.
        if (size.rows == rows && size.columns == columns)
            return &size;
    }
    return nullptr;
}

int32_t totalDataCodewords(const SymbolSize& size) {
    const int32_t total = size.blocks * size.dataPerBlock;
    // For 144 x 144 this is 10 * 156 - 2 = 1558.
    return isLargestSymbol(size) ? total - (size.blocks - kShortBlocksFrom) : total;
}

int32_t blockDataCodewords(const SymbolSize& size, int32_t block) {
    // Blocks 8 and 9 hold 155, which agrees with the total: 8 * 156 + 2 * 155 = 1558.
    if (isLargestSymbol(size) && block >= kShortBlocksFrom)
        return size.dataPerBlock - 1;
    return size.dataPerBlock;
}

} // namespace DataMatrix
