#pragma once

// What the port and the address editor have alike: only the bottom-left
// corner button, which is Back; the yellow label of the edited value at
// the left of the editor row; the red error text under the row; the digit
// keyboard below it and the cursor keys centred at the bottom.

#include "shell/BaseScrn.h"

#include <cstdint>

class DualTextButton;
class KeyboardCtrl;
class PegPrompt;
class PegTextBox;

class DigitEditorScrn : public BaseScrn {
public:
    DigitEditorScrn(uint16_t keyboardId, uint16_t leftId, uint16_t rightId);
    ~DigitEditorScrn() override;

    PegTextBox* ErrorText() const { return mError; }
    KeyboardCtrl* Keyboard() const { return mKeyboard; }

    // Set by the opener.
    uint16_t labelSid = 0;

protected:
    void placeParts();
    // The label shows the text of labelSid.
    void showLabel();
    // The text of the SID as the error; SID 0 hides the error text.
    void showError(uint16_t sid);

    PegPrompt* mLabel;
    KeyboardCtrl* mKeyboard;
    DualTextButton* mLeft;
    DualTextButton* mRight;
    PegTextBox* mError;
};
