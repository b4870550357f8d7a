/*
 * Builds a black window with a title line and three corner buttons and handles the clicks of the
 * two top ones. The children start with empty rectangles and get their places from place(), at
 * construction and again after a Resize. The setters only store the title and help ids: the title
 * appears on RefreshTitle(), and the help topic is handed over when help is clicked.
 */
#include "shell/screens/BaseScrn.h"

#include "datastore/texts/SidTexts.h"
#include "platform/peg/PegPrompt.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"

namespace {

constexpr uint16_t kFrameStyle = 2;
constexpr uint16_t kTitleStyle = 129;
constexpr int32_t kTitleGap = 2;
constexpr int32_t kTitleInset = 3;

DualTextButton* cornerButton(uint16_t id, const PegBitmap& released, const PegBitmap& pressed) {
    return new DualTextButton(PegRect(), id, &released, &pressed, uint16_t(0), uint16_t(0),
                              kStyleEnabled);
}

} // namespace

BaseScrn::BaseScrn()
    : PegWindow(LogicalScreenRect(), 0, kFrameStyle),
      mTitle(new PegPrompt(PegRect(), u" ", kBaseTitleId, kTitleStyle, &kLatinFont17)),
      mHome(cornerButton(kBaseHomeId, kHomeButton, kHomeButtonPressed)),
      mHelp(cornerButton(kBaseHelpId, kHelpButton, kHelpButtonPressed)),
      mBottomLeft(cornerButton(kBaseBottomLeftId, kDoneButton, kDoneButtonPressed)) {
    SetColor(kBlack);
    mTitle->SetColor(kYellow);
    mTitle->SetTextColors(kBlack, kBlack);
    Add(mTitle);
    Add(mHome);
    Add(mHelp);
    Add(mBottomLeft);
    place();
}

void BaseScrn::place() {
    const PegRect topLeft = GetTopLeftCornerRect();
    const PegRect topRight = GetTopRightCornerRect();
    // The title fills the space between the top corners: with the left one at 0 to 31 both ways,
    // it starts at x 33 and spans y 3 to 28.
    mTitle->Resize(PegRect(topLeft.right + kTitleGap, topLeft.top + kTitleInset,
                           topRight.left - kTitleGap, topLeft.bottom - kTitleInset));
    mHome->Resize(topLeft);
    mHelp->Resize(topRight);
    mBottomLeft->Resize(GetBottomLeftCornerRect());
}

void BaseScrn::Resize(const PegRect& rect) {
    PegWindow::Resize(rect);
    place(); // where the window's move took them is not their place
}

void BaseScrn::RefreshTitle() {
    mTitle->DataSet(LookupSidText(mTitleSid));
    mTitle->Redraw();
}

void BaseScrn::SetHelpTopic(uint16_t titleSid, uint16_t textSid) {
    mHelpTitleSid = titleSid;
    mHelpTextSid = textSid;
}

int BaseScrn::Message(const PegMessage& m) {
    const HomeLinks& home = GetHomeLinks();
    if (m.type == SignalType(kBaseHomeId, kSignalClicked)) {
        // Taken off first, so returnHome finds this screen already gone; a screen without a parent
        // still goes home.
        if (Parent() != nullptr)
            Parent()->Remove(this);
        if (home.returnHome != nullptr)
            home.returnHome();
        return 0;
    }
    if (m.type == SignalType(kBaseHelpId, kSignalClicked)) {
        // The topic goes in before the window is shown. Both ids are 0 until SetHelpTopic() is
        // called.
        if (home.helpWindow != nullptr)
            home.helpWindow->SetTopic(mHelpTitleSid, mHelpTextSid);
        if (home.showHelp != nullptr)
            home.showHelp();
        return 0;
    }
    return PegWindow::Message(m);
}
