/*
 * Lets the user type a short text with an edit box and an on-screen keyboard that has cursor, page
 * and case keys. Keyboard signals and cursor clicks become key messages to the edit box, which
 * holds the only copy of the text; GetText() reads it from there. The caller sets title, text,
 * length limit and target beforehand. Done takes the screen off and sends target one message,
 * after which the receiver can fetch the text; with no target the program goes home instead.
 */
#include "shell/screens/SensorNameEditScrn.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegKeys.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegScreen.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/screen/WideText.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/KeyboardCtrl.h"
#include "shell/widgets/PegEditBoxEx.h"

namespace {

constexpr uint16_t kTitleSid = 585;
constexpr uint16_t kButtonStyle = kStyleEnabled;
constexpr int32_t kArrowWidth = 24;
constexpr int32_t kArrowHeight = 27;
constexpr int32_t kPageWidth = 63;
constexpr int32_t kCaseWidth = 40;
constexpr int32_t kSmallKeyHeight = 25;
constexpr int32_t kEditFrameGap = 3;
const PegFont* const kFont = &kLatinFont17;

struct PageStep {
    const char16_t* label;
    bool caseKey;
    int32_t keyboardPage;
};
// Each label names the page that the next press brings up, while keyboardPage is the one shown
// during the step: the letters step reads "012..". The first label also serves as the key's text
// at construction.
constexpr PageStep kPageSteps[] = {
    {u"012..", true, kPageLetters},
    {u"!@#..", false, kPageDigitsAndSigns},
    {u"abc..", false, kPageSymbols},
};

DualTextButton* makeKey(uint16_t id, const PegBitmap* released, const PegBitmap* pressed,
                        const char16_t* label) {
    return MakeKeyButton(id, released, pressed, kButtonStyle, label, kFont, kYellow);
}

// The right and bottom edges belong to the rectangle: left 107 and width 24 give right 130.
PegRect sized(int32_t left, int32_t top, int32_t width, int32_t height) {
    return PegRect(left, top, left + width - 1, top + height - 1);
}

} // namespace

SensorNameEditScrn::SensorNameEditScrn()
    : PegWindow(LogicalScreenRect()),
      mDone(new DualTextButton(PegRect(), kNameDoneId, &kDoneButton, &kDoneButtonPressed,
                               uint16_t(0), uint16_t(0), kButtonStyle)),
      mTitle(new PegPrompt(PegRect(), LookupSidText(kTitleSid), kNameTitleId,
                           kFrameNone | kJustifyLeft, kFont)),
      mEdit(new PegEditBoxEx(PegRect(), kNameEditId, kFrameNone | kJustifyLeft, nullptr,
                             kNameEntryLength, 0)),
      mKeyboard(new KeyboardCtrl(PegRect(), kNameKeyboardId, 0)),
      mLeft(makeKey(kNameLeftId, &kCursorLeftKey, &kCursorLeftKeyPressed, u"")),
      mRight(makeKey(kNameRightId, &kCursorRightKey, &kCursorRightKeyPressed, u"")),
      mCase(makeKey(kNameCaseId, &kCaseKey, &kCaseKeyPressed, u"A/a")),
      mPage(makeKey(kNamePageId, &kPageKey, &kPageKeyPressed, kPageSteps[0].label)) {
    SetColor(kBlack);
    mTitle->SetColor(kBlack);
    mTitle->SetTextColors(kYellow, kYellow);
    mEdit->SetColor(kWhite);
    mEdit->SetTextColors(kBlack, kWhite);
    mEdit->SetFont(kFont);
    mKeyboard->ShowExtraKey(false);
    mKeyboard->ShowSpaceKey(true);
    for (PegThing* child : {static_cast<PegThing*>(mDone), static_cast<PegThing*>(mTitle),
                            static_cast<PegThing*>(mEdit), static_cast<PegThing*>(mKeyboard),
                            static_cast<PegThing*>(mLeft), static_cast<PegThing*>(mRight),
                            static_cast<PegThing*>(mCase), static_cast<PegThing*>(mPage)})
        Add(child);
    layout();
}

// A case key without a parent is not among the children that go with the window, so it has to be
// deleted here.
SensorNameEditScrn::~SensorNameEditScrn() {
    // The case key is off on the other pages.
    if (mCase->Parent() == nullptr)
        delete mCase;
}

// The argument is ignored, as the screen takes the whole logical screen; layout() names PegWindow
// in its own Resize call so as not to end up here again.
void SensorNameEditScrn::Resize(const PegRect&) {
    layout();
}

