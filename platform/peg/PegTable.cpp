/*
 * Keeps the cells row by row in one array of child pointers, while the lengths of the height and
 * width vectors define the grid's size. A thing in a cell stands both in that array and in the
 * table's child list, so the methods that fill, empty or shrink cells update both. Changing sizes,
 * spacing or cells only records the change; Layout must run afterwards to place the things.
 */
#include "platform/peg/PegTable.h"

#include <algorithm>

PegTable::PegTable(const PegRect& rect, int32_t rows, int32_t columns) : PegThing(rect) {
    SetGridSize(rows, columns);
}

int PegTable::Message(const PegMessage& m) {
    // Only what the cells hold posts to the table.
    if (IsControlSignal(m) && m.source != this && Parent() != nullptr)
        return Parent()->Message(m);
    return PegThing::Message(m);
}

bool PegTable::inGrid(int32_t row, int32_t column) const {
    return row >= 0 && row < Rows() && column >= 0 && column < Columns();
}

void PegTable::SetGridSize(int32_t rows, int32_t columns) {
    rows = std::max(0, rows);
    columns = std::max(0, columns);
    // A new array is needed because an index depends on the column count: cell (1, 0) is index 3
    // with three columns but 4 with four.
    std::vector<PegThing*> cells(size_t(rows * columns), nullptr);
    for (int32_t r = 0; r < Rows(); ++r) {
        for (int32_t c = 0; c < Columns(); ++c) {
            PegThing* thing = mCells[cell(r, c)];
            if (thing == nullptr)
                continue;
            if (r < rows && c < columns)
                cells[size_t(r * columns + c)] = thing;
            else
                Remove(thing);
        }
    }
    mCells = std::move(cells);
    // Resized last, since Rows(), Columns() and cell() read these lengths while the old cells are
    // copied. Rows and columns that stay keep their sizes; new ones start at 0.
    mRowHeights.resize(size_t(rows), 0);
    mColumnWidths.resize(size_t(columns), 0);
}

void PegTable::SetColumnWidth(int32_t column, int32_t width) {
    if (column >= 0 && column < Columns())
        mColumnWidths[size_t(column)] = std::max(0, width);
}

void PegTable::SetRowHeight(int32_t row, int32_t height) {
    if (row >= 0 && row < Rows())
        mRowHeights[size_t(row)] = std::max(0, height);
}

int32_t PegTable::ColumnWidth(int32_t column) const {
    return column >= 0 && column < Columns() ? mColumnWidths[size_t(column)] : 0;
}

int32_t PegTable::RowHeight(int32_t row) const {
    return row >= 0 && row < Rows() ? mRowHeights[size_t(row)] : 0;
}

bool PegTable::SetCellClient(int32_t row, int32_t column, PegThing* thing) {
    if (!inGrid(row, column))
        return false;
    // Taking the old thing off first also lets the same thing be set in its cell again.
    RemoveCellClient(row, column);
    mCells[cell(row, column)] = thing;
    if (thing != nullptr)
        Add(thing);
    return true;
}

PegThing* PegTable::GetCellClient(int32_t row, int32_t column) const {
    return inGrid(row, column) ? mCells[cell(row, column)] : nullptr;
}

PegThing* PegTable::RemoveCellClient(int32_t row, int32_t column) {
    if (!inGrid(row, column))
        return nullptr;
    PegThing* thing = mCells[cell(row, column)];
    mCells[cell(row, column)] = nullptr;
    if (thing != nullptr)
        Remove(thing);
    return thing;
}

PegRect PegTable::CellRect(int32_t row, int32_t column) const {
    int32_t left = mReal.left;
    // Widths 30 and 40 with a spacing of 2 put column 2 at 74 pixels from the left edge.
    for (int32_t c = 0; c < column; ++c)
        left += ColumnWidth(c) + mSpacing;
    int32_t top = mReal.top;
    for (int32_t r = 0; r < row; ++r)
        top += RowHeight(r) + mSpacing;
    return PegRect(left, top, left + ColumnWidth(column) - 1, top + RowHeight(row) - 1);
}

void PegTable::Layout() {
    // The last cell's far corner ends the table, so no spacing trails it. An empty grid asks for
    // cell -1, which comes out with its right edge one short of its left.
    const PegRect last = CellRect(Rows() - 1, Columns() - 1);
    // SetRect leaves the children where they are; each is placed by its own Resize below.
    SetRect(PegRect(mReal.left, mReal.top, std::max<int32_t>(last.right, mReal.left - 1),
                    std::max<int32_t>(last.bottom, mReal.top - 1)));
    for (int32_t r = 0; r < Rows(); ++r) {
        for (int32_t c = 0; c < Columns(); ++c) {
            if (PegThing* thing = mCells[cell(r, c)])
                thing->Resize(CellRect(r, c));
        }
    }
    Invalidate();
}
