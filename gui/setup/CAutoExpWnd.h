#pragma once

// The window shown while the sensor's auto exposure sequence runs: gain,
// exposure time and a status line, and four buttons that step the gain by
// 1 and the exposure by 100 microseconds once the sequence has ended. Its
// children are made when the home screen is first shown.

#include "platform/peg/PegThing.h"

#include <cstdint>

class DualTextButton;
class PegPrompt;

// Ids of the step buttons.
constexpr uint16_t kAutoExpGainUpId = 1;
constexpr uint16_t kAutoExpGainDownId = 2;
constexpr uint16_t kAutoExpExposureUpId = 3;
constexpr uint16_t kAutoExpExposureDownId = 4;

constexpr int32_t kMaxGain = 100;
constexpr int32_t kExposureStepUs = 100;

class CAutoExpWnd : public PegThing {
public:
    CAutoExpWnd();
    ~CAutoExpWnd() override;

    int Message(const PegMessage& message) override;

    void Relayout(const PegRect& rect);
    void Open();

    void SetGain(int32_t gain);
    void SetExposure(int32_t microseconds);
    void SetStatusText(const char16_t* text);
    void ShowValues();
    void HideButtons();
    void ResetTexts();
    // The answer to the start box: the box's result in the datum.
    void OnStartAnswer(const PegMessage& message);

    PegPrompt* GainPrompt() const { return mGain; }
    PegPrompt* ExposurePrompt() const { return mExposure; }
    PegPrompt* StatusPrompt() const { return mStatus; }

private:
    void stepGain(int32_t delta);
    void stepExposure(bool up);

    PegPrompt* mStatus = nullptr;
    PegPrompt* mExposure = nullptr;
    PegPrompt* mGain = nullptr;
    DualTextButton* mButtons[4] = {};
};
