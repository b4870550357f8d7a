/*
 * Offers three two-way choices of how values are packed, one drop-down list per row, driven by a
 * table that also names the getter and setter of the row. LoadSettings brings the stored values
 * into the lists and clears the changed flag. A choice made in a list only raises that flag in
 * Message; nothing is stored until SaveSettings, which onBack runs before it takes the screen off.
 * SaveSettings stores just the rows that differ and then saves the configuration once.
 */
#include "gui/comms/IndustrialEthernetSettingScrn.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/texts/SidTexts.h"
#include "gui/comms/CommsScreenFrame.h"
#include "gui/comms/CommsScreenHelpers.h"
#include "gui/comms/IndustrialEthConnectScrn.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTable.h"
#include "platform/peg/PegTextBox.h"
#include "shell/menu/SystemNodes.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/TableWnd.h"

namespace {

constexpr uint16_t kTitleId = 2001;
constexpr uint16_t kHelpId = 3001;
constexpr uint16_t kBackId = 3002;
constexpr uint16_t kWarningId = 3003;

constexpr uint16_t kSidIndustrialEthernet = 1038;
constexpr uint16_t kSidFormatHelp = 888;
constexpr uint16_t kSidWarning = 1044;

constexpr int32_t kTableTopGap = 5;
constexpr int32_t kEntryInset = 5;

// A format and its two entries, the entry of value v having the id v + 1.
struct Format {
    uint16_t labelSid;
    uint16_t listId;
    const char16_t* entries[2];
    int32_t (*get)(int32_t& value);
    int32_t (*set)(int32_t value, int32_t ctxA, int32_t ctxB);
};

// The rows stand in screen order, which FormatBox depends on. The list ids do not follow that
// order, so Message finds a list by its id and not by its position.
const Format kFormats[kFormatRows] = {
    {6,
     2003,
     {u"LSW | MSW", u"MSW | LSW"},
     DevSettingsGetIndustrialEth32BitFormat,
     DevSettingsSetIndustrialEth32BitFormat},
    {1560,
     2005,
     {u"2 Bytes", u"4 Bytes"},
     DevSettingsGetIndustrialEthStringByteLength,
     DevSettingsSetIndustrialEthStringByteLength},
    {1561,
     2004,
     {u"Low Byte | High Byte", u"High Byte | Low Byte"},
     DevSettingsGetIndustrialEthStringFormat,
     DevSettingsSetIndustrialEthStringFormat},
};
// The order the values are stored in.
constexpr int32_t kStoreOrder[kFormatRows] = {0, 2, 1};

// Row heights are measured with this font even when the labels are drawn in kLatinFont15. Without
// a wide font the Latin one stands in, so the result is never null.
const PegFont* rowFont() {
    return WideFont() != nullptr ? WideFont() : &kLatinFont17;
}

// The getter's status is not looked at: value starts at 0, so a getter that writes nothing yields
// the first entry.
int32_t storedValue(const Format& f) {
    int32_t value = 0;
    f.get(value);
    return value;
}

} // namespace

