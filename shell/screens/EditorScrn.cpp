/*
 * Edits the compare data in an AdvEditBox that is borrowed, not owned. AttachEditBox() puts the
 * box into the window and has showInEdit fill it; signals of the on-screen keyboard become key
 * messages to the box, and the box's own signals refresh the position and length prompts. Closing
 * reads modified data back through readFromEdit, empties and releases the box, then tells
 * notifyTarget. The links are one table shared by all editors, and must be set before a box is
 * attached for it to be filled.
 */
#include "shell/screens/EditorScrn.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegKeys.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegScreen.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/AdvEditBox.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/KeyboardCtrl.h"

#include <string>

namespace {

constexpr uint16_t kWindowStyle = 2;
constexpr uint16_t kPositionStyle = 0xA042;
constexpr uint16_t kLengthStyle = 0xA022;
constexpr uint16_t kCursorKeyStyle = 0x8002;
constexpr uint16_t kButtonStyle = kStyleEnabled;
constexpr uint16_t kEditStyleBit = 0x100;
constexpr uint16_t kEditScrollMode = 138;
constexpr uint16_t kNoneSid = 1228;
constexpr uint16_t kPositionSid = 1314;
constexpr uint16_t kLengthSid = 1153;
constexpr uint16_t kEditorHelpTitleSid = 619;
constexpr uint16_t kEditorHelpBodySid = 850;
constexpr int32_t kReadBack = 1;
constexpr int32_t kKeyRows = 3;
constexpr int32_t kKeyHeight = 27;
constexpr int32_t kArrowWidth = 24;
constexpr int32_t kPageWidth = 63;
constexpr int32_t kCaseWidth = 40;
constexpr int32_t kSmallKeyHeight = 25;
const PegFont* const kPromptFont = &kLatinFont15;
const PegFont* const kMenuFont = &kLatinFont17;

CompareDataLinks gLinks;

struct EditorPage {
    const char16_t* title;
    bool caseButton;
    int32_t keyboardPage;
    bool hexEntry;
};
// The title on the page key names the page that comes next, not the one shown: the letters page
// reads "012..", and the last one, where hexEntry is on, reads "abc.." because the step after it
// wraps round to the letters.
constexpr EditorPage kPages[] = {
    {u"012..", true, kPageLetters, false},
    {u"!@#..", false, kPageDigitsAndSigns, false},
    {u"HEX", false, kPageSymbols, false},
    {u"abc..", false, kPageHex, true},
};
constexpr int32_t kPageCount = int32_t(sizeof kPages / sizeof kPages[0]);

PegPrompt* makePrompt(uint16_t id, uint16_t style, const char16_t* text) {
    auto* p = new PegPrompt(PegRect(), text, id, style, kPromptFont);
    p->SetColor(kBlack);
    p->SetTextColors(kYellow, kYellow);
    return p;
}

DualTextButton* makeButton(uint16_t id, const PegBitmap* released, const PegBitmap* pressed,
                           uint16_t style, const char16_t* title) {
    return MakeKeyButton(id, released, pressed, style, title, kMenuFont, kYellow);
}

// Rectangle edges are inclusive, hence the + 1 and - 1: right 100 and width 24 give left 77, and
// 77 to 100 is 24 columns.
PegRect rightAligned(int32_t right, int32_t top, int32_t width, int32_t height) {
    return PegRect(right - width + 1, top, right, top + height - 1);
}

// A failed lookup becomes an empty string, because a std::u16string must not be built from a null
// pointer.
std::u16string sidText(uint16_t sid) {
    const char16_t* t = LookupSidText(sid);
    return t != nullptr ? t : u"";
}

} // namespace

void SetCompareDataLinks(const CompareDataLinks& links) {
    gLinks = links;
}

