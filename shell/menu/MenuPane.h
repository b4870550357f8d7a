#pragma once

// The 220 x 195 panel with a title that every menu-like pane stands on, and
// the first menu with its four big buttons.

#include "platform/peg/PegThing.h"

#include <cstdint>

class PegIcon;
class PegPrompt;

constexpr uint16_t kImagerSid = 1015;   // "Imager"
constexpr uint16_t kMainMenuSid = 1170; // "Main Menu"

class MenuPane : public PegThing {
public:
    MenuPane();
    ~MenuPane() override;

    int Message(const PegMessage& message) override;

    void SetTitleSid(uint16_t sid);
    PegRect GetClientRect() const { return ClientRect(); }
    PegPrompt* Title() const { return mTitle; }

private:
    PegIcon* mPanel;
    PegPrompt* mTitle;
};

// Ids of the main menu's buttons and the pages they open.
constexpr uint16_t kMainMenuImagerId = 1;
constexpr uint16_t kMainMenuInspectionId = 2;
constexpr uint16_t kMainMenuLogsId = 3;
constexpr uint16_t kMainMenuSystemId = 4;

class MainMenu : public PegThing {
public:
    MainMenu();
    ~MainMenu() override;

    int Message(const PegMessage& message) override;

    // Forgets the row chosen on every level; the home screen calls it each
    // time it shows the main menu.
    static void ResetPageStack();
};