IndustrialEthernetSettingScrn::IndustrialEthernetSettingScrn()
    : PegWindow(LogicalScreenRect()),
      mTitle(MakeTitlePrompt(kTitleId, LookupSidText(kSidIndustrialEthernet))),
      mHelp(MakeCornerButton(kHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakeCornerButton(kBackId, kBackButton, kBackButtonPressed)),
      mTable(new TableWnd(GetWindowBodyRect(), kFormatRows, 2)),
      mWarning(new PegTextBox(PegRect(), kWarningId, uint16_t(kFrameNone | kJustifyLeft),
                              LookupSidText(kSidWarning), 0, &kLatinFont15)) {
    SetColor(kBlack);
    mTable->SetColor(kBlack);
    mWarning->SetColor(kBlack);
    mWarning->SetTextColors(kYellow, kYellow);
    mTable->ClearCells(true);
    for (int32_t row = 0; row < kFormatRows; ++row) {
        const Format& f = kFormats[row];
        mLabels[row] = new PegPrompt(PegRect(), LookupSidText(f.labelSid), 0,
                                     uint16_t(kFrameNone | kJustifyLeft),
                                     IsWideFontLanguage() ? rowFont() : &kLatinFont15);
        mLabels[row]->SetColor(kBlack);
        mLabels[row]->SetTextColors(kYellow, kYellow);
        mLists[row] = new PegComboBox(PegRect(), f.listId);
        for (uint16_t value = 0; value < 2; ++value) {
            auto* entry = new PegPrompt(PegRect(0, 0, 10, TextHeight(rowFont()) - 1),
                                        f.entries[value], uint16_t(value + 1),
                                        uint16_t(kFrameNone | kJustifyLeft), &kLatinFont15);
            entry->SetColor(kBlack);
            entry->SetTextColors(kYellow, kYellow);
            mLists[row]->AddItem(entry);
        }
        // Entry 0 is only a starting point. The stored value appears once LoadSettings is called,
        // which the constructor does not do.
        mLists[row]->SetSelected(0);
        mTable->Table()->SetCellClient(row, 0, mLabels[row]);
    }
    Add(mTitle);
    Add(mHelp);
    Add(mBack);
    Add(mTable);
    Add(mWarning);
    // The lists lie over the table's second column, beside their labels: they
    // tell the screen of a choice, and open over the rows below.
    for (int32_t row = kFormatRows - 1; row >= 0; --row)
        Add(mLists[row]);
    // Comes last because it sizes the table, the lists and the warning, which must all exist by
    // then.
    Relayout(LogicalScreenRect());
}

IndustrialEthernetSettingScrn::~IndustrialEthernetSettingScrn() = default;

void IndustrialEthernetSettingScrn::LoadSettings() {
    for (int32_t row = 0; row < kFormatRows; ++row) {
        const int32_t value = storedValue(kFormats[row]);
        // A stored value other than 1 shows as entry 0. With 7 stored, the list shows entry 0, and
        // the next save after a change in any row replaces the 7 with 0.
        mLists[row]->SetSelected(value == 1 ? 1 : 0);
    }
    CloseDropDowns(this);
    // Cleared after the lists are set, so that filling them does not count as a choice.
    mChanged = false;
}

void IndustrialEthernetSettingScrn::SaveSettings() {
    if (!mChanged)
        return;
    // Runs for any choice made, even one that was turned back to the stored value; in that case
    // nothing below is stored and the configuration is not saved.
    if (mConnect != nullptr)
        mConnect->MarkFormatChanged();
    bool stored = false;
    for (int32_t row : kStoreOrder) {
        // A list with no selection counts as entry 0, the same rule as in LoadSettings, so only 0
        // or 1 is ever stored.
        const int32_t chosen = mLists[row]->GetSelectedIndex() == 1 ? 1 : 0;
        if (chosen != storedValue(kFormats[row])) {
            kFormats[row].set(chosen, 3, 1);
            stored = true;
        }
    }
    if (stored)
        SaveSystemConfig();
    mChanged = false;
}

void IndustrialEthernetSettingScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    mTitle->Resize(GetTitleBarRect());
    mHelp->Resize(GetTopRightCornerRect());
    const PegRect back = GetBottomLeftCornerRect();
    mBack->Resize(back);
    const PegRect body = GetWindowBodyRect();
    const int32_t rowHeight = TextHeight(rowFont());
    // Each row takes its height plus 2 pixels, and the bottom edge is inclusive: with a row height
    // of 20 the table is 3 * 22 = 66 pixels high and ends at top + 65.
    const PegRect table(body.left, body.top + kTableTopGap, body.right,
                        body.top + kTableTopGap + kFormatRows * (rowHeight + 2) - 1);
    mTable->Resize(table);
    PegTable* grid = mTable->Table();
    const int32_t column = table.Width() / 2;
    for (int32_t row = 0; row < kFormatRows; ++row)
        grid->SetRowHeight(row, rowHeight);
    grid->SetColumnWidth(0, column);
    grid->SetColumnWidth(1, column);
    // The cells get their places here, so this must come before the CellRect calls that position
    // the lists.
    grid->Layout();
    for (int32_t row = 0; row < kFormatRows; ++row) {
        const PegRect cell = grid->CellRect(row, 1);
        // Room for the two entries of an opened list, added below the closed box: 42 pixels for a
        // row height of 20.
        const int32_t listHeight = 2 * rowHeight + 2;
        mLists[row]->Resize(PegRect(cell.left, cell.top, cell.right - kEntryInset,
                                    cell.top + mLists[row]->BoxHeight() + listHeight));
    }
    // The warning takes what is left between the table and the back button.
    mWarning->Resize(PegRect(table.left, table.bottom + 1, table.right, back.top - 1));
}

void IndustrialEthernetSettingScrn::onBack() {
    SaveSettings();
    if (Parent() != nullptr)
        Parent()->Remove(this);
}

int IndustrialEthernetSettingScrn::Message(const PegMessage& m) {
    switch (m.type) {
    case SignalType(kHelpId, kSignalClicked):
        ShowHelpTopic(kSidIndustrialEthernet, kSidFormatHelp);
        return 0;
    case SignalType(kBackId, kSignalClicked):
        onBack();
        return 0;
    default:
        break;
    }
    // Only notes that something was chosen. The lists themselves hold the new values until
    // SaveSettings reads them.
    for (const Format& f : kFormats) {
        if (m.type == SignalType(f.listId, kSignalSelectChanged)) {
            mChanged = true;
            return 0;
        }
    }
    return PegWindow::Message(m);
}
