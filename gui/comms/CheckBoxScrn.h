#pragma once

// A screen of one check box whose title, help topic, text and state the
// menu entry that opens it sets. It stores nothing: a change sets the
// configuration's changed mark and the entry's leave action stores it.

#include "gui/comms/OneCheckBoxWnd.h"

class CheckBoxScrn : public OneCheckBoxWnd {
public:
    CheckBoxScrn();
    ~CheckBoxScrn() override;

    int Message(const PegMessage& message) override;

    void SetTitle(const char16_t* text);
    void SetHelpTopic(uint16_t titleSid, uint16_t bodySid);
    void SetCheckBoxText(const char16_t* text);
    void SetChecked(bool checked);
    bool IsChecked() const;

    // Set by the entry that opens the screen, cleared when its leave
    // action has read the state.
    bool inUse = false;

private:
    uint16_t mHelpTitleSid;
    uint16_t mHelpBodySid;
    // What the program set last: its own notice of the change is no user
    // change.
    bool mSetState = false;
};
