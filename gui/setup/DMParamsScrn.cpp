/*
 * Shows two drop-down lists and the name of the current filter set in a three-row table. The lists
 * are described by kLists, whose functions read and store the values, while the filter row is
 * built and laid out here. Its button loads the filters screen and puts it on display; that screen
 * calls LoadSettings here on the way back, which renews the name.
 */
#include "gui/setup/DMParamsScrn.h"

#include "datastore/inspections/BarcodeToolAccess.h"
#include "gui/setup/DMFiltersScrn.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTable.h"
#include "shell/menu/MenuNodeKinds.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/TableWnd.h"

namespace {

constexpr uint16_t kTitleSid = 519; // "DataMatrix Settings"
constexpr uint16_t kHelpSid = 849;
constexpr uint16_t kFiltersSid = 600;   // "Filters"
constexpr uint16_t kNoFilterSid = 1228; // "None"
constexpr int32_t kTableTopGap = 5;
constexpr int32_t kTableBottomGap = 8;

constexpr ParamEntry kSpeedModes[] = {{609, 0}, {608, 1}, {607, 2}}; // Robust, Fast, Equalization

const ParamList kLists[] = {
    {kDMSpeedModeListId, 0, 599, kSpeedModes, 3, 3,
     [](int32_t& code) { return BarcodeToolGetDataMatrixSpeedMode(code, nullptr, nullptr); },
     [](int32_t code, int32_t a, int32_t b) {
         // The two context values come from the caller, so one function serves each occasion on
         // which the setting is stored.
         return BarcodeToolSetDataMatrixSpeedMode(code, nullptr, a, nullptr, b);
     }},
    {kDMDotPeenedListId, 0, 611, kEnabledDisabled, 2, 2,
     [](int32_t& code) { return ReadParamFlag(BarcodeToolGetDotPeened, code); },
     [](int32_t code, int32_t a, int32_t b) {
         // The list works with number codes and the store with a flag, so a code other than 0
         // becomes true.
         return BarcodeToolSetDotPeened(code != 0, nullptr, a, nullptr, b);
     }},
};

} // namespace

DMParamsScrn::DMParamsScrn()
    : BarcodeParamsScrn(kTitleSid, kHelpSid, kLists, 2, 3, ParamsSave::ConfigAndMark),
      mFilterName(MakeParamsPrompt(0, SidString(kNoFilterSid).c_str(), &kLatinFont15)),
      mFiltersButton(new DualTextButtonExt(kDMFiltersButtonId, &kCursorRightKey,
                                           &kCursorRightKeyPressed, 0, 0, kStyleEnabled)) {
    PegTable& grid = *table()->Table();
    grid.SetCellClient(kFiltersRow, 0,
                       MakeParamsPrompt(0, SidString(kFiltersSid).c_str(), LabelFont()));
    grid.SetCellClient(kFiltersRow, 1, mFilterName);
    // The button is a child of the screen, not of a table cell, so layoutBody has to place it over
    // its row by hand.
    Add(mFiltersButton);
    Relayout(LogicalScreenRect());
}

DMParamsScrn::~DMParamsScrn() = default;

void DMParamsScrn::layoutBody() {
    PegRect body = GetWindowBodyRect();
    body.top += kTableTopGap;
    body.bottom += kTableBottomGap;
    const int32_t half = (body.Width() - 2) / 2;
    placeTable(body, ListRowHeight(), half, half);
    PegTable& grid = *table()->Table();
    // The row takes the height of the button, and the grid is laid out again so that the cell read
    // next has its final position.
    grid.SetRowHeight(kFiltersRow, mFiltersButton->Rect().Height());
    grid.Layout();
    const PegRect cell = grid.CellRect(kFiltersRow, 1);
    const PegRect button = mFiltersButton->Rect();
    // The edges are inclusive, hence the + 1: a button 40 wide in a cell ending at 300 runs from
    // 261 to 300. Its own size is kept.
    mFiltersButton->Resize(PegRect(cell.right - button.Width() + 1, cell.top, cell.right,
                                   cell.top + button.Height() - 1));
}

void DMParamsScrn::LoadSettings() {
    loadLists();
    int32_t filters = 0;
    // When the read fails, the name shown before stays.
    if (BarcodeToolGetDataMatrixFilters(filters, nullptr, nullptr) == 0) {
        mFilterName->DataSet(SidString(DataMatrixFilterTextId(filters)).c_str());
        mFilterName->Redraw();
    }
    // A list left open on an earlier visit closes, showing what was loaded.
    CloseDropDowns(this);
}

void DMParamsScrn::openFilters() {
    if (mFilters == nullptr)
        return;
    // Loaded before it is added, so that the filters screen appears with the stored set and takes
    // a fresh opening value.
    mFilters->LoadSettings();
    PegThing* root = Parent() != nullptr ? Parent() : static_cast<PegThing*>(Presentation());
    if (root != nullptr)
        root->Add(mFilters);
    ScreenOpened();
}

bool DMParamsScrn::onControl(const PegMessage& m) {
    if (m.type != SignalType(kDMFiltersButtonId, kSignalClicked))
        return false;
    openFilters();
    return true;
}