EditorScrn::EditorScrn()
    : PegWindow(LogicalScreenRect(), 0, kWindowStyle),
      mHelp(makeButton(kEditorHelpId, &kHelpButton, &kHelpButtonPressed, kButtonStyle, u"")),
      mClose(makeButton(kEditorCloseId, &kCloseButton, &kCloseButtonPressed, kButtonStyle, u"")),
      mPosition(makePrompt(kEditorPositionId, kPositionStyle, LookupSidText(kNoneSid))),
      mLength(makePrompt(kEditorLengthId, kLengthStyle, u"")),
      mKeyboard(new KeyboardCtrl(PegRect(), kEditorKeyboardId, 0)),
      mLeft(makeButton(kEditorLeftId, &kCursorLeftKey, &kCursorLeftKeyPressed, kCursorKeyStyle,
                       u"")),
      mRight(makeButton(kEditorRightId, &kCursorRightKey, &kCursorRightKeyPressed,
                        kCursorKeyStyle, u"")),
      mPage(makeButton(kEditorPageId, &kPageKey, &kPageKeyPressed, kButtonStyle,
                       kPages[0].title)),
      mCase(makeButton(kEditorCaseId, &kCaseKey, &kCaseKeyPressed, kButtonStyle, u"A/a")) {
    SetColor(kBlack);
    mKeyboard->ShowExtraKey(true);
    mKeyboard->ShowSpaceKey(true);
    for (PegThing* child :
         {static_cast<PegThing*>(mHelp), static_cast<PegThing*>(mClose),
          static_cast<PegThing*>(mPosition), static_cast<PegThing*>(mLength),
          static_cast<PegThing*>(mKeyboard), static_cast<PegThing*>(mLeft),
          static_cast<PegThing*>(mRight), static_cast<PegThing*>(mPage),
          static_cast<PegThing*>(mCase)})
        Add(child);
    layout();
}

// Children still attached go with the window. The borrowed box must therefore come off before the
// base destructor runs, while a case button that onNextPage() has taken off would be left behind
// unless deleted here.
EditorScrn::~EditorScrn() {
    // The edit box is the home screen's; the case button may be off.
    if (mBox != nullptr)
        Remove(mBox);
    if (mCase->Parent() == nullptr)
        delete mCase;
}

// The rectangle asked for is ignored: the editor takes the whole logical screen whatever the
// caller passes.
void EditorScrn::Resize(const PegRect&) {
    layout();
}

// Derived from the current places of the close and help buttons, so layout() must move those two
// before it calls this. On a screen 240 high the bottom edge is 240 / 2 - 10 = 110.
PegRect EditorScrn::editRect() const {
    const PegRect close = mClose->Rect(), help = mHelp->Rect();
    return PegRect(close.left, help.bottom, help.right - 1, LogicalScreenHeight() / 2 - 10);
}

void EditorScrn::layout() {
    // The call must name PegWindow: a plain Resize() would come straight back to layout() and
    // never end.
    PegWindow::Resize(LogicalScreenRect());
    const int32_t width = LogicalScreenWidth(), height = LogicalScreenHeight();
    PegRect help = GetTopRightCornerRect();
    help.Shift(3, -3);
    PegRect close = GetBottomLeftCornerRect();
    close.Shift(-2, 2);
    mHelp->Resize(help);
    mClose->Resize(close);
    const int32_t half = (help.left - close.left) / 2;
    mPosition->Resize(PegRect(close.left, help.top, close.left + half, help.bottom));
    mLength->Resize(PegRect(help.left - half - 10, help.top, help.left - 10, help.bottom));
    const PegRect edit = editRect();
    if (mBox != nullptr)
        mBox->Resize(edit);
    // The height that three key rows leave free is split into four gaps, and y0 lies after three
    // rows with their gaps. With edit.bottom 110 and close.top 210 a gap is (210 - 81 - 110) / 4 =
    // 4, so y0 = 110 + 3 * (27 + 4) = 203.
    mKeyboard->Resize(PegRect(edit.left, edit.bottom, edit.right, close.top));
    // The line under the keyboard's three rows.
    const int32_t y0 =
        edit.bottom + kKeyRows * (kKeyHeight + (close.top - kKeyRows * kKeyHeight - edit.bottom) / 4);
    // Centres the arrows between y0 and the screen's lower end: y0 203 and height 240 give 203 +
    // (240 - 27 - 203) / 2 = 208. The lower page and case keys are centred the same way with their
    // own height.
    const int32_t arrowTop = y0 + (height - kKeyHeight - y0) / 2;
    const PegRect right = rightAligned(width / 2 - 5, arrowTop, kArrowWidth, kKeyHeight);
    mRight->Resize(right);
    // The left arrow ends 24 columns before the right one begins, which leaves 23 free columns
    // between them.
    mLeft->Resize(rightAligned(right.left - 24, arrowTop, kArrowWidth, kKeyHeight));
    const int32_t smallTop = y0 + (height - kSmallKeyHeight - y0) / 2;
    const PegRect page = rightAligned(help.right - 5, smallTop, kPageWidth, kSmallKeyHeight);
    mPage->Resize(page);
    mCase->Resize(rightAligned(page.left - 13, smallTop, kCaseWidth, kSmallKeyHeight));
}

