#pragma once

// A round mark with a text beside it, one of a group: the radio buttons
// that share a parent. Choosing one (a click, or SetChecked(true)) clears
// the others and posts kSignalRadioOn to the parent; being cleared posts
// nothing.

#include "platform/peg/PegButton.h"

class PegRadioButton : public PegButton {
public:
    PegRadioButton(const PegRect& rect, const char16_t* text, uint16_t id = 0,
                   uint16_t style = kStyleEnabled, const PegFont* font = nullptr);

    void Draw() override;

    bool IsChecked() const { return mChecked; }
    void SetChecked(bool checked);

private:
    void OnClicked() override { SetChecked(true); }
    void clearOthers();

    bool mChecked = false;
};
