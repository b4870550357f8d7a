/*
 * Shows the stored compare data in an edit box shared with two other editors, and lets the
 * operator replace it with the last code read. PlaceEditor takes the box and fills it from the
 * store, while DetachEditor stores a pending change, empties the box and lets it go. Edit and Mask
 * detach the box, pass it to the other window and wait for its done signal, which leads back to
 * PlaceEditor. Taking the last read switches to a confirm mode with its own buttons; the new data
 * stays in the box until Yes stores it or No reloads the old.
 */
#include "gui/setup/MarqSetCompareDataScrn.h"

#include "datastore/inspections/BarcodeToolAccess.h"
#include "datastore/inspections/InspBuf.h"
#include "datastore/texts/SidTexts.h"
#include "gui/setup/CompareDataEdit.h"
#include "gui/setup/MarqMaskEdit.h"
#include "gui/setup/SetupScreenParts.h"
#include "inspection/Barcode.h"
#include "inspection/BarcodeTool.h"
#include "inspection/Inspection.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPrompt.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/screens/EditorScrn.h"
#include "shell/widgets/AdvEditBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"

#include <algorithm>

namespace {

constexpr uint16_t kTitleId = 2001;
constexpr uint16_t kHomeId = 2002;
constexpr uint16_t kHelpId = 2003;
constexpr uint16_t kBackId = 2004;
constexpr uint16_t kCompareDataSid = 145;
constexpr uint16_t kLastReadDataSid = 1147;
constexpr uint16_t kHelpBodySid = 815;
constexpr uint16_t kEditSid = 619;
constexpr uint16_t kMaskSid = 1173;
constexpr uint16_t kShowLastReadSid = 1479;
constexpr uint16_t kYesSid = 1704;
constexpr uint16_t kNoSid = 1227;
constexpr uint16_t kOkSid = 1250;
// PlaceEditor clears this bit on the shared box, and MarqMaskEdit sets the same bit when it takes
// the box.
constexpr uint16_t kEditStyleBit = 0x100;
constexpr int32_t kPromptGap = 2;
constexpr int32_t kButtonGap = 5;

const char16_t* const kFirstBarcodeTool = nullptr;

DualTextButton* textButton(uint16_t id, uint16_t sid, const PegBitmap& released,
                           const PegBitmap& pressed) {
    return new DualTextButtonExt(PegRect(), id, &released, &pressed, sid, uint16_t(0),
                                 kStyleEnabled);
}

PegPrompt* yellowPrompt(uint16_t id, const char16_t* text, uint16_t justify) {
    auto* p = new PegPrompt(PegRect(), text, id, uint16_t(kFrameNone | justify), &kLatinFont15);
    p->SetColor(kBlack);
    p->SetTextColors(kYellow, kYellow);
    return p;
}

PegRect sized(int32_t left, int32_t top, const PegBitmap& b) {
    return PegRect(left, top, left + int32_t(b.width) - 1, top + int32_t(b.height) - 1);
}

// The first code the shown buffer's Barcode tool read; null for none.
const Insp::Barcode* lastReadCode() {
    // Each link may be absent: no frame, no active buffer, no Barcode tool or no result all give
    // null.
    MainFrame* frame = GetMainFrame();
    const InspBuf* buffer = frame != nullptr ? frame->GetActiveInspBuf() : nullptr;
    if (buffer == nullptr)
        return nullptr;
    const auto* tool = static_cast<const Insp::BarcodeTool*>(
        buffer->inspection.findToolByType(Insp::kBarcodeTool));
    if (tool == nullptr || tool->myResultBarcodeCount < 1)
        return nullptr;
    // Points into the buffer's own results, so the caller uses it at once and does not keep or
    // delete it.
    return tool->myResultBarcodes[0];
}

} // namespace

