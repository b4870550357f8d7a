#pragma once

// The screen that chooses the running inspection's resolution, "Fine"
// (752 x 480) or "Coarse" (376 x 240). Nothing reaches the inspection
// until the screen is left by Home or Back.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class DualTextButton;
class PegPrompt;
class PegRadioButton;
class PegTextBox;

constexpr uint16_t kResolutionTitleId = 2001;
constexpr uint16_t kResolutionHomeId = 2002;
constexpr uint16_t kResolutionHelpId = 2003;
constexpr uint16_t kResolutionBackId = 2004;
constexpr uint16_t kResolutionFineId = 2005;
constexpr uint16_t kResolutionCoarseId = 2006;

class ResolutionScrn : public PegWindow {
public:
    ResolutionScrn();
    ~ResolutionScrn() override;

    int Message(const PegMessage& message) override;

    void Relayout(const PegRect& rect);
    // The running inspection's resolution becomes the choice.
    void LoadSettings();
    void OnChoice(int32_t flag);
    // Stores a choice other than the stored resolution and converts the
    // shown buffer; then the screen takes itself off.
    void ApplyResolution();

    int32_t Choice() const { return choice; }
    // The note about the change, on the screen only while the choice
    // differs from the stored resolution.
    PegTextBox* Note() const { return mNote; }

private:
    void convertShownBuffer();

    int32_t choice = 1;
    PegPrompt* mTitle;
    PegPrompt* mPrompt;
    DualTextButton* mHome;
    DualTextButton* mHelp;
    DualTextButton* mBack;
    PegRadioButton* mFine;
    PegRadioButton* mCoarse;
    PegTextBox* mNote;
};
