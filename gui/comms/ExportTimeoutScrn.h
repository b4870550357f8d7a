#pragma once

// The export time-out as a time on a slider: an older editor of the export
// hold, which no menu page opens. Leaving it stores a changed value when
// the data store accepts it.

#include "gui/comms/SettingScreen.h"

#include <cstdint>
#include <string>

class AdvSliderCtrl;
class DualTextButton;
class PegPrompt;
class PegTextBox;

constexpr uint16_t kExportTimeoutDecreaseId = 2005;
constexpr uint16_t kExportTimeoutIncreaseId = 2006;
constexpr uint16_t kExportTimeoutSliderId = 2007;

class ExportTimeoutScrn : public SettingScrn {
public:
    // The slider's range in milliseconds.
    static constexpr int32_t kMinimumMs = 1;
    static constexpr int32_t kMaximumMs = 600000;

    ExportTimeoutScrn();
    ~ExportTimeoutScrn() override;

    int Message(const PegMessage& message) override;
    void Resize(const PegRect& rect) override;
    void Relayout(const PegRect& rect);

    void LoadSettings();
    void ShowValue();
    void Save();

    AdvSliderCtrl* Slider() const { return mSlider; }
    PegPrompt* ValuePrompt() const { return mValue; }
    bool Changed() const { return mChanged; }

protected:
    void StoreOnLeaving() override { Save(); }

private:
    void layout();
    void step(int32_t delta);

    bool mChanged = false;
    int32_t mStep = 10;
    PegTextBox* mText;
    DualTextButton* mDecrease;
    DualTextButton* mIncrease;
    PegPrompt* mValue;
    AdvSliderCtrl* mSlider;
};

// "%d ms", "%d sec : %d ms" from a second on, "%d min : %d sec : %d ms" from
// a minute on.
std::u16string ExportTimeoutText(int32_t ms);
