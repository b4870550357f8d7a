/*
 * Shows a two-column table of six yellow labels with blank white values beside them. The
 * constructor builds the cells once, Open sets the title and help topic, and layout fits the
 * columns to the window body. Back takes this window down and puts settingsScreen up in its place,
 * so that pointer must be set for the return to happen.
 */
#include "gui/comms/EthernetStatusScrn.h"

#include "gui/comms/CommsScreenHelpers.h"
#include "gui/comms/EthernetSettingsScrn.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTable.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/TableWnd.h"

namespace {

constexpr uint16_t kStatusTitleSid = 651;
constexpr uint16_t kStatusHelpSid = 854;
constexpr uint16_t kRowLabels[kEthernetStatusRows] = {1155, 1539, 1194, 1168, 1272, 1271};
constexpr int32_t kRowHeight = 20;
constexpr int32_t kLabelWidth = 150;
constexpr int32_t kValueWidth = 120;

PegPrompt* cellPrompt(const char16_t* text, int32_t width, COLORVAL colour) {
    auto* prompt = new PegPrompt(PegRect(0, 0, width - 1, kRowHeight - 1), text, 0,
                                 kFrameNone | kJustifyLeft, &kLatinFont15);
    prompt->SetColor(kBlack);
    prompt->SetTextColors(colour, colour);
    return prompt;
}

} // namespace

EthernetStatusScrn::EthernetStatusScrn()
    : mTable(new TableWnd(GetWindowBodyRect(), kEthernetStatusRows, 2)) {
    mTable->SetColor(kBlack);
    mTable->ClearCells(true);
    PegTable* table = mTable->Table();
    for (int32_t row = 0; row < kEthernetStatusRows; ++row) {
        table->SetCellClient(row, 0,
                             cellPrompt(SidTextOrEmpty(kRowLabels[row]), kLabelWidth, kYellow));
        table->SetCellClient(row, 1, cellPrompt(u"", kValueWidth, kWhite));
    }
    Add(mTable);
    layout();
}

EthernetStatusScrn::~EthernetStatusScrn() = default;

void EthernetStatusScrn::Relayout(const PegRect& rect) {
    Resize(rect);
    layout();
}

// The first column takes the larger half of the body and the second what is left less 9 pixels: a
// body 301 wide gives 151 and 141. The table's own Layout runs last, once the widths and heights
// it works from are set.
void EthernetStatusScrn::layout() {
    const PegRect body = GetWindowBodyRect();
    mTable->Resize(body);
    PegTable* table = mTable->Table();
    const int32_t first = (body.Width() + 1) / 2;
    table->SetColumnWidth(0, first);
    table->SetColumnWidth(1, body.Width() - first - 9);
    for (int32_t row = 0; row < kEthernetStatusRows; ++row)
        table->SetRowHeight(row, kRowHeight);
    table->Layout();
}

// Neither adds the screen to a parent nor touches the table.
void EthernetStatusScrn::Open() {
    SetTitleSid(kStatusTitleSid);
    SetHelpTopic(kStatusTitleSid, kStatusHelpSid);
    RefreshTitle();
}

int EthernetStatusScrn::Message(const PegMessage& m) {
    // Back is handled here and not passed on, because it leads to the settings screen and not to
    // wherever BaseScrn would go.
    if (IsControlSignal(m) && m.type == SignalType(kBaseBottomLeftId, kSignalClicked)) {
        if (Parent() != nullptr)
            Parent()->Remove(this);
        if (settingsScreen != nullptr && Presentation() != nullptr) {
            Presentation()->Add(settingsScreen);
            settingsScreen->LoadSettings();
        }
        RedrawMainFrame();
        return 0;
    }
    return BaseScrn::Message(m);
}
