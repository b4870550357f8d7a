/*
 * Turns a sampled grid of modules into the codeword stream of an ECC 200 symbol.
 * setUpMappingMatrix drops the finder, clock and alignment lines and packs the rest into a matrix
 * of 0 and 1, keeping for each matrix row and column the grid line it came from. placeCodewords
 * then walks that matrix diagonally and overwrites each module it reads with a mark, so it needs a
 * fresh set-up before it can run again. Codewords and module positions land in the same
 * SymbolContext, in stream order.
 */
#include "decode/matrix/datamatrix/DataMatrixPlacement.h"

namespace DataMatrix {

namespace {

bool isAlignmentLine(int32_t index, int32_t regionSize) {
    const int32_t inRegion = index % (regionSize + 2);
    return inRegion == 0 || inRegion == regionSize + 1;
}

// Walks the mapping matrix in the order of ISO/IEC 16022, Annex F, building
// each codeword from its eight modules.
class CodewordReader {
public:
    explicit CodewordReader(SymbolContext& symbol)
        : context(symbol), rows(symbol.matrixRows), columns(symbol.matrixColumns) {
        context.codewordCount = 0;
    }

    void readAll() {
        // In an 8 x 8 matrix the first sweep reads (4, 0), (2, 2) and (0, 4) and leaves at (-2,
        // 6); the way down then starts at (-1, 9) and first reads at (1, 7). The bounds are tested
        // before isPlaced because a sweep can start outside the matrix.
        int32_t row = 4;
        int32_t column = 0;
        do {
            readCornerCodewords(row, column);
            // Diagonally up and to the right.
            do {
                if (row < rows && column >= 0 && !isPlaced(row, column))
                    readUtah(row, column);
                row -= 2;
                column += 2;
            } while (row >= 0 && column < columns);
            row += 1;
            column += 3;
            // Diagonally down and to the left.
            do {
                if (row >= 0 && column < columns && !isPlaced(row, column))
                    readUtah(row, column);
                row += 2;
                column -= 2;
            } while (row < rows && column >= 0);
            row += 3;
            column += 1;
        } while (row < rows || column < columns);
    }

private:
    struct Offset {
        int32_t row;
        int32_t column;
    };

    // The four special shapes, each tied to one starting point of a sweep and to the matrix width.
    // The two for row rows - 2 exclude each other, as columns % 8 == 4 implies columns % 4 == 0.
    // They also mark (rows - 2, 0) as placed, so the sweep that follows does not read a standard
    // shape there.
    void readCornerCodewords(int32_t row, int32_t column) {
        if (row == rows && column == 0)
            readFixed({{rows - 1, 0}, {rows - 1, 1}, {rows - 1, 2}, {0, columns - 2},
                       {0, columns - 1}, {1, columns - 1}, {2, columns - 1}, {3, columns - 1}});
        if (row == rows - 2 && column == 0 && columns % 4 != 0)
            readFixed({{rows - 3, 0}, {rows - 2, 0}, {rows - 1, 0}, {0, columns - 4},
                       {0, columns - 3}, {0, columns - 2}, {0, columns - 1}, {1, columns - 1}});
        if (row == rows - 2 && column == 0 && columns % 8 == 4)
            readFixed({{rows - 3, 0}, {rows - 2, 0}, {rows - 1, 0}, {0, columns - 2},
                       {0, columns - 1}, {1, columns - 1}, {2, columns - 1}, {3, columns - 1}});
        if (row == rows + 4 && column == 2 && columns % 8 == 0)
            readFixed({{rows - 1, 0}, {rows - 1, columns - 1}, {0, columns - 3}, {0, columns - 2},
                       {0, columns - 1}, {1, columns - 3}, {1, columns - 2}, {1, columns - 1}});
    }

    // The standard shape of a codeword, its last module at (row, column).
    void readUtah(int32_t row, int32_t column) {
        readShape({{row - 2, column - 2}, {row - 2, column - 1}, {row - 1, column - 2},
                   {row - 1, column - 1}, {row - 1, column}, {row, column - 2},
                   {row, column - 1}, {row, column}},
                  true);
    }

    void readFixed(const Offset (&positions)[8]) { readShape(positions, false); }

    void readShape(const Offset (&positions)[8], bool wraps) {
        const int32_t index = context.codewordCount;
        uint8_t value = 0;
        // The first position becomes the highest bit, and context.modules keeps the same order:
        // modules 1, 0, 0, 0, 0, 0, 0, 1 give 129.
        for (int32_t bit = 0; bit < 8; ++bit) {
            Offset at = positions[bit];
            if (wraps)
                wrap(at);
            value = static_cast<uint8_t>(value << 1 | readModule(at));
            context.modules[index][bit] = {context.matrixRowOrigin[at.row],
                                           context.matrixColumnOrigin[at.column]};
        }
        context.codewords[index] = value;
        context.codewordCount = index + 1;
    }

    // Positions beyond the top or left edge continue at the other side.
    void wrap(Offset& at) const {
        // For 10 rows the shift is 4 - 14 % 8 = -2, so (-1, 4) continues at (9, 2); for 8 rows it
        // is 0. Rows go first, so that a column made negative by this shift is still caught below.
        if (at.row < 0) {
            at.row += rows;
            at.column += 4 - (rows + 4) % 8;
        }
        if (at.column < 0) {
            at.column += columns;
            at.row += 4 - (columns + 4) % 8;
        }
    }

    uint8_t readModule(Offset at) {
        uint8_t& module = context.matrix[at.row * columns + at.column];
        const uint8_t bit = module != 0 ? 1 : 0;
        // isPlaced looks for this mark alone, so its value has to differ from the 0 and 1 of
        // unread modules.
        module = kPlacedModule;
        return bit;
    }

    bool isPlaced(int32_t row, int32_t column) const {
        return context.matrix[row * columns + column] == kPlacedModule;
    }

    SymbolContext& context;
    const int32_t rows;
    const int32_t columns;
};

} // namespace

bool setUpMappingMatrix(SymbolContext& context, const uint8_t* bitGrid, int32_t rows,
                        int32_t columns) {
    const SymbolSize* size = findSymbolSize(rows, columns);
    if (size == nullptr)
        return false;
    context.size = *size;
    context.totalData = totalDataCodewords(*size);

    // The bit grid's row 0 is the standard's bottom row: the matrix takes
    // the grid's rows from the top down.
    int32_t matrixRows = 0;
    // For a 10 x 10 symbol grid rows 9 and 0 are dropped and matrix row 0 is grid row 8.
    for (int32_t row = rows - 1; row >= 0; --row) {
        if (!isAlignmentLine(row, size->regionRows))
            context.matrixRowOrigin[matrixRows++] = static_cast<uint8_t>(row);
    }
    int32_t matrixColumns = 0;
    for (int32_t column = 0; column < columns; ++column) {
        if (!isAlignmentLine(column, size->regionColumns))
            context.matrixColumnOrigin[matrixColumns++] = static_cast<uint8_t>(column);
    }
    context.matrixRows = matrixRows;
    context.matrixColumns = matrixColumns;
    for (int32_t row = 0; row < matrixRows; ++row) {
        const uint8_t* gridRow = bitGrid + context.matrixRowOrigin[row] * kGridStride;
        for (int32_t column = 0; column < matrixColumns; ++column)
            context.matrix[row * matrixColumns + column] =
                gridRow[context.matrixColumnOrigin[column]] != 0 ? 1 : 0;
    }
    return true;
}

void placeCodewords(SymbolContext& context) {
    CodewordReader(context).readAll();
}

} // namespace DataMatrix
