/*
 * Offers two radio buttons for the export timeout, which is stored as -1 for holding READY and 1
 * for not holding it. LoadSettings checks the button that fits the stored value. Apply, reached
 * through StoreOnLeaving, reads the store again and writes only a choice that differs from it. The
 * children are created without a size, and layout places them in the constructor and again after
 * each Resize.
 */
#include "gui/comms/AdvExportSettingScrn.h"

#include "datastore/settings/DevSettingsAccess.h"
#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegRadioButton.h"
#include "shell/menu/MenuHost.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/widgets/HomeLinks.h"

namespace {

constexpr uint16_t kAdvancedSid = 21;
constexpr uint16_t kAdvancedHelpSid = 855;
constexpr uint16_t kQuestionSid = 674;
constexpr uint16_t kHoldReadySid = 669;
constexpr uint16_t kHoldReadyNoteSid = 668;
constexpr uint16_t kDoNotHoldSid = 666;
constexpr uint16_t kDoNotHoldNoteSid = 665;
constexpr uint16_t kBottomNoteSid = 30;
constexpr uint16_t kBottomNoteId = 2005;
constexpr uint16_t kHoldNoteId = 2009;
constexpr uint16_t kDoNotHoldNoteId = 2010;
constexpr int32_t kHoldReady = -1;
constexpr int32_t kDoNotHoldReady = 1;
// Event values of a store made on leaving.
constexpr int32_t kStoreEventA = 1;
constexpr int32_t kStoreEventB = 1;

// A sid without a text becomes an empty string, so the prompts and radio buttons are not given a
// null pointer.
const char16_t* sidText(uint16_t sid) {
    const char16_t* text = LookupSidText(sid);
    return text != nullptr ? text : u"";
}

PegPrompt* note(uint16_t sid, uint16_t id, COLORVAL colour) {
    auto* prompt = new PegPrompt(PegRect(), sidText(sid), id, kFrameNone | kJustifyLeft,
                                 &kLatinFont15);
    prompt->SetColor(kBlack);
    prompt->SetTextColors(colour, colour);
    return prompt;
}

PegRadioButton* choice(uint16_t sid, uint16_t id) {
    auto* radio = new PegRadioButton(PegRect(), sidText(sid), id, kStyleEnabled, &kLatinFont15);
    radio->SetColor(kBlack);
    radio->SetTextColors(kYellow, kYellow);
    return radio;
}

} // namespace

AdvExportSettingScrn::AdvExportSettingScrn()
    : mQuestion(note(kQuestionSid, 0, kYellow)),
      mHold(choice(kHoldReadySid, kExportHoldReadyId)),
      mHoldNote(note(kHoldReadyNoteSid, kHoldNoteId, kYellow)),
      mDoNotHold(choice(kDoNotHoldSid, kExportDoNotHoldId)),
      mDoNotHoldNote(note(kDoNotHoldNoteSid, kDoNotHoldNoteId, kYellow)),
      mBottomNote(note(kBottomNoteSid, kBottomNoteId, kWhite)) {
    SetTitleSid(kAdvancedSid);
    SetHelpTopic(kAdvancedSid, kAdvancedHelpSid);
    RefreshTitle();
    for (PegThing* child : {static_cast<PegThing*>(mQuestion), static_cast<PegThing*>(mHold),
                            static_cast<PegThing*>(mHoldNote), static_cast<PegThing*>(mDoNotHold),
                            static_cast<PegThing*>(mDoNotHoldNote),
                            static_cast<PegThing*>(mBottomNote)})
        Add(child);
    layout();
}

AdvExportSettingScrn::~AdvExportSettingScrn() = default;

void AdvExportSettingScrn::Resize(const PegRect& rect) {
    SettingScrn::Resize(rect);
    layout();
}

void AdvExportSettingScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}

void AdvExportSettingScrn::layout() {
    const PegRect screen = LogicalScreenRect();
    // Everything but the bottom note hangs from the lower edge of the top left corner: with that
    // edge at 39 the question takes rows 44 to 76. The notes start 18 columns further right than
    // their radio buttons.
    const int32_t b = GetTopLeftCornerRect().bottom;
    const int32_t x = screen.left;
    const int32_t right = screen.right;
    mQuestion->Resize(PegRect(x + 10, b + 5, right, b + 37));
    mHold->Resize(PegRect(x + 18, b + 47, right, b + 59));
    mHoldNote->Resize(PegRect(x + 36, b + 69, right, b + 84));
    mDoNotHold->Resize(PegRect(x + 18, b + 104, right, b + 119));
    mDoNotHoldNote->Resize(PegRect(x + 36, b + 129, right, b + 144));
    const PegRect corner = GetBottomLeftCornerRect();
    mBottomNote->Resize(PegRect(corner.right + 1, corner.top, right, corner.bottom));
}

void AdvExportSettingScrn::LoadSettings() {
    // This value stands if the getter leaves the variable untouched, and the screen then shows not
    // holding.
    int32_t stored = kDoNotHoldReady;
    DevSettingsGetExportTimeout(stored);
    (stored == kHoldReady ? mHold : mDoNotHold)->SetChecked(true);
    Redraw();
}

void AdvExportSettingScrn::Apply() {
    int32_t stored = kDoNotHoldReady;
    DevSettingsGetExportTimeout(stored);
    // The check against the store saves a write for an unchanged choice. A stored 5 loads as not
    // holding and, if the user leaves it so, is replaced by 1, because it equals neither constant.
    if (mHold->IsChecked() && stored != kHoldReady)
        DevSettingsSetExportTimeout(kHoldReady, kStoreEventA, kStoreEventB);
    else if (mDoNotHold->IsChecked() && stored != kDoNotHoldReady)
        DevSettingsSetExportTimeout(kDoNotHoldReady, kStoreEventA, kStoreEventB);
}

void AdvExportSettingScrn::LeaveBack() {
    // The screen is taken out of its parent before GoBackHome runs; a screen without a parent
    // skips that step.
    if (Parent() != nullptr)
        Parent()->Remove(this);
    GetMenuHost().CloseMessageBox();
    GoBackHome();
}
