#pragma once

// The screen that chooses how the sensor is triggered, with the period or
// hold time that goes with the mode. A choice takes effect at once (the
// setting is stored and the trigger timer stopped or restarted); CONFIG.CFG
// is written when the screen is left after a change.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class AdvSliderCtrl;
class DualTextButton;
class PegComboBox;
class PegPrompt;
class PegTextBox;

constexpr uint16_t kTriggerTitleId = 2001;
constexpr uint16_t kTriggerHomeId = 2002;
constexpr uint16_t kTriggerHelpId = 2003;
constexpr uint16_t kTriggerBackId = 2004;
constexpr uint16_t kTriggerDecreaseId = 2005;
constexpr uint16_t kTriggerIncreaseId = 2006;
constexpr uint16_t kTriggerSliderId = 2007;
constexpr uint16_t kTriggerModeListId = 2008;
constexpr uint16_t kTriggerModeLabelId = 2010;
constexpr uint16_t kTriggerFootnoteId = 2011;
constexpr uint16_t kTriggerNoteId = 1090;

// Trigger modes as the device settings hold them.
constexpr int32_t kTriggerExternal = 0;
constexpr int32_t kTriggerInternal = 1;
constexpr int32_t kTriggerFreeRun = 2;
constexpr int32_t kTriggerExternalSingle = 16;
constexpr int32_t kTriggerExternalGated = 32;
constexpr int32_t kTriggerContinuousScan = 48;
constexpr int32_t kTriggerCommand = 256;
constexpr int32_t kTriggerIndustrialEthOnly = 512;

// The mode of a list item id; 0 for id 0 and for ids out of the table.
int32_t TriggerModeOfItem(uint16_t itemId);

class TriggerModesScrn : public PegWindow {
public:
    TriggerModesScrn();
    ~TriggerModesScrn() override;

    int Message(const PegMessage& message) override;
    void Relayout(const PegRect& rect);

    void LoadSettings(bool reset);
    void ApplyMode(uint16_t itemId, bool committing);
    void SaveSettings();

    int32_t Mode() const { return mMode; }
    bool ValueChanged() const { return mValueChanged; }
    bool ModeChanged() const { return mModeChanged; }
    PegComboBox* ModeList() const { return mModeList; }
    PegTextBox* Description() const { return mDescription; }
    PegTextBox* Note() const { return mNote; }
    PegPrompt* ValueText() const { return mValueText; }
    PegPrompt* Footnote() const { return mFootnote; }
    AdvSliderCtrl* Slider() const { return mSlider; }

private:
    void layout();
    void fillModeList();
    void selectMode();
    bool sliderHoldsHoldTime() const;
    void loadSlider();
    void refreshControls();
    void showDescription();
    void showFootnote();
    void applyValue(bool committing);
    void showValueText(bool holdTime);
    void step(int32_t direction);
    void openNoteSettings();
    void onHelp();

    int32_t mMode = kTriggerExternal;
    bool mValueChanged = false;
    bool mModeChanged = false;
    int32_t mArrowStepMs = 10;

    PegPrompt* mTitle;
    DualTextButton* mHome;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    PegPrompt* mModeLabel;
    PegComboBox* mModeList;
    PegTextBox* mDescription;
    PegTextBox* mNote;
    DualTextButton* mDecrease;
    DualTextButton* mIncrease;
    PegPrompt* mValueText;
    AdvSliderCtrl* mSlider;
    PegPrompt* mFootnote;
};
