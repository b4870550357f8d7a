/*
 * Builds a help page from a title box, a body box and an OK button, and fills the boxes from two
 * stored string ids. SetTopic stores the ids and calls ShowTopic, which looks the texts up and
 * redraws; the plain setters only store, so their change appears at the next ShowTopic. The layout
 * is worked out in place(), both at construction and after each resize. A click on OK takes the
 * window off its parent without deleting it, so it keeps its topic and can be added again.
 */
#include "shell/widgets/HelpWnd.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegStyles.h"
#include "platform/peg/PegTextBox.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"

#include <string>

namespace {

constexpr uint16_t kWindowStyle = 2;
constexpr uint16_t kTitleStyle = 0x2581;
constexpr uint16_t kBodyStyle = 0x2501;
constexpr uint16_t kBodyScrollMode = 130;
constexpr uint16_t kOkStyle = 0x8000;
constexpr uint16_t kOkSid = 1250;
constexpr uint16_t kCentredTitle = 0x80;
constexpr int32_t kTextLength = 1000;
constexpr int32_t kTitleHeight = 24;
constexpr int32_t kBodyTop = 28;
constexpr int32_t kBodyInset = 5;
constexpr int32_t kBodyGap = 10; // above the OK button's height

} // namespace

HelpWnd::HelpWnd(const PegRect& rect)
    : PegWindow(rect, 0, kWindowStyle), mTitle(new PegTextBox(PegRect(), kHelpTitleId, kTitleStyle,
                                                              nullptr, kTextLength, &kLatinFont17)),
      mBody(
          new PegTextBox(PegRect(), kHelpBodyId, kBodyStyle, nullptr, kTextLength, &kLatinFont17)),
      mOk(new DualTextButton(GetBottomCenterButtonRect(), kHelpOkId, &kStandardButton,
                             &kStandardButtonPressed, kOkSid, uint16_t(0), kOkStyle)) {
    AddStatus(kThingNoFocus);
    SetColor(kBlack);
    mTitle->SetColor(kYellow);
    mTitle->SetTextColors(kBlack, kBlack);
    mBody->SetColor(kBlack);
    mBody->SetTextColors(kYellow, kYellow);
    mBody->SetScrollMode(kBodyScrollMode);
    mOk->SetLeftFlags(kCentredTitle);
    Add(mTitle);
    Add(mBody);
    Add(mOk);
    place();
}

HelpWnd::~HelpWnd() {
    if (mOk->Parent() != this)
        delete mOk; // taken off by a screen, still ours
}

// Inside the frame: the window clips its children to its client area, and
// a title on the frame line loses the top row of its accents.
void HelpWnd::place() {
    const PegRect& r = mClient;
    // The -1 makes the title 24 rows high, both edges counted: with r.top at 0 it ends at row 23,
    // and the body starts at row 28.
    mTitle->Resize(PegRect(r.left, r.top, r.right, r.top + kTitleHeight - 1));
    mBody->Resize(PegRect(r.left + kBodyInset, r.top + kBodyTop, r.right - kBodyInset,
                          r.bottom - kButtonHeight - kBodyGap));
    // The button's place comes from the shared layout, not from r, so it does not follow the
    // window's own rectangle.
    mOk->Resize(GetBottomCenterButtonRect());
}

void HelpWnd::Resize(const PegRect& rect) {
    // The base class goes first because place() reads mClient, which has to match the new
    // rectangle by then.
    PegWindow::Resize(rect);
    place();
}

void HelpWnd::SetTopic(uint16_t titleSid, uint16_t bodySid) {
    mTitleSid = titleSid;
    mBodySid = bodySid;
    ShowTopic();
}

void HelpWnd::ShowTopic() {
    // The default is written back into the field, so TitleSid() and BodySid() answer the ids
    // really shown, no longer 0.
    if (mTitleSid == 0)
        mTitleSid = kHelpTitleSid;
    if (mBodySid == 0)
        mBodySid = kNoHelpSid;
    mTitle->DataSet(LookupSidText(mTitleSid));
    // Built whole, however long a translation makes the text.
    const char16_t* body = LookupSidText(mBodySid);
    std::u16string text = body != nullptr ? body : u"";
    // Added even when the lookup found nothing, in which case the body is just these two line
    // breaks.
    text += u"\n\n";
    mBody->DataSet(text.c_str());
    // A screen may have taken the button off; without it the user could not close the window from
    // here.
    if (mOk->Parent() != this)
        Add(mOk);
    Redraw();
}

void HelpWnd::SetTitleText(const char16_t* text) {
    if (text != nullptr)
        mTitle->DataSet(text);
}

int HelpWnd::Message(const PegMessage& m) {
    if (m.type == SignalType(kHelpOkId, kSignalClicked)) {
        if (Parent() != nullptr)
            Parent()->Remove(this);
        return 0;
    }
    return PegWindow::Message(m);
}
