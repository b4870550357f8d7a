/*
 * Shows a table of four error names with a count beside each, and a clear button below it. The
 * constructor fills every cell with a label, which Cell and SetErrorCount then rely on to reach
 * and recolour the counts. Resizing goes through the base class first and then layout, which takes
 * its measures from the window body. Back swaps this screen for the status screen and reopens that
 * one.
 */
#include "gui/comms/PortErrorsScrn.h"

#include "datastore/texts/SidTexts.h"
#include "gui/comms/PortStatusScrn.h"
#include "gui/comms/SettingScreen.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTable.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/TableWnd.h"

namespace {

constexpr uint16_t kPortErrorsSid = 1311;
constexpr uint16_t kPortErrorsHelpSid = 947;
constexpr uint16_t kClearSid = 123;
constexpr uint16_t kCountSid = 497;
// "Error", "Parity", "Break", "Framing".
constexpr uint16_t kRowSids[PortErrorsScrn::kRows] = {642, 1274, 102, 734};
constexpr int32_t kRowHeight = 20;
constexpr int32_t kCountMargin = 9;
constexpr int32_t kBottomGap = 5;

} // namespace

PortErrorsScrn::PortErrorsScrn()
    : mTable(new TableWnd(GetWindowBodyRect(), kRows, 2)),
      mClear(new DualTextButtonExt(kPortErrorsClearId, &kStandardButton, &kStandardButtonPressed,
                                   kClearSid, 0, kStyleEnabled)) {
    SetTitleSid(kPortErrorsSid);
    SetHelpTopic(kPortErrorsSid, kPortErrorsHelpSid);
    RefreshTitle();
    mTable->ClearCells(true);
    for (int32_t r = 0; r < kRows; ++r) {
        mTable->Table()->SetCellClient(r, 0, MakeSettingLabel(kRowSids[r]));
        mTable->Table()->SetCellClient(r, 1, MakeSettingLabel(kCountSid));
    }
    Add(mTable);
    Add(mClear);
    layout();
}

PortErrorsScrn::~PortErrorsScrn() = default;

void PortErrorsScrn::Resize(const PegRect& rect) {
    BaseScrn::Resize(rect);
    layout();
}

void PortErrorsScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}

void PortErrorsScrn::layout() {
    const PegRect body = GetWindowBodyRect();
    const int32_t width = body.Width();
    // Three quarters of the width, rounded up, go to the names; the counts get the rest less the
    // margin. A body 638 wide gives (1914 + 3) / 4 = 479 and 638 - 479 - 9 = 150.
    const int32_t names = (3 * width + 3) / 4;
    const int32_t columns[2] = {names, width - names - kCountMargin};
    PlaceSettingTable(*mTable, body, kRowHeight, columns, 2);
    const PegRect screen = LogicalScreenRect();
    CenterOnX(mClear, (screen.left + screen.right) / 2);
    MoveBottomEdgeToY(mClear, screen.bottom - kBottomGap);
}

PegPrompt* PortErrorsScrn::Cell(int32_t row, int32_t column) const {
    // The cast holds because the constructor put a setting label into both columns of each row.
    return static_cast<PegPrompt*>(mTable->Table()->GetCellClient(row, column));
}

void PortErrorsScrn::SetErrorCount(int32_t row, int32_t count) {
    // A row outside 0 to 3, or a cell without a label, is ignored. A negative count would also
    // turn red, since only 0 is yellow.
    PegPrompt* cell = row >= 0 && row < kRows ? Cell(row, 1) : nullptr;
    if (cell == nullptr)
        return;
    const COLORVAL colour = count != 0 ? kRed : kYellow;
    cell->DataSet(IntToText(count).c_str());
    cell->SetTextColors(colour, colour);
    cell->Redraw();
}

int PortErrorsScrn::Message(const PegMessage& m) {
    if (m.type == SignalType(kBaseBottomLeftId, kSignalClicked)) {
        ShowScreenInstead(this, mStatusScreen);
        // Open comes after the swap and puts the status screen back to hexadecimal, whatever mode
        // it was left in.
        if (mStatusScreen != nullptr)
            mStatusScreen->Open();
        return 0;
    }
    if (m.type == SignalType(kPortErrorsClearId, kSignalClicked))
        return 0;
    return BaseScrn::Message(m);
}
