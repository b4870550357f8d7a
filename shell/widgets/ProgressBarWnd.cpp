/*
 * Shows a value in a progress bar and steps it by one for each click on the up or down button. The
 * bar itself holds the value; the panel only reads it back and passes it to the callback. The
 * controls do not exist until CreateControls is called, and until then Value answers the start
 * value and clicks go to the base class.
 */
#include "shell/widgets/ProgressBarWnd.h"

#include "platform/peg/PegBitmapButton.h"
#include "platform/peg/PegProgressBar.h"
#include "platform/peg/PegPrompt.h"
#include "platform/peg/PegScreen.h"
#include "platform/peg/PegTextButton.h"
#include "shell/screen/Pictures.h"

namespace {

const PegRect kPanelRect(60, 70, 260, 239);
const PegRect kBarRect(62, 222, 258, 237);
const PegRect kDownRect(62, 180, 108, 220);
const PegRect kUpRect(212, 180, 258, 220);
const PegRect kMessageRect(110, 180, 210, 220);
constexpr COLORVAL kPanelColor = 0x18C3;
constexpr COLORVAL kMessageColor = 0xB800;

} // namespace

ProgressBarWnd::ProgressBarWnd() : PegThing(kPanelRect) {
    SetColor(kPanelColor);
}

ProgressBarWnd::~ProgressBarWnd() {
    // This button is not added as a child, so the panel has to delete it itself. Before
    // CreateControls the pointer is null, which delete allows.
    delete mDisable;
}

// To be called once, since it makes and adds a new set of controls each time.
void ProgressBarWnd::CreateControls() {
    mBar = new PegProgressBar(kBarRect, 0, kProgressMinimum, kProgressMaximum, kProgressStart);
    mDown = new PegBitmapButton(kDownRect, &kStepDownButton, kProgressDownId, kStyleEnabled,
                                &kStepDownButtonPressed);
    mUp = new PegBitmapButton(kUpRect, &kStepUpButton, kProgressUpId, kStyleEnabled,
                              &kStepUpButtonPressed);
    mMessage = new PegPrompt(kMessageRect, u"", 0, kFrameNone | kJustifyCenter);
    mMessage->SetColor(kPanelColor);
    mMessage->SetTextColors(kMessageColor, kMessageColor);
    mDisable = new PegTextButton(kMessageRect, u"Disable");
    Add(mBar);
    Add(mDown);
    Add(mUp);
    Add(mMessage);
}

int32_t ProgressBarWnd::Value() const {
    return mBar != nullptr ? mBar->Value() : kProgressStart;
}

// Needs the bar to exist, which Message checks before calling. The callback gets the value read
// back from the bar after the update, not the sum computed here.
void ProgressBarWnd::step(int32_t by) {
    mBar->Update(mBar->Value() + by);
    if (mCallback != nullptr)
        mCallback(mBar->Value());
}

int ProgressBarWnd::Message(const PegMessage& m) {
    if (mBar != nullptr && m.type == SignalType(kProgressUpId, kSignalClicked)) {
        step(1);
        return 0;
    }
    if (mBar != nullptr && m.type == SignalType(kProgressDownId, kSignalClicked)) {
        step(-1);
        return 0;
    }
    return PegThing::Message(m);
}

void ProgressBarWnd::Draw() {
    BeginDraw();
    Screen()->RectFill(mReal, Color());
    DrawChildren();
    EndDraw();
}
