/*
 * Shows a title, a text and the buttons a table row names for the current style. All three buttons
 * exist as long as the box does; SetButtonStyle attaches those in use and leaves the others
 * detached, so a button's parent tells whether it is shown. A click runs from Message through
 * OnButton, which stores the result, to SendResult, which tells the target and then the callback.
 * The text ends above the buttons when there are any, else near the box's bottom, so a style
 * change lays it out again.
 */
#include "shell/widgets/R8MessageBox.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegStyles.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"

namespace {

constexpr int32_t kTextLength = 1000;
constexpr int32_t kMargin = 3;
constexpr int32_t kTitleBottom = 30; // below the box's top
constexpr int32_t kTextTop = 33;
constexpr COLORVAL kBoxColor = 0x8410;
constexpr COLORVAL kTitleColor = 0x6BC9;
constexpr uint16_t kCentredCaption = 0x80;

// A button of a style: its caption and the result it gives; caption 0: none.
struct BoxButton {
    uint16_t caption;
    int32_t result;
};

struct StyleRow {
    uint16_t style;
    BoxButton buttons[3]; // left, centre, right
};

constexpr uint16_t kOk = 1250, kCancel = 107, kApply = 38, kContinue = 483, kRetry = 1387,
                   kYes = 1704, kNo = 1227, kNext = 1226, kPrevious = 1315, kReboot = 1349,
                   kSave = 1400, kDiscard = 593, kDiscardNamed = 1497, kSaveAs = 1523;

// The last two rows show the same captions and differ only in the right button's result, 15
// against 17.
constexpr StyleRow kStyles[] = {
    {kBoxOk, {{}, {kOk, kResultOk}, {}}},
    {kBoxOkCancel, {{kOk, kResultOk}, {}, {kCancel, kResultCancel}}},
    {kBoxApplyCancel, {{kApply, kResultApply}, {}, {kCancel, kResultCancel}}},
    {kBoxContinueCancel, {{kContinue, kResultContinue}, {}, {kCancel, kResultCancel}}},
    {kBoxRetryCancel, {{kRetry, kResultRetry}, {}, {kCancel, kResultCancel}}},
    {kBoxYesNoCancel, {{kYes, kResultYes}, {kNo, kResultNo}, {kCancel, kResultCancel}}},
    {kBoxYesNo, {{kYes, kResultYes}, {}, {kNo, kResultNo}}},
    {kBoxContinue, {{}, {kContinue, kResultContinue}, {}}},
    {kBoxNextPrevious, {{kNext, kResultNext}, {}, {kPrevious, kResultPrevious}}},
    {kBoxNext, {{}, {}, {kNext, kResultNext}}},
    {kBoxPrevious, {{kPrevious, kResultPrevious}, {}, {}}},
    {kBoxReboot, {{}, {kReboot, kResultReboot}, {}}},
    {kBoxSaveDiscard, {{kSave, kResultSave}, {}, {kDiscard, kResultDiscard}}},
    {kBoxSaveAsDiscard, {{kSaveAs, kResultSaveAs}, {}, {kDiscardNamed, kResultDiscardNamed}}},
    {kBoxSaveAsDiscardOther, {{kSaveAs, kResultSaveAs}, {}, {kDiscardNamed, kResultDiscardOther}}},
};
static_assert(sizeof(kStyles) / sizeof(kStyles[0]) == 15,
              "15 styles have buttons; every other shows none");

// The style must equal a row's value: the constants are powers of two, but a sum such as 3 matches
// no row and so shows no buttons.
const StyleRow* findStyle(uint16_t style) {
    for (const StyleRow& row : kStyles) {
        if (row.style == style)
            return &row;
    }
    return nullptr;
}

int32_t buttonCount(const StyleRow& row) {
    int32_t n = 0;
    for (const BoxButton& b : row.buttons)
        n += b.caption != 0 ? 1 : 0;
    return n;
}

// Both edges belong to the rectangle, hence the + 1 and - 1: the right slot ends exactly at
// box.right - kMargin.
PegRect buttonRect(const PegRect& box, int32_t slot) {
    const int32_t bottom = box.bottom - kMargin;
    const int32_t top = bottom - kButtonHeight + 1;
    int32_t left = box.left + kMargin;
    if (slot == 1)
        left = box.left + (box.Width() - kButtonWidth) / 2;
    else if (slot == 2)
        left = box.right - kMargin - kButtonWidth + 1;
    return PegRect(left, top, left + kButtonWidth - 1, bottom);
}

} // namespace

// With a single button its result stands for any id, so kBoxNext gives 8 even for id 4. Otherwise
// the left id takes the left result, the centre id counts only for kBoxYesNoCancel, and whatever
// remains falls to the right button: id 5 in kBoxOkCancel gives kResultCancel.
int32_t R8MessageBox::ResultFor(uint16_t style, uint16_t id) {
    const StyleRow* row = findStyle(style);
    if (row == nullptr)
        return 0;
    if (buttonCount(*row) == 1) {
        for (const BoxButton& b : row->buttons) {
            if (b.caption != 0)
                return b.result;
        }
    }
    if (id == kBoxLeftButtonId)
        return row->buttons[0].result;
    if (id == kBoxCentreButtonId && style == kBoxYesNoCancel)
        return kResultNo;
    return row->buttons[2].result;
}

