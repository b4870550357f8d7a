#pragma once

// A grid of rows x columns cells from the table's top-left corner, each
// holding one thing or none, with a width per column, a height per row and
// a spacing after each column and row. Layout sizes the table to its grid
// and puts each thing in its cell. The things are the table's children:
// take them off through the table. The notifications of the controls in the
// cells (and of the members of a group in a cell) go on to the table's
// parent, as if they were its own.

#include "platform/peg/PegThing.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class PegTable : public PegThing {
public:
    PegTable(const PegRect& rect, int32_t rows, int32_t columns);

    int Message(const PegMessage& message) override;

    // Cells beyond the new grid lose their things (taken off, not destroyed).
    void SetGridSize(int32_t rows, int32_t columns);
    int32_t Rows() const { return int32_t(mRowHeights.size()); }
    int32_t Columns() const { return int32_t(mColumnWidths.size()); }
    void SetColumnWidth(int32_t column, int32_t width);
    void SetRowHeight(int32_t row, int32_t height);
    int32_t ColumnWidth(int32_t column) const;
    int32_t RowHeight(int32_t row) const;
    void SetCellSpacing(int32_t spacing) { mSpacing = spacing > 0 ? spacing : 0; }
    int32_t CellSpacing() const { return mSpacing; }

    // Puts the thing in the cell (as a child of the table), taking off the
    // one there before; false outside the grid.
    bool SetCellClient(int32_t row, int32_t column, PegThing* thing);
    PegThing* GetCellClient(int32_t row, int32_t column) const;
    // Takes the cell's thing off (not destroyed) and answers it.
    PegThing* RemoveCellClient(int32_t row, int32_t column);
    PegRect CellRect(int32_t row, int32_t column) const;

    void Layout();

private:
    bool inGrid(int32_t row, int32_t column) const;
    size_t cell(int32_t row, int32_t column) const { return size_t(row * Columns() + column); }

    std::vector<int32_t> mRowHeights;
    std::vector<int32_t> mColumnWidths;
    std::vector<PegThing*> mCells;
    int32_t mSpacing = 0;
};
