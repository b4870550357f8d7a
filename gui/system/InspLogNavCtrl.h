#pragma once

// The navigation bar of the log view ("<", position "n/m", ">"), which tells
// a target window to step through the logged frames with message 16396
// (datum 1 previous, 0 next).

#include "platform/peg/PegThing.h"

#include <cstdint>

class DualTextButton;
class PegPrompt;

constexpr uint16_t kMsgLogNavigate = 16396;
constexpr uint16_t kLogNavPrevious = 1;
constexpr uint16_t kLogNavNext = 0;

class InspLogNavCtrl : public PegThing {
public:
    InspLogNavCtrl();
    ~InspLogNavCtrl() override;

    // Places the bar for the logical screen of that rectangle.
    void Relayout(const PegRect& rect);
    // The window that gets the steps; none is ignored.
    void SetTarget(PegThing* target);
    void SetPosition(int32_t position, int32_t count);
    // The double arrows when set, the single ones otherwise.
    void SetButtonsEnabled(bool enabled);

    PegPrompt* PositionText() const { return mText; }

private:
    int Message(const PegMessage& message) override;
    void step(uint16_t direction);

    PegThing* mTarget = nullptr;
    PegPrompt* mText;
    DualTextButton* mPrevious;
    DualTextButton* mNext;
};