void EditorScrn::AttachEditBox(AdvEditBox* box) {
    if (box == nullptr)
        return;
    mBox = box;
    box->Resize(editRect());
    box->SetStyle(uint16_t(box->Style() | kEditStyleBit));
    box->SetScrollMode(kEditScrollMode);
    box->SetColor(kWhite);
    box->SetTextColors(kBlack, kWhite);
    box->SetFont(&kLatinFont17);
    // Emptied before the link is asked, so that without showInEdit the box comes up empty instead
    // of with its former contents.
    box->ClearData();
    if (gLinks.showInEdit != nullptr)
        gLinks.showInEdit(*box);
    if (gLinks.clearExternalChange != nullptr)
        gLinks.clearExternalChange();
    box->SetId(kEditorEditId);
    Add(box);
    // Reset only after the box has been filled, so that loading the data does not count as an edit
    // and an untouched box is not read back on closing.
    mModified = false;
    updatePrompts();
}

int EditorScrn::Message(const PegMessage& m) {
    if (!IsControlSignal(m))
        return PegWindow::Message(m);
    const uint16_t id = SignalId(m.type);
    const uint16_t code = SignalCode(m.type);
    // Codes 3, 9 and 10 mark the data as modified; 4 and 8 only refresh the prompts. Signals with
    // this id from anything but the attached box fall through to the code below.
    if (id == kEditorEditId && m.source == mBox && mBox != nullptr) {
        if (code == 3 || code == 9 || code == 10)
            mModified = true;
        if (code == 3 || code == 4 || code == 8 || code == 9 || code == 10)
            updatePrompts();
        return 0;
    }
    // The keyboard only reports keys; the box does the editing, and the prompts follow through the
    // signals the box sends back. The modified mark is set even if the box turns the key down, so
    // closing may then read back unchanged data.
    if (id == kEditorKeyboardId) {
        if (mBox == nullptr)
            return 0;
        if (code == kSignalKeyTyped) {
            mBox->Message(PegMessage(kMsgKey, m.datum, mBox));
            mModified = true;
        } else if (code == kSignalKeyBackspace) {
            onBackspace();
            mModified = true;
        }
        return 0;
    }
    if (code != kSignalClicked)
        return PegWindow::Message(m);
    switch (id) {
    case kEditorHelpId:
        if (GetHomeLinks().helpWindow != nullptr)
            GetHomeLinks().helpWindow->SetTopic(kEditorHelpTitleSid, kEditorHelpBodySid);
        if (GetHomeLinks().showHelp != nullptr)
            GetHomeLinks().showHelp();
        break;
    case kEditorCloseId:
        onClose();
        break;
    case kEditorLeftId:
    case kEditorRightId:
        if (mBox != nullptr)
            mBox->MoveCursor(id == kEditorLeftId ? -1 : 1);
        break;
    case kEditorPageId:
        onNextPage();
        break;
    case kEditorCaseId:
        mKeyboard->ToggleCase();
        break;
    default:
        return PegWindow::Message(m);
    }
    return 0;
}

