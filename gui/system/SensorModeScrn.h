#pragma once

// The screen that chooses between live mode and demo mode. The switch is
// the platform's: the screen asks for confirmation of a change and goes
// back, and the emulator, always live, changes nothing.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class DualTextButton;
class PegComboBox;
class PegPrompt;
class PegTextBox;

constexpr uint16_t kSensorModeTitleId = 2001;
constexpr uint16_t kSensorModeHelpId = 2002;
constexpr uint16_t kSensorModeBackId = 2003;
constexpr uint16_t kSensorModeHomeId = 2004;
constexpr uint16_t kSensorModeListId = 2005;
constexpr uint16_t kSensorModeDescriptionId = 2006;
constexpr uint16_t kSensorModeLabelId = 2007;

constexpr uint16_t kLiveModeItem = 1;
constexpr uint16_t kDemoModeItem = 2;

class SensorModeScrn : public PegWindow {
public:
    SensorModeScrn();
    ~SensorModeScrn() override;

    int Message(const PegMessage& message) override;
    void Relayout(const PegRect& rect);

    void LoadSettings();
    // True when a confirmation box was put up.
    bool ConfirmChange();

    PegComboBox* ModeList() const { return mModeList; }
    PegTextBox* Description() const { return mDescription; }

private:
    void showDescription();
    void takeAway();
    void onBack();
    void onHome();
    void onBoxResult(int32_t result);

    PegPrompt* mTitle;
    DualTextButton* mHelp;
    DualTextButton* mHome;
    DualTextButton* mBack;
    PegPrompt* mLabel;
    PegComboBox* mModeList;
    PegTextBox* mDescription;
};
