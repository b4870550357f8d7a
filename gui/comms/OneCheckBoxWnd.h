#pragma once

// What the two one-check-box screens share: a title, the three corner
// buttons and one check box centred under the title.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class DualTextButton;
class PegCheckBox;
class PegPrompt;

constexpr uint16_t kOneCheckTitleId = 2001;
constexpr uint16_t kOneCheckHomeId = 2002;
constexpr uint16_t kOneCheckHelpId = 2003;
constexpr uint16_t kOneCheckBackId = 2004;
constexpr uint16_t kOneCheckBoxId = 2005;

class OneCheckBoxWnd : public PegWindow {
public:
    OneCheckBoxWnd(uint16_t titleSid, uint16_t textSid);
    ~OneCheckBoxWnd() override;

    void Relayout(const PegRect& rect);

    PegPrompt* Title() const { return mTitle; }
    PegCheckBox* CheckBox() const { return mCheck; }

protected:
    // The check box as wide as its text.
    void layout();
    // Takes the screen off, and the home screen's message box with it on
    // Back.
    void takeOff(bool closeMessageBox);
    void showHelp(uint16_t titleSid, uint16_t bodySid);

private:
    PegPrompt* mTitle;
    DualTextButton* mHome;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    PegCheckBox* mCheck;
};
