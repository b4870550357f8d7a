/*
 * Builds, sizes and fills the parts that the sensor screens put on their windows, and runs their
 * help and message boxes. A screen makes its label and list items first, then has the column
 * placed: the placing adds up the heights of the items already in the combo box, so a list filled
 * later needs placing again. Nothing is kept here between calls; the help window, the message box
 * and the frame come from the shell each time.
 */
#include "gui/setup/SensorScreenParts.h"

#include "datastore/texts/SidTexts.h"
#include "inspection/Tool.h"
#include "platform/peg/PegComboBox.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/MenuHost.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/R8ModalMessageBox.h"

namespace {

constexpr int32_t kLabelGap = 10;
constexpr int32_t kComboGap = 2;
constexpr int32_t kDescriptionGap = 7;
constexpr int32_t kAboveCornerGap = 5;
constexpr int32_t kItemPadding = 4;

PegPrompt* prompt(uint16_t id, const char16_t* text, uint16_t justify, const PegFont* font,
                  COLORVAL face, COLORVAL ink) {
    // A null text becomes an empty prompt. The rectangle is empty too, so the caller has to size
    // the prompt before it can be seen.
    auto* p = new PegPrompt(PegRect(), text != nullptr ? text : u"", id,
                            uint16_t(kFrameNone | justify), font);
    p->SetAlternateFont(WideFont());
    p->SetColor(face);
    // The same ink for both states, so the text keeps its colour when the prompt is the selected
    // item of a list.
    p->SetTextColors(ink, ink);
    return p;
}

} // namespace

PegPrompt* MakeSensorLabel(uint16_t id, const char16_t* text) {
    return prompt(id, text, kJustifyLeft, &kLatinFont15, kBlack, kYellow);
}

void ShowSensorHelp(uint16_t titleSid, uint16_t textSid) {
    const HomeLinks& home = GetHomeLinks();
    // The topic goes in before the window is shown, so that it opens on the right text. Each link
    // is tested on its own, as either may be unset.
    if (home.helpWindow != nullptr)
        home.helpWindow->SetTopic(titleSid, textSid);
    if (home.showHelp != nullptr)
        home.showHelp();
}

uint16_t SensorKindSid(int32_t toolType) {
    switch (toolType) {
    case Insp::kAreaTool:
        return 41;
    case Insp::kMatchTool:
        return 1174;
    case Insp::kBlemishTool:
        return 488;
    case Insp::kBarcodeTool:
        return 53;
    case Insp::kSortTool:
        return 1535;
    default:
        return 0;
    }
}

PegPrompt* MakeKindItem(uint16_t id, uint16_t sid) {
    PegPrompt* item = MakeSensorLabel(id, LookupSidText(sid));
    // The height counts here: PlaceKindColumn adds up the item heights to size the open list.
    // Rectangles include their last pixel, hence the -1.
    item->Resize(PegRect(0, 0, 10, TextHeight(&kLatinFont15) + kItemPadding - 1));
    return item;
}

void PlaceKindTitle(PegPrompt* title) {
    const PegRect bar = GetTitleBarRect();
    title->Resize(PegRect(GetTopLeftCornerRect().left, bar.top, bar.right, bar.bottom));
}

void ShowChosenDescription(const PegComboBox* combo, PegTextBox* box,
                           uint16_t (*descriptionSid)(int32_t id)) {
    const PegThing* chosen = combo->GetSelected();
    if (chosen == nullptr)
        return;
    // The callback gets the item's id, not its position in the list.
    box->DataSet(LookupSidText(descriptionSid(chosen->Id())));
    box->Redraw();
}

void PlaceKindColumn(PegPrompt* label, PegComboBox* combo, PegThing* description) {
    combo->Close();
    const PegRect body = GetWindowBodyRect();
    const int32_t top = GetTopLeftCornerRect().bottom + kLabelGap;
    // As high as the font its text is drawn in: the wide font is a pixel
    // higher than the small one.
    const int32_t labelHeight = TextHeight(label->DrawFont());
    // With top 50 and a label 18 high, the label covers 50 to 67 and the combo box starts at 70,
    // leaving rows 68 and 69 free.
    label->Resize(PegRect(body.left, top, body.right, top + labelHeight - 1));
    int32_t listHeight = 0;
    for (int32_t i = 0; i < combo->Count(); ++i)
        listHeight += combo->Item(i)->Rect().Height();
    const int32_t comboTop = top + labelHeight + kComboGap;
    // The list is as tall as its items, with its frame.
    combo->Resize(PegRect(body.left, comboTop, body.right,
                          comboTop + combo->BoxHeight() + listHeight + 4 - 1));
    const int32_t textTop = comboTop + combo->BoxHeight() + kDescriptionGap;
    // Measured from the closed box, so the open list drops over the description instead of pushing
    // it down.
    description->Resize(
        PegRect(body.left, textTop, body.right, GetBottomLeftCornerRect().top - kAboveCornerGap));
}

PegThing* BoxParent() {
    if (GetMainFrame() != nullptr)
        return GetMainFrame();
    return PegThing::Presentation();
}

int32_t RunModalBox(uint16_t titleSid, const char16_t* text, uint16_t style) {
    R8ModalMessageBox* box = GetMenuHost().MessageBox();
    if (box == nullptr)
        return kExecuteEnded;
    // The box gets its text and parent before it runs; Execute returns only once the box has
    // ended, with its result.
    box->ShowText(LookupSidText(titleSid), text, BoxParent(), style);
    RedrawMainFrame();
    return box->Execute();
}
