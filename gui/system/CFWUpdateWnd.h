#pragma once

// The Firmware Update window. The emulator has no firmware to update, so it
// opens on a page with only Cancel; the texts and buttons of the update
// pages exist, hidden.

#include "platform/peg/PegWindow.h"

class AdvChooserWnd;
class DualTextButton;
class PegTextBox;

class CFWUpdateWnd : public PegWindow {
public:
    CFWUpdateWnd();
    ~CFWUpdateWnd() override;

    int Message(const PegMessage& message) override;

    void Open();

    PegTextBox* Title() const { return title; }
    DualTextButton* HelpButton() const { return helpButton; }
    DualTextButton* CancelButton() const { return cancelButton; }
    DualTextButton* RebootButton() const { return rebootButton; }

private:
    struct PageText {
        uint16_t id;
        uint16_t sid; // 0: empty
        COLORVAL colour;
    };
    static constexpr int32_t kPageTexts = 8;

    void place();
    void onReboot();

    PegTextBox* title;
    DualTextButton* helpButton;
    AdvChooserWnd* chooser;
    PegTextBox* pageTexts[kPageTexts];
    DualTextButton* cancelButton;
    DualTextButton* startButton;
    DualTextButton* rebootButton;
    DualTextButton* resumeButton;
};
