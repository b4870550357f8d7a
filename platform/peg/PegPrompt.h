#pragma once

// One line of text in a rectangle: justified as the style says, on the
// thing's colour unless the style is transparent, in the selected colours
// while it is the chosen entry of a list. A prompt is a label: the pointer
// goes to what holds it.

#include "platform/peg/PegStyles.h"
#include "platform/peg/PegTextThing.h"
#include "platform/peg/PegThing.h"

class PegPrompt : public PegThing, public PegTextThing {
public:
    PegPrompt(const PegRect& rect, const char16_t* text, uint16_t id = 0,
              uint16_t style = kFrameNone | kJustifyLeft, const PegFont* font = nullptr);

    void Draw() override;

protected:
    void FontChanged() override { Invalidate(); }
};
