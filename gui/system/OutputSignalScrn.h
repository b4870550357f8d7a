/*
 * Declares the window that edits one output, the ids its controls report with and the ids of its
 * function entries. Open fills the window for an output, Message takes the user's changes, and a
 * private leave ends the visit. The accessors hand out the live controls, not copies, so callers
 * must not delete them.
 */
#pragma once

// The set-up of one discrete output: what activates it, pulsed or
// latched, the pulse width, and for the sensor functions the sensors it
// follows (edited on the output signal map screen, which this screen opens
// over itself). Every change is stored at once; leaving after a change
// stores it again and saves CONFIG.CFG.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class AdvSliderCtrl;
class DualTextButton;
class PegComboBox;
class PegGroup;
class PegPrompt;
class PegRadioButton;

constexpr uint16_t kOutputTitleId = 2001;
constexpr uint16_t kOutputHomeId = 2002;
constexpr uint16_t kOutputHelpId = 2003;
constexpr uint16_t kOutputBackId = 2004;
constexpr uint16_t kOutputWidthDownId = 2005;
constexpr uint16_t kOutputWidthUpId = 2006;
constexpr uint16_t kOutputWidthSliderId = 2007;
constexpr uint16_t kOutputFunctionListId = 2008;
constexpr uint16_t kOutputActiveId = 2009;
// Shared by the sensor label and the sensor text, so a search by this id alone does not tell them
// apart.
constexpr uint16_t kOutputSensorsId = 2012;
constexpr uint16_t kOutputMapButtonId = 2015;
constexpr uint16_t kOutputPulsedId = 2016;
constexpr uint16_t kOutputLatchedId = 2017;
constexpr uint16_t kOutputPulseWidthId = 2018;

// Entries of the function list.
constexpr uint16_t kOutputPassItem = 1;
// These ids identify list entries only. The stored function is a different number: kOutputFailItem
// is 2 in both, but kOutputSensorPassItem is 3 here and stored as 512.
constexpr uint16_t kOutputFailItem = 2;
constexpr uint16_t kOutputSensorPassItem = 3;
constexpr uint16_t kOutputSensorFailItem = 4;
constexpr uint16_t kOutputPatternItem = 5;
constexpr uint16_t kOutputReadItem = 6;
constexpr uint16_t kOutputNoReadItem = 7;
constexpr uint16_t kOutputMatchItem = 8;
constexpr uint16_t kOutputNoMatchItem = 9;
constexpr uint16_t kOutputMissedTriggerItem = 10;
constexpr uint16_t kOutputSystemErrorItem = 11;

// One window serves all outputs: calling Open again replaces what is shown.
class OutputSignalScrn : public PegWindow {
public:
    OutputSignalScrn();
    ~OutputSignalScrn() override;

    int Message(const PegMessage& message) override;
    void Draw() override;
    void Relayout(const PegRect& rect);

    // Loads output 1 to 3 from the stored settings.
    void Open(int32_t output);

    int32_t Output() const { return mOutput; }
    uint32_t SensorMask() const { return mMask; }
    bool MapOpen() const { return mMapOpen; }
    PegComboBox* FunctionList() const { return mFunctions; }
    PegPrompt* SensorText() const { return mSensorText; }
    DualTextButton* MapButton() const { return mMapButton; }
    PegRadioButton* PulsedButton() const { return mPulsed; }
    PegRadioButton* LatchedButton() const { return mLatched; }
    DualTextButton* WidthDownButton() const { return mWidthDown; }
    DualTextButton* WidthUpButton() const { return mWidthUp; }
    AdvSliderCtrl* WidthSlider() const { return mSlider; }
    PegPrompt* WidthText() const { return mWidthText; }

private:
    void layout();
    void fillFunctionList(int32_t output);
    void selectFunction(int32_t function);
    void applyFunction(uint16_t item, int32_t eventA);
    void showSensorRow(bool shown);
    void showMask();
    void showWidthControls(bool shown);
    void showWidth();
    void onModeChosen(int32_t mode);
    void onWidthChanged();
    void onMapClicked();
    void closeMap();
    void onHelpClicked();
    void leave(bool home);
    bool sensorRowShown() const;

    int32_t mOutput = 1;
    int32_t mMode = 0;
    // The sensors the output follows, as loaded by Open or handed back by the map.
    uint32_t mMask = 0;
    // The three change marks are set by the user's changes and cleared by Open and leave. They
    // decide what leave stores again and whether it saves.
    bool mFunctionChanged = false;
    bool mWidthChanged = false;
    bool mModeChanged = false;
    // True from onMapClicked until closeMap; leave and onHelpClicked act on the map first while it
    // is set.
    bool mMapOpen = false;

    PegPrompt* mTitle;
    DualTextButton* mHome;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    PegPrompt* mActive;
    PegComboBox* mFunctions;
    // This row of three and the five width parts below may be off the window, and the destructor
    // then deletes them itself.
    PegPrompt* mSensorLabel;
    PegPrompt* mSensorText;
    DualTextButton* mMapButton;
    PegGroup* mModeGroup;
    PegRadioButton* mPulsed;
    PegRadioButton* mLatched;
    DualTextButton* mWidthDown;
    DualTextButton* mWidthUp;
    PegPrompt* mWidthText;
    AdvSliderCtrl* mSlider;
    PegPrompt* mPulseWidthLabel;
};
