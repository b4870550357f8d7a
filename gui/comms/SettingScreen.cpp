/*
 * Builds and places the label table and drop-down lists of the setting screens, swaps one screen
 * for another, and handles leaving a setting screen. Row and entry heights derive from one label
 * font, so boxes and rows fit together. On Home or Back, SettingScrn first has the derived screen
 * store its changes, then closes the lists, and only then leaves.
 */
#include "gui/comms/SettingScreen.h"

#include "datastore/texts/SidTexts.h"
#include "gui/comms/CommsScreenHelpers.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTable.h"
#include "shell/screen/Palette.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/TableWnd.h"

#include <algorithm>

namespace {

// The box's frame takes 2 of the 5 pixels it is higher than a row.
constexpr int32_t kEntryPadding = 3;

const PegFont* labelFont() {
    return WideFont() != nullptr ? WideFont() : &kLatinFont17;
}

PegPrompt* yellowPrompt(const char16_t* text, uint16_t id, const PegFont* font) {
    auto* prompt = new PegPrompt(PegRect(), text != nullptr ? text : u"", id,
                                 kFrameNone | kJustifyLeft, nullptr);
    prompt->SetAlternateFont(WideFont());
    prompt->SetFont(font);
    prompt->SetColor(kBlack);
    prompt->SetTextColors(kYellow, kYellow);
    return prompt;
}

} // namespace

int32_t SettingRowHeight() {
    return TextHeight(labelFont());
}

int32_t SettingTableRowHeight(const PegComboBox& box) {
    return std::max(SettingRowHeight(), box.BoxHeight());
}

PegPrompt* MakeSettingLabel(uint16_t sid) {
    return yellowPrompt(LookupSidText(sid), 0, &kLatinFont17);
}

void FillSettingList(PegComboBox& combo, const char16_t* const* texts, int32_t count) {
    const int32_t height = SettingRowHeight() + kEntryPadding;
    for (int32_t i = 0; i < count; ++i) {
        PegPrompt* entry = yellowPrompt(texts[i], uint16_t(i + 1), &kLatinFont15);
        // Corners are inclusive: a row height of 20 makes an entry 23 high, from 0 to 22, and with
        // the frame a closed box of 25.
        entry->Resize(PegRect(0, 0, 10, height - 1));
        combo.AddItem(entry);
    }
}

void PlaceSettingList(PegComboBox& combo, const PegRect& cell, int32_t width, int32_t listHeight) {
    // Spans the closed box and the open list: top 100, a box of 25 and a list of 71 give a bottom
    // of 195.
    combo.Resize(PegRect(cell.left, cell.top, cell.left + width - 1,
                         cell.top + combo.BoxHeight() + listHeight - 1));
}

void PlaceSettingTable(TableWnd& table, const PegRect& rect, int32_t rowHeight,
                       const int32_t* columnWidths, int32_t columns) {
    table.Resize(rect);
    PegTable& grid = *table.Table();
    grid.Resize(PegRect(rect.left, rect.top, rect.left, rect.top));
    for (int32_t c = 0; c < columns; ++c)
        grid.SetColumnWidth(c, columnWidths[c]);
    for (int32_t r = 0; r < grid.Rows(); ++r)
        grid.SetRowHeight(r, rowHeight);
    // Comes last, once the widths and heights are set.
    grid.Layout();
}

void SelectSettingPosition(PegComboBox& combo, int32_t position) {
    combo.SetSelected(position >= 0 && position < combo.Count() ? position : -1);
}

void ShowScreenInstead(PegThing* screen, PegThing* next) {
    // Read before Remove, since next has to go to the same parent.
    PegThing* parent = screen->Parent();
    if (parent != nullptr)
        parent->Remove(screen);
    else
        parent = PegThing::Presentation();
    if (next != nullptr && parent != nullptr)
        parent->Add(next);
    RedrawMainFrame();
}

// Home goes on to the base after the store, while Back ends here in LeaveBack, which a derived
// screen can override to lead elsewhere.
int SettingScrn::Message(const PegMessage& m) {
    const bool home = m.type == SignalType(kBaseHomeId, kSignalClicked);
    const bool back = m.type == SignalType(kBaseBottomLeftId, kSignalClicked);
    if (!home && !back)
        return BaseScrn::Message(m);
    StoreOnLeaving();
    CloseDropDowns(this);
    if (home)
        return BaseScrn::Message(m);
    LeaveBack();
    return 0;
}

void SettingScrn::LeaveBack() {
    GoBackHome();
}
