#pragma once

// One entry of a pop-up menu: its text on the menu's colour, in the
// selected colours while the pointer holds it down. A click posts
// kSignalClicked with the entry's id to the menu, which hands it to its
// owner.

#include "platform/peg/PegButton.h"

class PegMenuButton : public PegButton {
public:
    PegMenuButton(const char16_t* text, uint16_t id, uint16_t style = kStyleEnabled,
                  const PegFont* font = nullptr);

    void Draw() override;
    // Width and height the text needs.
    int32_t NeededWidth() const;
    int32_t NeededHeight() const;
};
