/*
 * Builds a screen with a title, three corner buttons and a single check box, and computes their
 * places from the layout helpers. It handles no messages itself: takeOff and showHelp are
 * protected, for a derived screen to call when its buttons are used. Construction and Relayout
 * both end in layout, so the positions come from one place.
 */
#include "gui/comms/OneCheckBoxWnd.h"

#include "datastore/texts/SidTexts.h"
#include "gui/comms/CommsScreenHelpers.h"
#include "platform/peg/PegCheckBox.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegPrompt.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/HelpWnd.h"
#include "shell/widgets/HomeLinks.h"
#include "shell/widgets/R8ModalMessageBox.h"

namespace {

constexpr int32_t kBoxExtraWidth = 30;
constexpr int32_t kBoxHeight = 50;
constexpr int32_t kBoxGap = 30;

DualTextButton* cornerButton(uint16_t id, const PegBitmap& released, const PegBitmap& pressed) {
    return new DualTextButton(PegRect(), id, &released, &pressed, uint16_t(0), uint16_t(0),
                              kStyleEnabled);
}

} // namespace

OneCheckBoxWnd::OneCheckBoxWnd(uint16_t titleSid, uint16_t textSid)
    : PegWindow(LogicalScreenRect()),
      mTitle(new PegPrompt(PegRect(), SidTextOrEmpty(titleSid), kOneCheckTitleId,
                           kFrameNone | kJustifyCenter, &kLatinFont17)),
      mHome(cornerButton(kOneCheckHomeId, kHomeButton, kHomeButtonPressed)),
      mHelp(cornerButton(kOneCheckHelpId, kHelpButton, kHelpButtonPressed)),
      mBack(cornerButton(kOneCheckBackId, kDoneButton, kDoneButtonPressed)),
      mCheck(new PegCheckBox(PegRect(), SidTextOrEmpty(textSid), kOneCheckBoxId, kStyleEnabled,
                             &kLatinFont17)) {
    SetColor(kBlack);
    mTitle->SetColor(kYellow);
    mTitle->SetTextColors(kBlack, kBlack);
    mCheck->SetTextColors(kWhite, kWhite);
    for (PegThing* child : {static_cast<PegThing*>(mTitle), static_cast<PegThing*>(mHome),
                            static_cast<PegThing*>(mHelp), static_cast<PegThing*>(mBack),
                            static_cast<PegThing*>(mCheck)})
        Add(child);
    layout();
}

OneCheckBoxWnd::~OneCheckBoxWnd() = default;

void OneCheckBoxWnd::Relayout(const PegRect& rect) {
    PegWindow::Resize(rect);
    layout();
}

// The title fills the bar between the two top corner buttons without overlapping either.
void OneCheckBoxWnd::layout() {
    const PegRect topLeft = GetTopLeftCornerRect();
    const PegRect topRight = GetTopRightCornerRect();
    const PegRect bar = GetTitleBarRect();
    mTitle->Resize(PegRect(topLeft.right + 1, bar.top, topRight.left - 1, bar.bottom));
    mHome->Resize(topLeft);
    mHelp->Resize(topRight);
    mBack->Resize(GetBottomLeftCornerRect());
    // The extra 30 pixels leave room beside the text. On a screen 320 wide, a text of 100 gives a
    // width of 130, so the box runs from 95 to 224.
    const int32_t width = TextWidth(mCheck->DataGet(), mCheck->DrawFont()) + kBoxExtraWidth;
    const int32_t left = (LogicalScreenWidth() - width) / 2;
    const int32_t top = topLeft.bottom + kBoxGap;
    mCheck->Resize(PegRect(left, top, left + width - 1, top + kBoxHeight - 1));
}

// The message box is looked up only when it is to be closed, and closed only while it has a
// parent. The screen itself goes first and may already be off.
void OneCheckBoxWnd::takeOff(bool closeMessageBox) {
    if (Parent() != nullptr)
        Parent()->Remove(this);
    R8ModalMessageBox* box = closeMessageBox ? HomeMessageBox() : nullptr;
    if (box != nullptr && box->Parent() != nullptr)
        box->Close();
}

void OneCheckBoxWnd::showHelp(uint16_t titleSid, uint16_t bodySid) {
    const HomeLinks& links = GetHomeLinks();
    // The topic is set before the window is shown, so that it opens with the right text. Either
    // link may be unset, and is then skipped.
    if (links.helpWindow != nullptr)
        links.helpWindow->SetTopic(titleSid, bodySid);
    if (links.showHelp != nullptr)
        links.showHelp();
}
