/*
 * Runs the window in which single positions of the compare data are marked or unmarked.
 * AttachEditBox borrows an edit box, fills it from the stored compare data and makes it a child.
 * From then on the box's signals and the arrow and mask buttons all arrive in Message, which keeps
 * the prompts and the mask button in step with the cursor. mEdited records whether anything
 * changed, and DetachEditBox writes the data back only if it is set. The box is handed back empty,
 * and the owner is told before the window leaves its parent.
 */
#include "gui/setup/MarqMaskEdit.h"

#include "datastore/texts/SidTexts.h"
#include "gui/setup/CompareDataEdit.h"
#include "gui/setup/SetupScreenParts.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegScreen.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/AdvEditBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"

#include <algorithm>

namespace {

constexpr uint16_t kEditStyleBit = 0x100;
constexpr uint16_t kMaskSid = 1173;
constexpr uint16_t kHelpBodySid = 814;
constexpr uint16_t kPositionSid = 1314;
constexpr uint16_t kLengthSid = 1153;
constexpr uint16_t kNoneSid = 1228;
constexpr int32_t kArrowOutline = 4;
constexpr int32_t kEditorBottomGap = 25;

PegPrompt* placePrompt(uint16_t id) {
    auto* p = new PegPrompt(PegRect(), LookupSidText(kNoneSid), id,
                            uint16_t(kFrameNone | kJustifyLeft), &kLatinFont15);
    p->SetColor(kBlack);
    p->SetTextColors(kYellow, kYellow);
    return p;
}

// PegRect edges are inclusive, hence the - 1: a picture 32 wide placed at left 10 ends at 41.
PegRect sized(int32_t left, int32_t top, const PegBitmap& b) {
    return PegRect(left, top, left + int32_t(b.width) - 1, top + int32_t(b.height) - 1);
}

} // namespace

// Shows the cursor counted from 1, so data index 0 reads as 1, and the length as it is. With no
// box both prompts keep their last text.
void ShowEditorPlace(const AdvEditBox* box, PegPrompt* position, PegPrompt* length) {
    if (box == nullptr)
        return;
    position->DataSet(
        (SidString(kPositionSid) + u": " + IntToText(box->GetCursorDataIndex(false) + 1)).c_str());
    length->DataSet((SidString(kLengthSid) + u": " + IntToText(box->DataLength())).c_str());
    position->Redraw();
    length->Redraw();
}

