#pragma once

// What the port and the address editor have alike: only the bottom-left
// corner button, which is Back; the yellow label of the edited value at
// the left of the editor row; the red error text under the row; the digit
// keyboard below it and the cursor keys centred at the bottom.

#include "shell/screens/BaseScrn.h"

#include <cstdint>

class DualTextButton;
class KeyboardCtrl;
class PegPrompt;
class PegTextBox;

class DigitEditorScrn : public BaseScrn {
public:
    DigitEditorScrn(uint16_t keyboardId, uint16_t leftId, uint16_t rightId);
    ~DigitEditorScrn() override;

    // The keyboard's keys go into the entry, each followed by a check;
    // Back stores and closes.
    int Message(const PegMessage& message) override;

    PegTextBox* ErrorText() const { return mError; }
    KeyboardCtrl* Keyboard() const { return mKeyboard; }

    // Set by the opener.
    uint16_t labelSid = 0;

protected:
    virtual void validate() = 0;
    virtual void storeAndClose() = 0;
    // Into the entry that has the focus.
    virtual void putKey(uint16_t key) = 0;
    virtual void onCursorLeft() = 0;
    virtual void onCursorRight() = 0;
    // A notification of one of the editor's entries; false for any other.
    virtual bool onEntrySignal(uint16_t id, uint16_t code) = 0;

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