R8MessageBox::R8MessageBox(const PegRect& rect)
    : PegWindow(rect, 0, kFrameRaised),
      mTitle(new PegTextBox(PegRect(), 0, kFrameNone | kJustifyLeft, nullptr, kTextLength)),
      mText(new PegTextBox(PegRect(), 0, kFrameNone | kJustifyLeft, nullptr, kTextLength)) {
    SetColor(kBoxColor);
    mTitle->SetColor(kTitleColor);
    mTitle->SetTextColors(kWhite, kWhite);
    mText->SetColor(kBlack);
    mText->SetTextColors(kWhite, kWhite);
    mText->SetScrollMode(kScrollAutoVertical);
    for (int32_t i = 0; i < 3; ++i) {
        mButtons[i] =
            new DualTextButton(PegRect(), uint16_t(kBoxLeftButtonId + i), &kStandardButton,
                               &kStandardButtonPressed, uint16_t(0), uint16_t(0), kStyleEnabled);
        mButtons[i]->SetLeftFlags(kCentredCaption);
    }
    Add(mTitle);
    Add(mText);
    // Reset takes all three buttons off through SetButtonStyle, so they must have been made by
    // now. Relayout then places even the detached ones, which is why SetButtonStyle only has to
    // add them.
    Reset();
    Relayout(rect);
}

R8MessageBox::~R8MessageBox() {
    for (DualTextButton* b : mButtons) {
        if (b->Parent() != this)
            delete b; // not shown in the last style, still ours
    }
}

DualTextButton* R8MessageBox::Button(uint16_t id) const {
    if (id < kBoxLeftButtonId || id > kBoxRightButtonId)
        return nullptr;
    DualTextButton* b = mButtons[id - kBoxLeftButtonId];
    return b->Parent() == this ? b : nullptr;
}

bool R8MessageBox::showsButtons() const {
    const StyleRow* row = findStyle(mStyle);
    return row != nullptr && buttonCount(*row) > 0;
}

void R8MessageBox::SetButtonStyle(uint16_t style) {
    // All come off first, so that a button the new style lacks does not stay behind.
    for (DualTextButton* b : mButtons)
        Remove(b);
    // Set before RelayoutText, which asks showsButtons, and that reads mStyle.
    mStyle = style;
    if (const StyleRow* row = findStyle(style)) {
        for (int32_t i = 0; i < 3; ++i) {
            if (row->buttons[i].caption == 0)
                continue;
            mButtons[i]->SetTexts(row->buttons[i].caption, 0);
            Add(mButtons[i]);
        }
    }
    RelayoutText();
}

void R8MessageBox::SetTextsBySid(uint16_t titleSid, uint16_t textSid) {
    SetTexts(LookupSidText(titleSid), LookupSidText(textSid));
}

void R8MessageBox::SetTexts(const char16_t* title, const char16_t* text) {
    mTitle->DataSet(title);
    mText->DataSet(text);
    if (mStyle != 0)
        RelayoutText();
}

void R8MessageBox::Reset() {
    // Style 0 goes first: SetTexts then finds no style and leaves out a second layout.
    SetButtonStyle(0);
    SetTexts(u"", u" ");
    mCallback = nullptr;
    mResult = 0;
    mTarget = nullptr;
}

void R8MessageBox::OnButton(uint16_t id) {
    mResult = ResultFor(mStyle, id);
    SendResult();
}

void R8MessageBox::SendResult() {
    // The message is filled before anyone is told, because a target that closes the box resets
    // mResult to 0.
    PegMessage m(kMsgBoxResult, uint16_t(mResult), mTarget);
    m.source = this;
    // The target may close the box, which forgets the callback.
    const Callback callback = mCallback;
    if (mTarget != nullptr)
        mTarget->Message(m);
    if (callback != nullptr)
        callback(m);
}

void R8MessageBox::Resize(const PegRect& rect) {
    // The base comes first, since RelayoutText works from mReal and not from the rectangle passed
    // on.
    PegWindow::Resize(rect);
    Relayout(rect);
}

void R8MessageBox::Relayout(const PegRect& rect) {
    mTitle->Resize(PegRect(rect.left + kMargin, rect.top + kMargin, rect.right - kMargin,
                           rect.top + kTitleBottom));
    for (int32_t i = 0; i < 3; ++i)
        mButtons[i]->Resize(buttonRect(rect, i));
    RelayoutText();
}

void R8MessageBox::RelayoutText() {
    // With buttons the text ends one pixel above their top edge, which buttonRect puts at bottom -
    // kMargin - kButtonHeight + 1.
    const int32_t bottom =
        showsButtons() ? mReal.bottom - kButtonHeight - kMargin : mReal.bottom - kMargin;
    mText->Resize(
        PegRect(mReal.left + kMargin, mReal.top + kTextTop, mReal.right - kMargin, bottom));
}

int R8MessageBox::Message(const PegMessage& m) {
    if (IsSignal(m.type) && SignalCode(m.type) == kSignalClicked) {
        const uint16_t id = SignalId(m.type);
        if (id >= kBoxLeftButtonId && id <= kBoxRightButtonId) {
            OnButton(id);
            return 0;
        }
    }
    return PegWindow::Message(m);
}
