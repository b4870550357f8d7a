#pragma once

// The common base of the full screens with a title line and three corner
// buttons: home (top left), help (top right) and one at the bottom left
// whose clicks are the derived screen's. Home takes the screen off and
// returns the home screen home; help shows the screen's help topic.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class DualTextButton;
class PegPrompt;

constexpr uint16_t kBaseTitleId = 1;
constexpr uint16_t kBaseHomeId = 2;
constexpr uint16_t kBaseHelpId = 3;
constexpr uint16_t kBaseBottomLeftId = 4;

class BaseScrn : public PegWindow {
public:
    BaseScrn();

    int Message(const PegMessage& message) override;
    // Everything to its place on the current logical screen; the rectangle
    // is the screen's.
    void Resize(const PegRect& rect) override;

    // The title line shows the text of the title id.
    void RefreshTitle();

    uint16_t TitleSid() const { return mTitleSid; }
    void SetTitleSid(uint16_t sid) { mTitleSid = sid; }
    void SetHelpTopic(uint16_t titleSid, uint16_t textSid);

    PegPrompt* TitleLine() const { return mTitle; }
    DualTextButton* HomeButton() const { return mHome; }
    DualTextButton* HelpButton() const { return mHelp; }
    DualTextButton* BottomLeftButton() const { return mBottomLeft; }

private:
    void place();

    uint16_t mTitleSid = 0;
    uint16_t mHelpTitleSid = 0;
    uint16_t mHelpTextSid = 0;

    PegPrompt* mTitle;
    DualTextButton* mHome;
    DualTextButton* mHelp;
    DualTextButton* mBottomLeft;
};
