/*
 * Shows a position such as 3/12 between two arrow buttons at the bottom centre of the screen. A
 * click does not change the position here: step() sends a navigate message, and the receiver is
 * expected to call SetPosition() with the new numbers.
 */
#include "gui/system/InspLogNavCtrl.h"

#include "platform/peg/PegPrompt.h"
#include "shell/menu/SystemNodes.h"
#include "shell/screen/Layout.h"
#include "shell/screen/Palette.h"
#include "shell/screen/Pictures.h"
#include "shell/widgets/DualTextButton.h"
#include "shell/widgets/GuiHelpers.h"

#include <string>

namespace {

constexpr uint16_t kTextId = 1;
constexpr uint16_t kPreviousId = 2;
constexpr uint16_t kNextId = 3;
constexpr uint16_t kTextStyle = 0xE081;
constexpr COLORVAL kWideText = 0xB800;
constexpr int32_t kHalfWidth = 60;
constexpr int32_t kArrowSide = 25;
constexpr int32_t kBottomGap = 6;

} // namespace

InspLogNavCtrl::InspLogNavCtrl()
    : mText(new PegPrompt(PegRect(), u"0/0", kTextId, kTextStyle, &kLatinFont18)),
      mPrevious(MakeCornerButton(kPreviousId, kPagePreviousButton, kPagePreviousButtonPressed)),
      mNext(MakeCornerButton(kNextId, kArrowButton, kArrowButtonPressed)) {
    const bool wide = IsWideFontLanguage();
    mText->SetTextColors(wide ? kWideText : kBlack, wide ? kWideText : kBlack);
    mText->SetColor(wide ? kWideText : kYellow);
    Add(mText);
    Add(mPrevious);
    Add(mNext);
    Relayout(LogicalScreenRect());
}

InspLogNavCtrl::~InspLogNavCtrl() = default;

// Takes the area to sit in, not the control's own rectangle. An area of 320 by 240 at 0,0 gives a
// bar from 100 to 220 and 209 to 234, with arrows 25 wide at 100 to 124 and 196 to 220.
void InspLogNavCtrl::Relayout(const PegRect& rect) {
    const int32_t middle = rect.left + rect.Width() / 2;
    const int32_t bottom = rect.top + rect.Height() - kBottomGap;
    const PegRect bar(middle - kHalfWidth, bottom - kArrowSide, middle + kHalfWidth, bottom);
    Resize(bar);
    mText->Resize(bar);
    mPrevious->Resize(PegRect(bar.left, bar.top, bar.left + kArrowSide - 1, bar.bottom - 1));
    mNext->Resize(PegRect(bar.right - kArrowSide + 1, bar.top, bar.right, bar.bottom - 1));
}

// Null keeps the earlier target. The pointer is not owned, so the target must outlive its use here
// or be replaced.
void InspLogNavCtrl::SetTarget(PegThing* target) {
    if (target != nullptr)
        mTarget = target;
}

void InspLogNavCtrl::SetPosition(int32_t position, int32_t count) {
    mText->DataSet((IntToText(position) + u"/" + IntToText(count)).c_str());
    mText->Invalidate();
}

// Only swaps the pictures; Message() handles clicks the same way in both cases.
void InspLogNavCtrl::SetButtonsEnabled(bool enabled) {
    mPrevious->SetReleasedBitmap(enabled ? &kLogNavFastPrevious : &kPagePreviousButton);
    mPrevious->SetPressedBitmap(enabled ? &kLogNavFastPreviousPressed
                                        : &kPagePreviousButtonPressed);
    mNext->SetReleasedBitmap(enabled ? &kLogNavFastNext : &kArrowButton);
    mNext->SetPressedBitmap(enabled ? &kLogNavFastNextPressed : &kArrowButtonPressed);
    Invalidate();
}

int InspLogNavCtrl::Message(const PegMessage& message) {
    if (IsSignal(message.type) && SignalCode(message.type) == kSignalClicked) {
        const uint16_t id = SignalId(message.type);
        if (id == kPreviousId || id == kNextId) {
            step(id == kPreviousId ? kLogNavPrevious : kLogNavNext);
            return 0;
        }
    }
    if (message.type == kMsgShow) {
        PegThing::Message(message);
        return 0;
    }
    return PegThing::Message(message);
}

void InspLogNavCtrl::step(uint16_t direction) {
    // Without a target the parent gets the message, and with neither the click has no effect.
    PegThing* to = mTarget != nullptr ? mTarget : Parent();
    if (to != nullptr)
        to->Message(PegMessage(kMsgLogNavigate, direction, to));
}
