#pragma once

// A window holding one table of rows x columns cells at its top-left
// corner, with 2 pixels between cells: each column (width - 2 columns + 2)
// / columns wide and each row (height - 2 rows) / rows high, width and
// height being right - left and bottom - top. The notifications of the
// controls in the cells go on to the window's parent, the screen whose
// controls they are.

#include "platform/peg/PegWindow.h"

class PegTable;

class TableWnd : public PegWindow {
public:
    TableWnd(const PegRect& rect, int32_t rows, int32_t columns);

    int Message(const PegMessage& message) override;

    PegTable* Table() const { return mTable; }
    // Takes every cell's thing off the window, destroying it when asked.
    void ClearCells(bool destroy);

private:
    PegTable* mTable;
};
