#pragma once

// The Data Matrix settings of the Barcode tool: the decoder mode, dot-peened
// marking and, by name, the filter set that DMFiltersScrn changes. Closing
// after a change saves CONFIG.CFG at once and sets the changed mark.

#include "gui/setup/BarcodeParamsScrn.h"

class DMFiltersScrn;
class DualTextButtonExt;

constexpr uint16_t kDMSpeedModeListId = 2006;
constexpr uint16_t kDMDotPeenedListId = 2007;
constexpr uint16_t kDMFiltersButtonId = 2008;

class DMParamsScrn : public BarcodeParamsScrn {
public:
    enum Row { kSpeedModeRow, kDotPeenedRow, kFiltersRow };

    DMParamsScrn();
    ~DMParamsScrn() override;

    void LoadSettings();
    // The filters screen the Filters button opens; the home screen sets it.
    void SetFiltersScreen(DMFiltersScrn* screen) { mFilters = screen; }

    PegPrompt* FilterName() const { return mFilterName; }
    DualTextButtonExt* FiltersButton() const { return mFiltersButton; }

private:
    void layoutBody() override;
    bool onControl(const PegMessage& message) override;
    void openFilters();

    DMFiltersScrn* mFilters = nullptr;
    PegPrompt* mFilterName;
    DualTextButtonExt* mFiltersButton;
};
