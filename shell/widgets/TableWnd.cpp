/*
 * Divides the window's area evenly among the cells of one table and passes the cells'
 * notifications straight to the window's parent. The table is filled from outside through Table
 * and emptied with ClearCells.
 */
#include "shell/widgets/TableWnd.h"

#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTable.h"

#include <algorithm>

namespace {

constexpr int32_t kCellSpacing = 2;

} // namespace

TableWnd::TableWnd(const PegRect& rect, int32_t rows, int32_t columns)
    : PegWindow(rect), mTable(new PegTable(rect, rows, columns)) {
    const int32_t width = rect.right - rect.left;
    const int32_t height = rect.bottom - rect.top;
    mTable->SetCellSpacing(kCellSpacing);
    // For 300 pixels and 3 columns the width is (300 - 6 + 2) / 3 = 98; the remainder of the
    // division stays unused.
    for (int32_t c = 0; c < columns; ++c)
        mTable->SetColumnWidth(c, (width - kCellSpacing * columns + kCellSpacing) / columns);
    for (int32_t r = 0; r < rows; ++r)
        mTable->SetRowHeight(r, (height - kCellSpacing * rows) / rows);
    const char16_t* firstTexts[] = {u" ", u""};
    for (int32_t c = 0; c < std::min(columns, 2); ++c) {
        if (rows > 0)
            mTable->SetCellClient(0, c, new PegPrompt(PegRect(), firstTexts[c]));
    }
    mTable->Layout();
    Add(mTable);
}

int TableWnd::Message(const PegMessage& m) {
    // Signals the window itself sent are left to the base.
    if (IsControlSignal(m) && m.source != this && Parent() != nullptr)
        return Parent()->Message(m);
    return PegWindow::Message(m);
}

void TableWnd::ClearCells(bool destroy) {
    for (int32_t r = 0; r < mTable->Rows(); ++r) {
        for (int32_t c = 0; c < mTable->Columns(); ++c) {
            // With destroy false the pointer is dropped here, so the caller needs its own.
            PegThing* thing = mTable->RemoveCellClient(r, c);
            if (destroy)
                delete thing;
        }
    }
}
