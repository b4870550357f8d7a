#pragma once

// A push button: pressed while the pointer is held down on it (kThingPressed),
// clicked when it is let go there, which posts kSignalClicked to the parent. Built without
// kStyleEnabled it is shown but takes no input. The plain button draws a raised face with its
// caption centred; the kinds below change the face.

#include "platform/peg/PegStyles.h"
#include "platform/peg/PegTextThing.h"
#include "platform/peg/PegThing.h"

class PegButton : public PegThing, public PegTextThing {
public:
    PegButton(const PegRect& rect, uint16_t id = 0, uint16_t style = kStyleEnabled | kFrameRaised,
              const char16_t* text = nullptr, const PegFont* font = nullptr);

    int Message(const PegMessage& message) override;
    void Draw() override;

    bool IsPressed() const { return StatusIs(kThingPressed); }

protected:
    // A click: by default the clicked signal.
    virtual void OnClicked() { PostSignal(kSignalClicked); }
    void FontChanged() override { Invalidate(); }
    // The caption centred in the box, in the text colour.
    void DrawCaption(const PegRect& box);

private:
    void setPressed(bool pressed);
    bool mHeld = false; // the pointer went down here and is not up yet
};
