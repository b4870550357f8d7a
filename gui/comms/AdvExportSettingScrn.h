#pragma once

// What the sensor does when an export channel is full: hold READY (all
// frames are sent) or not (some frames may be dropped). Leaving the screen
// stores a changed choice; it reaches CONFIG.CFG with the next save.

#include "gui/comms/SettingScreen.h"

#include <cstdint>

class PegPrompt;
class PegRadioButton;

constexpr uint16_t kExportHoldReadyId = 2007;
constexpr uint16_t kExportDoNotHoldId = 2008;

class AdvExportSettingScrn : public SettingScrn {
public:
    AdvExportSettingScrn();
    ~AdvExportSettingScrn() override;

    void Resize(const PegRect& rect) override;
    void Relayout(const PegRect& rect);

    void LoadSettings();
    void Apply();

    PegRadioButton* HoldReady() const { return mHold; }
    PegRadioButton* DoNotHoldReady() const { return mDoNotHold; }

protected:
    void StoreOnLeaving() override { Apply(); }
    void LeaveBack() override;

private:
    void layout();

    PegPrompt* mQuestion;
    PegRadioButton* mHold;
    PegPrompt* mHoldNote;
    PegRadioButton* mDoNotHold;
    PegPrompt* mDoNotHoldNote;
    PegPrompt* mBottomNote;
};
