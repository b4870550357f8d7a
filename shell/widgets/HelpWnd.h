#pragma once

// The help for what is on the screen: a title and a scrolling body, both by
// string id, and an OK button that takes the window away. The menu and the
// screens keep its topic up to date as the user moves; the home screen's
// Help button shows it. It covers the whole screen, so nothing under it
// takes a tap while it is up and its OK button is always in reach.

#include "platform/peg/PegWindow.h"
#include "shell/screen/Layout.h"
#include "shell/screen/SharedTextIds.h"

#include <cstdint>

class DualTextButton;
class PegTextBox;

constexpr uint16_t kNoHelpSid = 930; // "Help not available."
constexpr uint16_t kHelpTitleId = 2;
constexpr uint16_t kHelpBodyId = 3;
constexpr uint16_t kHelpOkId = 4;

class HelpWnd : public PegWindow {
public:
    explicit HelpWnd(const PegRect& rect = LogicalScreenRect());
    ~HelpWnd() override;

    int Message(const PegMessage& message) override;
    void Resize(const PegRect& rect) override;

    // Stores the topic and shows it.
    void SetTopic(uint16_t titleSid, uint16_t bodySid);
    // The stored topic (0 stands for "Help" and "Help not available."),
    // the body from its first line, the OK button back in place.
    void ShowTopic();
    // A null text changes nothing.
    void SetTitleText(const char16_t* text);

    // The topic, set without showing it.
    uint16_t TitleSid() const { return mTitleSid; }
    uint16_t BodySid() const { return mBodySid; }
    void SetTitleSid(uint16_t sid) { mTitleSid = sid; }
    void SetBodySid(uint16_t sid) { mBodySid = sid; }

    PegTextBox* TitleBox() const { return mTitle; }
    PegTextBox* BodyBox() const { return mBody; }
    DualTextButton* OkButton() const { return mOk; }

private:
    void place();

    PegTextBox* mTitle;
    PegTextBox* mBody;
    DualTextButton* mOk;
    uint16_t mTitleSid = kHelpTitleSid;
    uint16_t mBodySid = kNoHelpSid;
};
