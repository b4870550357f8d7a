#pragma once

// A push button that shows its caption on the plain raised face.

#include "platform/peg/PegButton.h"

class PegTextButton : public PegButton {
public:
    PegTextButton(const PegRect& rect, const char16_t* text, uint16_t id = 0,
                  uint16_t style = kStyleEnabled | kFrameRaised, const PegFont* font = nullptr);
};
