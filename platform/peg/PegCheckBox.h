#pragma once

// A box with a check mark and a text beside it. A click turns the mark
// over; every change, a program's or the user's, posts kSignalChecked or
// kSignalUnchecked to the parent.

#include "platform/peg/PegButton.h"

class PegCheckBox : public PegButton {
public:
    PegCheckBox(const PegRect& rect, const char16_t* text, uint16_t id = 0,
                uint16_t style = kStyleEnabled, const PegFont* font = nullptr);

    void Draw() override;

    bool IsChecked() const { return mChecked; }
    void SetChecked(bool checked);

private:
    void OnClicked() override { SetChecked(!mChecked); }
    PegRect boxRect() const;

    bool mChecked = false;
};