MarqMaskEdit::MarqMaskEdit()
    : PegWindow(LogicalScreenRect()),
      mHelp(MakePictureButton(kMaskEditorHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakePictureButton(kMaskEditorBackId, kDoneButton, kDoneButtonPressed)),
      mPosition(placePrompt(2003)), mLength(placePrompt(2004)),
      mLeft(MakePictureButton(kMaskEditorLeftId, kCursorLeftKey, kCursorLeftKeyPressed)),
      mRight(MakePictureButton(kMaskEditorRightId, kCursorRightKey, kCursorRightKeyPressed)),
      mMask(new DualTextButtonExt(PegRect(), kMaskEditorMaskId, &kStandardButton,
                                  &kStandardButtonPressed, kMaskSid, uint16_t(0), kStyleEnabled)) {
    SetColor(kBlack);
    for (PegThing* child : {static_cast<PegThing*>(mHelp), static_cast<PegThing*>(mBack),
                            static_cast<PegThing*>(mPosition), static_cast<PegThing*>(mLength),
                            static_cast<PegThing*>(mLeft), static_cast<PegThing*>(mRight),
                            static_cast<PegThing*>(mMask)})
        Add(child);
    // Comes after the children exist, since Relayout resizes each of them; mBox is still null here
    // and is skipped.
    Relayout(LogicalScreenRect());
}

MarqMaskEdit::~MarqMaskEdit() = default;

// The space between the help button and the bottom left button, less a gap for the buttons below.
// It reads the help button's current rectangle, so that button must be placed first.
PegRect MarqMaskEdit::editRect() const {
    const PegRect help = mHelp->Rect();
    const PegRect back = GetBottomLeftCornerRect();
    return PegRect(back.left, help.bottom + 1, help.right - 1, back.top - kEditorBottomGap);
}

void MarqMaskEdit::Relayout(const PegRect& rect) {
    PegWindow::Resize(rect);
    const PegRect topRight = GetTopRightCornerRect();
    const PegRect help(topRight.left + 3, topRight.top - 3, topRight.right + 3,
                       topRight.bottom - 3);
    // Must come before editRect(), which measures from this button.
    mHelp->Resize(help);
    mBack->Resize(GetBottomLeftCornerRect());
    const int32_t width = LogicalScreenWidth();
    mPosition->Resize(
        PegRect(GetBottomLeftCornerRect().left, help.top, width / 2 - 1, help.bottom));
    mLength->Resize(PegRect(width / 2, help.top, help.left - 1, help.bottom));
    const PegRect edit = editRect();
    if (mBox != nullptr)
        mBox->Resize(edit);
    // Halfway between the bottom of the edit area and the bottom of the screen; arrows and mask
    // button are centred on this line.
    const int32_t middle = edit.bottom + (LogicalScreenHeight() - edit.bottom) / 2;
    const int32_t arrowWidth = int32_t(kCursorRightKey.width);
    // Puts the right arrow's last pixel 5 left of the screen's middle. With width 320 and arrows
    // 40 wide it covers 116 to 155, and the left arrow, two widths further left, covers 36 to 75,
    // which leaves one arrow's width between them.
    const int32_t rightLeft = width / 2 - 5 - arrowWidth + 1;
    const int32_t arrowTop = middle - int32_t(kCursorRightKey.height) / 2;
    mRight->Resize(sized(rightLeft, arrowTop, kCursorRightKey));
    mLeft->Resize(sized(rightLeft - 2 * arrowWidth, arrowTop, kCursorLeftKey));
    const int32_t maskLeft = help.right - 5 - int32_t(kStandardButton.width) + 1;
    mMask->Resize(sized(maskLeft, middle - int32_t(kStandardButton.height) / 2, kStandardButton));
}

void MarqMaskEdit::Draw() {
    PegWindow::Draw();
    // One frame encloses both arrows and the space between them. It is drawn after the base Draw
    // so that it lies on top of what that paints.
    PegRect around = mLeft->Rect();
    around.right = mRight->Rect().right;
    around.bottom = std::max(around.bottom, mRight->Rect().bottom);
    around = PegRect(around.left - kArrowOutline, around.top - kArrowOutline,
                     around.right + kArrowOutline, around.bottom + kArrowOutline);
    BeginDraw();
    Screen()->Rectangle(around, kWhite, 1);
    EndDraw();
}

// The box must already be free of its former parent; MarqSetCompareDataScrn detaches it before
// calling this. Style, colours and id are set on every attach because that screen gives the same
// box other values.
void MarqMaskEdit::AttachEditBox(AdvEditBox* box) {
    if (box == nullptr)
        return;
    mBox = box;
    box->Resize(editRect());
    box->SetStyle(uint16_t(box->Style() | kEditStyleBit));
    box->SetColor(kWhite);
    box->SetTextColors(kBlack, kWhite);
    box->SetId(kMaskEditorBoxId);
    box->ClearData();
    ShowCompareDataInEdit(*box);
    Add(box);
    // Cleared after the fill, so that loading the stored data does not count as an edit.
    mEdited = false;
    UpdateTexts();
    UpdateMaskButton();
}

void MarqMaskEdit::DetachEditBox() {
    if (mBox == nullptr)
        return;
    // The data has to be read out before ClearData empties the box. Without an edit the stored
    // data is left untouched.
    if (mEdited)
        ReadCompareDataFromEdit(*mBox);
    mEdited = false;
    mBox->ClearData();
    // Only unlinks the box, which goes on to be used by the opener.
    Remove(mBox);
    mBox = nullptr;
}

void MarqMaskEdit::UpdateTexts() {
    ShowEditorPlace(mBox, mPosition, mLength);
}

void MarqMaskEdit::UpdateMaskButton() {
    const bool marked = mBox != nullptr && mBox->IsMarkedAtCursor();
    if (marked)
        mMask->SetTextStrings(u"UnMask", nullptr);
    else
        mMask->SetSidAndString(kMaskSid, nullptr);
    mMask->Redraw();
}

// Toggles the mark under the cursor, then steps on, so that repeated presses mark a run of
// positions.
void MarqMaskEdit::onMask() {
    if (mBox == nullptr)
        return;
    mBox->ToggleMarkAtCursor();
    UpdateMaskButton();
    UpdateTexts();
    bool onBreak = false;
    // Called only for the onBreak flag; the index it returns is not used. When the flag is set the
    // cursor stays where it is.
    mBox->ColumnToDataIndex(mBox->Cursor(), &onBreak);
    if (!onBreak)
        mBox->MoveCursor(1);
    mEdited = true;
}

void MarqMaskEdit::onBack() {
    // Has to come first: the owner's handler may take the box back and refill it from the stored
    // data, which must hold the edits by then.
    DetachEditBox();
    if (owner != nullptr) {
        PegMessage done(SignalType(Id(), kSignalEditDone), 0, owner);
        done.source = this;
        owner->Message(done);
    }
    // The owner may already have removed this window while handling the signal, as
    // MarqSetCompareDataScrn does, so the parent is looked up again.
    if (Parent() != nullptr)
        Parent()->Remove(this);
}

int MarqMaskEdit::Message(const PegMessage& m) {
    if (!IsControlSignal(m))
        return PegWindow::Message(m);
    const uint16_t id = SignalId(m.type);
    const uint16_t code = SignalCode(m.type);
    // The source is compared as well as the id, so that only the attached box gets through. Each
    // of its signals refreshes the display, but only codes 3, 9 and 10 count as a change to store.
    if (id == kMaskEditorBoxId && m.source == mBox) {
        UpdateTexts();
        UpdateMaskButton();
        if (code == 3 || code == 9 || code == 10)
            mEdited = true;
        return 0;
    }
    if (code != kSignalClicked)
        return PegWindow::Message(m);
    switch (id) {
    case kMaskEditorLeftId:
        if (mBox != nullptr)
            mBox->MoveCursor(-1);
        return 0;
    case kMaskEditorRightId:
        if (mBox != nullptr)
            mBox->MoveCursor(1);
        return 0;
    case kMaskEditorMaskId:
        onMask();
        return 0;
    case kMaskEditorHelpId:
        ShowSetupHelp(kMaskSid, kHelpBodySid);
        return 0;
    case kMaskEditorBackId:
        onBack();
        return 0;
    default:
        return PegWindow::Message(m);
    }
}
