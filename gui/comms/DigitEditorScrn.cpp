/*
 * Supplies the common part of a digit editor: the pieces around the entry, their placing and the
 * routing of signals, while a derived class owns the entries and implements the virtual methods.
 * Message turns a signal of the keyboard into putKey and validate, offers other signals to
 * onEntrySignal, and maps clicks to the cursor methods or storeAndClose.
 */
#include "gui/comms/DigitEditorScrn.h"

#include "gui/comms/CommsScreenHelpers.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegKeys.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/KeyboardCtrl.h"

namespace {

constexpr int32_t kErrorLength = 1000;
constexpr int32_t kErrorHeight = 36;
constexpr int32_t kArrowWidth = 24;
constexpr int32_t kArrowHeight = 27;

DualTextButton* cursorKey(uint16_t id, const PegBitmap* released, const PegBitmap* pressed) {
    return MakeKeyButton(id, released, pressed, kStyleEnabled, u"", &kLatinFont17, kYellow);
}

} // namespace

DigitEditorScrn::DigitEditorScrn(uint16_t keyboardId, uint16_t leftId, uint16_t rightId)
    : mLabel(new PegPrompt(PegRect(), u"", 0, kFrameNone | kJustifyLeft, &kLatinFont17)),
      mKeyboard(new KeyboardCtrl(PegRect(), keyboardId, 0)),
      mLeft(cursorKey(leftId, &kCursorLeftKey, &kCursorLeftKeyPressed)),
      mRight(cursorKey(rightId, &kCursorRightKey, &kCursorRightKeyPressed)),
      mError(new PegTextBox(PegRect(), 0, kFrameNone | kJustifyLeft, nullptr, kErrorLength,
                            &kLatinFont15)) {
    // Once removed, the two buttons have no parent to delete them, so the destructor does it.
    Remove(HomeButton());
    Remove(HelpButton());
    mLabel->SetColor(kBlack);
    mLabel->SetTextColors(kYellow, kYellow);
    mKeyboard->ShowExtraKey(false);
    mKeyboard->SetPage(kPageDigitsOnly);
    mError->SetColor(kBlack);
    mError->SetTextColors(kRed, kRed);
    // The error text is left out here; showError attaches it when there is something to report.
    for (PegThing* child : {static_cast<PegThing*>(mLabel), static_cast<PegThing*>(mKeyboard),
                            static_cast<PegThing*>(mLeft), static_cast<PegThing*>(mRight)})
        Add(child);
}

DigitEditorScrn::~DigitEditorScrn() {
    delete HomeButton();
    delete HelpButton();
    if (mError->Parent() == nullptr)
        delete mError;
}

int DigitEditorScrn::Message(const PegMessage& m) {
    if (m.type == kMsgKey || m.type == kMsgKeyRelease) {
        validate();
        return BaseScrn::Message(m);
    }
    if (!IsControlSignal(m))
        return BaseScrn::Message(m);
    const uint16_t id = SignalId(m.type);
    const uint16_t code = SignalCode(m.type);
    if (id == mKeyboard->Id() && (code == kSignalKeyTyped || code == kSignalKeyBackspace)) {
        // Only the low byte of the datum is the typed key. The check follows putKey so that it
        // sees the changed entry.
        putKey(code == kSignalKeyTyped ? uint16_t(m.datum & 0xFF) : kKeyBackspace);
        validate();
        return 0;
    }
    // The entries are asked before the click test, because their notifications may carry other
    // codes.
    if (onEntrySignal(id, code))
        return 0;
    if (code != kSignalClicked)
        return BaseScrn::Message(m);
    if (id == mLeft->Id())
        onCursorLeft();
    else if (id == mRight->Id())
        onCursorRight();
    else if (id == kBaseBottomLeftId)
        storeAndClose();
    else
        return BaseScrn::Message(m);
    return 0;
}

// The constructor places nothing, so a derived screen calls this, and again when the screen size
// changes.
void DigitEditorScrn::placeParts() {
    const int32_t width = LogicalScreenWidth(), height = LogicalScreenHeight();
    const PegRect row = EditorRowRect(30);
    mLabel->Resize(PegRect(10, row.top, width / 2 - 40, row.bottom));
    const PegRect error(10, row.bottom + 3, width - 10, row.bottom + 3 + kErrorHeight - 1);
    mError->Resize(error);
    // Below the row and its error, so no key covers the entry.
    const PegRect content = GetContentRect();
    mKeyboard->Resize(PegRect(0, error.bottom + 1, width - 1, content.bottom));
    // Centres the cursor keys in the strip below the content: with a height of 240 and the content
    // ending at 200, they take 206 to 232.
    const int32_t top = content.bottom + (height - 1 - content.bottom - kArrowHeight + 1) / 2;
    const int32_t middle = width / 2;
    // The keys touch: at a width of 320 the left one covers 107 to 130 and the right one 131 to
    // 154.
    mLeft->Resize(PegRect(middle - 53, top, middle - 53 + kArrowWidth - 1, top + kArrowHeight - 1));
    mRight->Resize(
        PegRect(middle - 29, top, middle - 29 + kArrowWidth - 1, top + kArrowHeight - 1));
}

// Reads labelSid, which the opener sets after construction, so it must be called later than that.
void DigitEditorScrn::showLabel() {
    mLabel->DataSet(SidTextOrEmpty(labelSid));
    mLabel->Redraw();
}

void DigitEditorScrn::showError(uint16_t sid) {
    // SID 0 keeps the old text and only hides the box.
    if (sid != 0)
        mError->DataSet(SidTextOrEmpty(sid));
    SetChildVisible(this, mError, sid != 0);
    if (sid != 0)
        mError->Redraw();
}
