#pragma once

// The screen behind "Save Configuration" and "Load Configuration". The
// emulator saves CONFIG.CFG in the current folder by itself and loads it at
// start, so both entries show a page saying where that file is, with OK.
// The controls of the drive backup dialog exist, hidden: no drive is
// reported to this program and nothing starts that dialog.

#include "platform/peg/PegWindow.h"

#include <cstdint>
#include <string>

class AdvChooserWnd;
class DualTextButton;
class PegPrompt;
class PegTextBox;

class BackupAndRestoreSysConfigScrn : public PegWindow {
public:
    static constexpr int32_t kModeClosed = 0;
    static constexpr int32_t kModeLoadPage = 5;

    explicit BackupAndRestoreSysConfigScrn(const PegRect& rect);
    ~BackupAndRestoreSysConfigScrn() override;

    int Message(const PegMessage& message) override;

    void OpenSave();
    void OpenLoad();
    void Close();
    void Relayout(const PegRect& rect);

    // The page text: the page's words, a blank line, then the file's path.
    static std::u16string PageText(uint16_t sid, const std::string& folder);

    int32_t Mode() const { return mode; }
    PegTextBox* Text() const { return text; }
    PegPrompt* Title() const { return title; }
    DualTextButton* CentreButton() const { return centreButton; }
    DualTextButton* HelpButton() const { return helpButton; }

private:
    void place();
    void openPage(uint16_t titleSid, uint16_t textSid);

    int32_t mode = kModeClosed;
    PegTextBox* text;
    DualTextButton* leftButton;
    DualTextButton* rightButton;
    DualTextButton* centreButton;
    PegPrompt* title;
    DualTextButton* helpButton;
    AdvChooserWnd* chooser;
};
