#pragma once

// The Pharmacode scan direction and the relaxed quiet zone, which the
// linear symbologies share. Changes take effect at once and reach
// CONFIG.CFG with the next save.

#include "gui/setup/BarcodeParamsScrn.h"

constexpr uint16_t kPharmacodeDirectionListId = 2006;
constexpr uint16_t kPharmacodeRelaxedListId = 2008;

class PharmacodeParamsScrn : public BarcodeParamsScrn {
public:
    enum Row { kDirectionRow, kRelaxedRow };

    PharmacodeParamsScrn();
    ~PharmacodeParamsScrn() override;

    void LoadSettings();

    PegTextBox* Note() const { return mNote; }

private:
    void layoutBody() override;
    void onChosen(int32_t row) override;

    PegTextBox* mNote;
};