// A pending hex entry is committed first, and the backspace then follows without asking
// CanBackspace(). Otherwise the key is sent only when the box says it can be used. The caller must
// have made sure that mBox is not null.
void EditorScrn::onBackspace() {
    if (mBox->IsHexEntryPending()) {
        mBox->CommitHexEntry();
        mBox->Message(PegMessage(kMsgKey, kKeyBackspace, mBox));
    } else if (mBox->CanBackspace()) {
        mBox->Message(PegMessage(kMsgKey, kKeyBackspace, mBox));
    }
}

// The order matters: the data is read back before ClearData() empties the box, and the box is
// released before notifyTarget hears of it, so the target finds it free to use elsewhere. Without
// modifications the compare data is left as it was.
void EditorScrn::onClose() {
    if (mBox != nullptr) {
        if (mModified && gLinks.readFromEdit != nullptr)
            gLinks.readFromEdit(*mBox, kReadBack);
        mModified = false;
        mBox->ClearData();
        Remove(mBox);
        mBox = nullptr;
    }
    if (notifyTarget != nullptr) {
        PegMessage m(SignalType(Id(), kSignalEditDone), 0, Parent());
        m.source = this;
        notifyTarget->Message(m);
    }
    // Parent() is asked again because the target may already have taken the editor off. The target
    // must not delete the editor while handling the message, since its members are still used
    // here.
    if (Parent() != nullptr)
        Parent()->Remove(this);
}

void EditorScrn::onNextPage() {
    // The remainder brings the last page back to the first: (3 + 1) % 4 = 0.
    mKeyboardPage = (mKeyboardPage + 1) % kPageCount;
    const EditorPage& page = kPages[mKeyboardPage];
    if (mBox != nullptr) {
        // A pending entry belongs to the page being left, so it is committed before hexEntry
        // changes.
        mBox->CommitHexEntry();
        mBox->hexEntry = page.hexEntry;
    }
    mPage->DataSet(page.title);
    // Only the letters page keeps the case button; on the others it has no parent, which is the
    // case the destructor looks for.
    SetChildVisible(this, mCase, page.caseButton);
    mKeyboard->SetPage(page.keyboardPage);
    Redraw();
    updatePrompts();
}

void EditorScrn::updatePrompts() {
    if (mBox == nullptr)
        return;
    // Counted from 1 for the reader. With the cursor behind the last of 5 characters position is
    // 6, beyond length, and the hex prompt below is then left empty because there is no character
    // to show.
    const int32_t position = mBox->GetCursorDataIndex(true) + 1;
    const int32_t length = mBox->DataLength();
    const char16_t code = mBox->IsWide() ? mBox->GetWideCharAtCursor()
                                         : char16_t(mBox->GetByteAtCursor());
    mPosition->DataSet((sidText(kPositionSid) + u": " + IntToText(position)).c_str());
    mLength->DataSet((sidText(kLengthSid) + u": " + IntToText(length)).c_str());
    if (mBox->hexEntry) {
        std::u16string prompt;
        if (position <= length) {
            prompt = u"Value: \\x" + HexDigits(code, mBox->EscapeDigits());
            // The character itself is added only where it can be displayed: with two escape
            // digits, byte 0x41 gives "Value: \x41 = A", while 0x0D gives just its code.
            const bool shown = mBox->IsWide() ? IsDisplayableChar(code)
                                              : (code >= 0x20 && code <= 0x7E);
            if (shown)
                prompt += std::u16string(u" = ") + code;
        }
        mKeyboard->SetPromptText(prompt.c_str());
    }
    mPosition->Redraw();
    mLength->Redraw();
}

void EditorScrn::Draw() {
    BeginDraw();
    PegWindow::Draw();
    // The outline surrounds both arrows, 2 beyond them on each side. It is worked out from their
    // rectangles at every draw, so it follows layout() by itself.
    const PegRect keys = mLeft->Rect() | mRight->Rect();
    Screen()->Rectangle(PegRect(keys.left - 2, keys.top - 2, keys.right + 2, keys.bottom + 2),
                        Color(), 1);
    EndDraw();
}