MarqSetCompareDataScrn::MarqSetCompareDataScrn()
    : PegWindow(LogicalScreenRect()),
      mTitle(new PegPrompt(PegRect(), LookupSidText(kCompareDataSid), kTitleId,
                           kFrameNone | kJustifyCenter, &kLatinFont17)),
      mHome(MakePictureButton(kHomeId, kHomeButton, kHomeButtonPressed)),
      mHelp(MakePictureButton(kHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(MakePictureButton(kBackId, kDoneButton, kDoneButtonPressed)),
      mPosition(yellowPrompt(2006, LookupSidText(1228), kJustifyLeft)),
      mLength(yellowPrompt(2007, u"", kJustifyRight)),
      mEdit(textButton(kCompareEditId, kEditSid, kStandardButton, kStandardButtonPressed)),
      mMask(textButton(kCompareMaskId, kMaskSid, kStandardButton, kStandardButtonPressed)),
      mLastRead(textButton(kCompareLastReadId, kShowLastReadSid, kWideButton, kWideButtonPressed)),
      mQuestion(yellowPrompt(kCompareQuestionId, u"", kJustifyCenter)),
      mYes(textButton(kCompareYesId, kYesSid, kStandardButton, kStandardButtonPressed)),
      mNo(textButton(kCompareNoId, kNoSid, kStandardButton, kStandardButtonPressed)) {
    SetColor(kBlack);
    mTitle->SetColor(kYellow);
    mTitle->SetTextColors(kBlack, kBlack);
    // Only these three are shown in both modes. The others get their parent through
    // SetConfirmMode, which shows one group and hides the other.
    for (PegThing* child : {static_cast<PegThing*>(mTitle), static_cast<PegThing*>(mPosition),
                            static_cast<PegThing*>(mLength)})
        Add(child);
    Relayout(LogicalScreenRect());
    SetConfirmMode(false);
}

// A hidden control has no parent, so no window would delete it; those are deleted here, and the
// shown ones are left to the window. The shared editor, the keyboard and the mask editor are not
// in the list because this screen did not create them.
MarqSetCompareDataScrn::~MarqSetCompareDataScrn() {
    for (PegThing* child : {static_cast<PegThing*>(mHome), static_cast<PegThing*>(mHelp),
                            static_cast<PegThing*>(mBack), static_cast<PegThing*>(mEdit),
                            static_cast<PegThing*>(mMask), static_cast<PegThing*>(mLastRead),
                            static_cast<PegThing*>(mQuestion), static_cast<PegThing*>(mYes),
                            static_cast<PegThing*>(mNo)})
        if (child->Parent() == nullptr)
            delete child;
}

// Only remembers the pointers; the box appears with the next PlaceEditor. Each may be null, and
// the code that uses them checks for it.
void MarqSetCompareDataScrn::SetSharedParts(AdvEditBox* editor, EditorScrn* keyboard,
                                            MarqMaskEdit* mask) {
    mEditor = editor;
    mKeyboard = keyboard;
    mMaskEditor = mask;
}

// ---- layout ---------------------------------------------------------------------

// About four fifths of the height down to the bottom-left button, less
// where that leaves no room for the row of Edit and Mask above the wide
// button at the bottom centre.
PegRect MarqSetCompareDataScrn::editRect() const {
    // With top 40, the bottom left button at 200, the wide button also at 200 and standard buttons
    // 30 high, four fifths gives 40 + 128 = 168. The button row would start at 165, so the smaller
    // 160 wins. The top comes from the position prompt, which must have been laid out before.
    const PegRect bottomLeft = GetBottomLeftCornerRect();
    const int32_t top = mPosition->Rect().bottom + kPromptGap;
    const int32_t buttonsTop =
        GetBottomCenterWideButtonRect().top - kButtonGap - int32_t(kStandardButton.height);
    const int32_t bottom = std::min(top + (bottomLeft.top - top) * 4 / 5, buttonsTop - kButtonGap);
    return PegRect(bottomLeft.left, top, GetTopRightCornerRect().right, bottom);
}

void MarqSetCompareDataScrn::Relayout(const PegRect& rect) {
    PegWindow::Resize(rect);
    const PegRect topLeft = GetTopLeftCornerRect();
    const PegRect topRight = GetTopRightCornerRect();
    const PegRect bottomLeft = GetBottomLeftCornerRect();
    const PegRect bar = GetTitleBarRect();
    // In confirm mode the Home and Help buttons are hidden, so the title takes over their corners
    // too.
    if (mConfirm)
        mTitle->Resize(PegRect(topLeft.left, bar.top, topRight.right, bar.bottom));
    else
        mTitle->Resize(bar);
    mHome->Resize(
        PegRect(topLeft.left - 2, topLeft.top - 2, topLeft.right - 2, topLeft.bottom - 2));
    mHelp->Resize(
        PegRect(topRight.left + 2, topRight.top - 2, topRight.right + 2, topRight.bottom - 2));
    mBack->Resize(PegRect(bottomLeft.left - 2, bottomLeft.top + 2, bottomLeft.right - 2,
                          bottomLeft.bottom + 2));
    const int32_t width = LogicalScreenWidth();
    const int32_t rowTop = topLeft.bottom + kPromptGap;
    const int32_t rowBottom = rowTop + TextHeight(&kLatinFont15) + 1;
    mPosition->Resize(PegRect(topLeft.left, rowTop, width / 2 - 1, rowBottom));
    mLength->Resize(PegRect(width / 2, rowTop, topRight.right, rowBottom));
    // Read only after mPosition has been resized above, because editRect starts below that prompt.
    const PegRect edit = editRect();
    // While another window holds the box, its size is that window's concern.
    if (mEditor != nullptr && mEditor->Parent() == this)
        mEditor->Resize(edit);
    // Edit and Mask share this row with the question. They can overlap because the two groups are
    // never shown together.
    const int32_t buttonTop = edit.bottom + kButtonGap;
    const int32_t step = int32_t(kStandardButton.width) + kButtonGap;
    // With a left edge of 45 and buttons 60 wide, Edit covers 45 to 104 and Mask starts at 110,
    // which leaves the 5 pixels of kButtonGap between them.
    const int32_t left = bottomLeft.right + kButtonGap;
    mEdit->Resize(sized(left, buttonTop, kStandardButton));
    mMask->Resize(sized(left + step, buttonTop, kStandardButton));
    // Beside Edit and Mask the wide button would reach past the right edge
    // of a small window; the bottom centre is the place for a wide button.
    mLastRead->Resize(GetBottomCenterWideButtonRect());
    mQuestion->Resize(PegRect(topLeft.left, buttonTop, topRight.right,
                              buttonTop + TextHeight(&kLatinFont15) + 1));
    // Yes and No hang below the question, so the question has to be resized first. They stand on
    // either side of the screen's middle.
    const int32_t answerTop = mQuestion->Rect().bottom + kButtonGap;
    const int32_t middle = width / 2;
    mYes->Resize(
        sized(middle - kButtonGap - int32_t(kStandardButton.width), answerTop, kStandardButton));
    mNo->Resize(sized(middle + kButtonGap, answerTop, kStandardButton));
}

// ---- the shared editor ----------------------------------------------------------------

void MarqSetCompareDataScrn::PlaceEditor() {
    if (mEditor == nullptr)
        return;
    mEditor->Resize(editRect());
    mEditor->SetStyle(uint16_t(mEditor->Style() & ~kEditStyleBit));
    mEditor->SetColor(kBlack);
    mEditor->SetTextColors(kYellow, kYellow);
    mEditor->SetId(kCompareScreenEditorId);
    mEditor->ClearData();
    ShowCompareDataInEdit(*mEditor);
    // Has to precede UpdateTexts, which does nothing unless the box is a child of this screen.
    Add(mEditor);
    UpdateTexts();
}

// mEdited is set only when Yes is pressed, so this stores an accepted last read and nothing else.
// The flag is cleared afterwards, which makes a second call do nothing.
void MarqSetCompareDataScrn::StoreIfEdited() {
    if (!mEdited || mEditor == nullptr)
        return;
    ConfigChangedMark = 1;
    ReadCompareDataFromEdit(*mEditor);
    mEdited = false;
}

void MarqSetCompareDataScrn::DetachEditor() {
    // Must run before ClearData, or an empty box would be stored.
    StoreIfEdited();
    // A box that is now with the keyboard or the mask editor is neither emptied nor removed.
    if (mEditor == nullptr || mEditor->Parent() != this)
        return;
    mEditor->ClearData();
    Remove(mEditor);
}

// Throws away what the box holds and shows the stored data again. That makes it the way back from
// a refused last read and, after a store, a view of what was stored.
void MarqSetCompareDataScrn::Reload() {
    if (mEditor != nullptr) {
        mEditor->ClearData();
        ShowCompareDataInEdit(*mEditor);
    }
    UpdateTexts();
}

void MarqSetCompareDataScrn::UpdateTexts() {
    // The prompts follow the box only while it is here; the mask editor has prompts of its own.
    if (mEditor != nullptr && mEditor->Parent() == this)
        ShowEditorPlace(mEditor, mPosition, mLength);
}

void MarqSetCompareDataScrn::SetConfirmMode(bool on) {
    // Set before Relayout, which chooses the title's width by it.
    mConfirm = on;
    mTitle->DataSet(LookupSidText(on ? kLastReadDataSid : kCompareDataSid));
    // The two groups are switched in opposite directions, so exactly one of them can be clicked at
    // a time. Home and Back are hidden too, so confirm mode is left only by answering.
    for (PegThing* child : {static_cast<PegThing*>(mEdit), static_cast<PegThing*>(mMask),
                            static_cast<PegThing*>(mLastRead), static_cast<PegThing*>(mBack),
                            static_cast<PegThing*>(mHelp), static_cast<PegThing*>(mHome)})
        SetChildVisible(this, child, !on);
    for (PegThing* child : {static_cast<PegThing*>(mQuestion), static_cast<PegThing*>(mYes),
                            static_cast<PegThing*>(mNo)})
        SetChildVisible(this, child, on);
    Relayout(mReal);
    Redraw();
}

// ---- the last read data ------------------------------------------------------------------

// No code, none the compare can take, or no editor to show it in: the
// editor is emptied and only OK is offered, so that nothing stale can be
// stored.
void MarqSetCompareDataScrn::refuseLastRead() {
    if (mEditor != nullptr && mEditor->Parent() == this)
        mEditor->ClearData();
    mQuestion->DataSet(LookupSidText(kNoBarcodeDataSid));
    // Works only after SetConfirmMode(true), which has just shown Yes along with the rest. The No
    // button then serves as OK, and its click reloads the stored data.
    SetChildVisible(this, mYes, false);
    mNo->SetTexts(kOkSid, 0);
}

// Puts the last read code into the box as a proposal; nothing is stored until Yes is clicked.
void MarqSetCompareDataScrn::takeLastReadData() {
    SetConfirmMode(true);
    const bool attached = mEditor != nullptr && mEditor->Parent() == this;
    const Insp::Barcode* code = attached ? lastReadCode() : nullptr;
    // A length equal to kCompareDataCapacity is still taken; zero and anything longer are refused.
    if (code == nullptr || code->myDataLength <= 0 || code->myDataLength > kCompareDataCapacity) {
        refuseLastRead();
    } else {
        // Taken before the new data replaces the old, for the comparison below.
        const int32_t before = mEditor->DataLength();
        // The tool's Unicode setting decides how the box takes the code; both calls get the wide
        // and the byte data.
        const bool wide = BarcodeToolGetUnicodeEnable(kFirstBarcodeTool, nullptr) != 0;
        if (wide)
            mEditor->SetWideData(code->myWideData, code->myData, code->myDataLength);
        else
            mEditor->SetByteData(code->myWideData, code->myData, code->myDataLength);
        // Marks belong to positions, so they are kept only when the length is unchanged: 12
        // characters replaced by 12 keep them, replaced by 13 they are cleared.
        if (code->myDataLength != before)
            mEditor->ClearMarks();
        mQuestion->DataSet(LookupSidText(kSetThisDataSid));
        // An earlier refusal may have left OK on this button.
        mNo->SetTexts(kNoSid, 0);
    }
    UpdateTexts();
    Redraw();
}

// The editor becomes a sibling of this screen, which itself stays in place beneath the same
// parent. Without a parent nothing is shown.
void MarqSetCompareDataScrn::handOver(PegWindow* editor) {
    if (editor != nullptr && Parent() != nullptr)
        Parent()->Add(editor);
}

int MarqSetCompareDataScrn::Message(const PegMessage& m) {
    if (!IsControlSignal(m))
        return PegWindow::Message(m);
    const uint16_t id = SignalId(m.type);
    const uint16_t code = SignalCode(m.type);
    // The box refreshes the prompts whatever its signal code. It does not set mEdited, so no
    // change is recorded here.
    if (id == kCompareScreenEditorId) {
        UpdateTexts();
        return 0;
    }
    if ((id == kCompareKeyboardId || id == kCompareMaskEditorId) && code == kSignalEditDone) {
        PegThing* editor = id == kCompareKeyboardId ? static_cast<PegThing*>(mKeyboard)
                                                    : static_cast<PegThing*>(mMaskEditor);
        // The mask editor sends done while it is still in its parent, so it is taken out here; its
        // own check afterwards then finds no parent. It has let go of the box by this time, and
        // PlaceEditor can add it again.
        if (editor != nullptr && editor->Parent() != nullptr)
            editor->Parent()->Remove(editor);
        PlaceEditor();
        return 0;
    }
    if (code != kSignalClicked)
        return PegWindow::Message(m);
    switch (id) {
    case kHomeId:
        // Leaving by Home or Back first stores a pending change and frees the shared box for the
        // next screen.
        DetachEditor();
        if (Parent() != nullptr)
            Parent()->Remove(this);
        if (GetHomeLinks().returnHome != nullptr)
            GetHomeLinks().returnHome();
        return 0;
    case kBackId:
        DetachEditor();
        GoBackHome();
        return 0;
    case kHelpId:
        ShowSetupHelp(kCompareDataSid, kHelpBodySid);
        return 0;
    case kCompareEditId:
        // Detaching first ends this screen's hold on the box before the keyboard gets it. The id
        // and target set below are what bring the done signal back to this screen.
        DetachEditor();
        if (mKeyboard != nullptr) {
            mKeyboard->SetId(kCompareKeyboardId);
            mKeyboard->notifyTarget = this;
            mKeyboard->AttachEditBox(mEditor);
            handOver(mKeyboard);
        }
        return 0;
    case kCompareMaskId:
        // The mask editor loads from the store when it attaches, so a pending change must be
        // stored before that.
        DetachEditor();
        if (mMaskEditor != nullptr) {
            mMaskEditor->owner = this;
            // The mask editor puts its own id into the done signal, and the check above recognises
            // it by this value.
            mMaskEditor->SetId(kCompareMaskEditorId);
            mMaskEditor->AttachEditBox(mEditor);
            handOver(mMaskEditor);
        }
        return 0;
    case kCompareLastReadId:
        takeLastReadData();
        return 0;
    case kCompareYesId:
        // Set just for the call that follows, which stores only when the flag is on. Reload has to
        // wait until then because it empties the box.
        mEdited = true;
        StoreIfEdited();
        Reload();
        SetConfirmMode(false);
        return 0;
    case kCompareNoId:
        // Also reached by OK after a refusal; in both cases the stored data comes back into the
        // box.
        Reload();
        SetConfirmMode(false);
        return 0;
    default:
        return PegWindow::Message(m);
    }
}
