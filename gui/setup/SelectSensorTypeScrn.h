#pragma once

// The Mode screen: live operation, or on a first-generation
// general-inspection model the sensor type, each one of the fixed
// inspections of slots 1 to 3 (and their demo forms in demo mode).

#include "platform/peg/PegWindow.h"

#include <cstdint>

class DualTextButton;
class DualTextButtonExt;
class PegComboBox;
class PegPrompt;
class PegTextBox;

constexpr uint16_t kSensorTypeTitleId = 2001;
constexpr uint16_t kSensorTypeHelpId = 2002;
constexpr uint16_t kSensorTypeBackId = 2003;
constexpr uint16_t kSensorTypeLabelId = 2004;
constexpr uint16_t kSensorTypeChoicesId = 2005;
constexpr uint16_t kSensorTypeApplyId = 2006;
constexpr uint16_t kSensorTypeDescriptionId = 2007;

// The choice of live operation; the others are the slots of the fixed
// inspections.
constexpr uint16_t kLiveModeChoice = 5;

class SelectSensorTypeScrn : public PegWindow {
public:
    SelectSensorTypeScrn();
    ~SelectSensorTypeScrn() override;

    int Message(const PegMessage& message) override;

    void Relayout(const PegRect& rect);
    // The choices of the model, the one matching the current state
    // selected, its description shown.
    void Open();
    void Apply();

    PegPrompt* Title() const { return mTitle; }
    PegComboBox* Choices() const { return mChoices; }
    PegTextBox* Description() const { return mDescription; }

private:
    void layout();
    void fillChoices();
    void showDescription();
    void leave();
    void onBoxResult(int32_t result);
    void selectFixedInspection(int32_t slot);
    void showSlot(int32_t slot);

    PegPrompt* mTitle;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    PegPrompt* mLabel;
    PegComboBox* mChoices;
    DualTextButtonExt* mApply;
    PegTextBox* mDescription;
    // Decided when the screen is built and when it is opened.
    bool mSensorTypes = false;
    bool mDemoChoices = false;
};