void SensorNameEditScrn::layout() {
    PegWindow::Resize(LogicalScreenRect());
    const int32_t width = LogicalScreenWidth(), height = LogicalScreenHeight();
    const int32_t middle = width / 2;
    PegRect done = GetBottomLeftCornerRect();
    done.Shift(-2, 2);
    PegRect corner = GetTopRightCornerRect();
    corner.Shift(3, -3);
    mDone->Resize(done);
    const PegRect title(done.left, corner.top, corner.right, corner.bottom);
    mTitle->Resize(title);
    const PegRect edit(title.left, title.bottom, title.right - 1, height / 2 - 10);
    mEdit->Resize(edit);
    const PegRect keyboard(0, edit.bottom, width - 1, done.top);
    mKeyboard->Resize(keyboard);
    // Centres a key of height h in the rows below the keyboard, both ends inclusive. With
    // keyboard.bottom 210, height 240 and h 27 it gives 210 + (239 - 210 - 27 + 1) / 2 = 211, the
    // division rounding down.
    const auto centredTop = [&](int32_t h) {
        return keyboard.bottom + (height - 1 - keyboard.bottom - h + 1) / 2;
    };
    // On a screen 320 wide middle is 160: the left arrow covers 107 to 130 and the right one 131
    // to 154, so they touch without a gap.
    mLeft->Resize(sized(middle - 53, centredTop(kArrowHeight), kArrowWidth, kArrowHeight));
    mRight->Resize(sized(middle - 29, centredTop(kArrowHeight), kArrowWidth, kArrowHeight));
    // The page key ends 5 before the title's right edge, and the case key ends 13 before the page
    // key begins. With title.right at 322 the page key covers 255 to 317 and the case key 203 to
    // 242.
    const int32_t pageLeft = title.right - 5 - kPageWidth + 1;
    mPage->Resize(sized(pageLeft, centredTop(kSmallKeyHeight), kPageWidth, kSmallKeyHeight));
    mCase->Resize(sized(pageLeft - 13 - kCaseWidth + 1, centredTop(kSmallKeyHeight), kCaseWidth,
                        kSmallKeyHeight));
}

void SensorNameEditScrn::SetTitle(const char16_t* text) {
    mTitle->DataSet(text);
    mTitle->Redraw();
}

// Null counts as an empty text. The font is chosen after the text is in, since it depends on the
// characters the box now holds.
void SensorNameEditScrn::SetText(const char16_t* text) {
    mEdit->DataSet(text != nullptr ? text : u"");
    chooseFont();
}

void SensorNameEditScrn::SetMaxLength(int32_t length) {
    mEdit->SetMaxLength(length);
}

const std::u16string& SensorNameEditScrn::GetText() const {
    return mEdit->Text();
}

// Runs after SetText() and after a paste, but not after single keys. It also goes back to the
// Latin font once the text has no wide character left, and stays with it when no wide font can be
// had.
void SensorNameEditScrn::chooseFont() {
    const PegFont* wide = WideFont() != nullptr ? WideFont() : kFont;
    mEdit->SetFont(HasWideChars(mEdit->DataGet()) ? wide : kFont);
}

int SensorNameEditScrn::Message(const PegMessage& m) {
    if (m.type == kMsgPaste) {
        mEdit->Message(m);
        chooseFont();
        return 0;
    }
    if (!IsControlSignal(m))
        return PegWindow::Message(m);
    const uint16_t id = SignalId(m.type);
    const uint16_t code = SignalCode(m.type);
    if (id == kNameKeyboardId) {
        // This is kKeyBackspace for every code except a typed key, so the test below must let only
        // the two known codes through; otherwise an unrelated keyboard signal would erase text.
        const uint16_t key = code == kSignalKeyTyped ? m.datum : kKeyBackspace;
        if (code == kSignalKeyTyped || code == kSignalKeyBackspace) {
            mEdit->Message(PegMessage(kMsgKey, key, mEdit));
            changed = true;
        }
        return 0;
    }
    if (id == kNameEditId) {
        if (code == 3 || code == 4 || code == 8 || code == 9 || code == 10)
            changed = true;
        return 0;
    }
    if (code != kSignalClicked)
        return PegWindow::Message(m);
    switch (id) {
    case kNameDoneId:
        onDone();
        break;
    case kNameLeftId:
    case kNameRightId:
        mEdit->Message(PegMessage(kMsgKey, id == kNameLeftId ? kKeyLeft : kKeyRight, mEdit));
        mEdit->Redraw();
        break;
    case kNamePageId:
        onPageKey();
        break;
    case kNameCaseId:
        mKeyboard->ToggleCase();
        break;
    default:
        return PegWindow::Message(m);
    }
    return 0;
}

// The screen leaves its parent before anyone is told, so the receiver can put up another screen at
// once. A closeMessage of 0 stands for the usual edit-done signal built from this window's id.
void SensorNameEditScrn::onDone() {
    if (Parent() != nullptr)
        Parent()->Remove(this);
    if (target == nullptr) {
        GoBackHome();
        return;
    }
    PegMessage m(closeMessage != 0 ? closeMessage : SignalType(Id(), kSignalEditDone), 0, target);
    m.source = this;
    m.payload.value = 1;
    // Cleared before the message goes out, so the receiver already finds it false. Sending comes
    // last, and no member is used after it.
    changed = false;
    target->Message(m);
}

void SensorNameEditScrn::onPageKey() {
    // The 3 is the number of entries in kPageSteps and has to change with the table; (2 + 1) % 3
    // leads back to the letters.
    pageStep = (pageStep + 1) % 3;
    const PageStep& step = kPageSteps[pageStep];
    mPage->DataSet(step.label);
    // Off the letters page the case key loses its parent, and from then on the destructor is
    // responsible for it.
    SetChildVisible(this, mCase, step.caseKey);
    mKeyboard->SetPage(step.keyboardPage);
    mPage->Redraw();
}

void SensorNameEditScrn::Draw() {
    BeginDraw();
    PegWindow::Draw();
    const PegRect e = mEdit->Rect();
    // The frame lies 3 outside the edit box, on the window's own area, so it is drawn after the
    // base has painted that area.
    Screen()->Rectangle(PegRect(e.left - kEditFrameGap, e.top - kEditFrameGap,
                                e.right + kEditFrameGap, e.bottom + kEditFrameGap),
                        kWhite, 1);
    EndDraw();
}
