#pragma once

// The image filters the Data Matrix decoder tries, as a bit set: None, the
// out-of-focus group (Level 1 to 4) and Non Uniform. Each change is stored
// at once; leaving after a change sets the changed mark.

#include "gui/setup/BarcodeParamsScrn.h"

class DMParamsScrn;
class PegCheckBox;

constexpr uint16_t kFilterNoneId = 2005;
constexpr uint16_t kFilterLevel3Id = 2006;
constexpr uint16_t kFilterLevel4Id = 2007;
constexpr uint16_t kFilterLevel2Id = 2008;
constexpr uint16_t kFilterNonUniformId = 2009;
constexpr uint16_t kFilterLevel1Id = 2010;
constexpr uint16_t kFilterOutOfFocusId = 2011;

constexpr int32_t kFilterNone = 1;
constexpr int32_t kFilterLevel1 = 16;
// Level 3, 4, 2 and 1.
constexpr int32_t kOutOfFocusFilters = 30;

class DMFiltersScrn : public BarcodeParamsScrn {
public:
    DMFiltersScrn();
    ~DMFiltersScrn() override;

    void LoadSettings();
    void ShowFilters();
    void OnFilterCheckBox(PegCheckBox* box, int32_t bit, bool ticked);
    // The settings screen loaded again when the user goes back to it; the
    // home screen sets it.
    void SetParamsScreen(DMParamsScrn* screen) { mParams = screen; }

    int32_t Filters() const { return mFilters; }
    PegCheckBox* Box(uint16_t id) const;
    PegWindow* Group() const { return mGroup; }
    PegTextBox* Note() const { return mNote; }

private:
    void layoutBody() override;
    bool onControl(const PegMessage& message) override;
    void onBack() override;
    void onHome() override;
    void storeIfChanged();
    int32_t lineHeight() const;
    int32_t groupHeight() const;

    DMParamsScrn* mParams = nullptr;
    int32_t mOpening = kFilterNone;
    int32_t mFilters = kFilterNone;
    PegWindow* mGroup;
    PegCheckBox* mBoxes[7];
    PegTextBox* mNote;
};
