#pragma once

// The QR code settings of the Barcode tool: the kind of code, Unicode
// handling of all decoded data, the relaxed quiet zone and the symbol
// colour. Changes take effect at once and reach CONFIG.CFG with the next
// save: the screen neither saves nor sets the changed mark.

#include "gui/setup/BarcodeParamsScrn.h"

constexpr uint16_t kQRTypeListId = 2006;
constexpr uint16_t kQRUnicodeListId = 2008;
constexpr uint16_t kQRRelaxedListId = 2010;
constexpr uint16_t kQRColorListId = 2012;

class QRCodeParamsScrn : public BarcodeParamsScrn {
public:
    enum Row { kTypeRow, kUnicodeRow, kRelaxedRow, kColorRow };

    QRCodeParamsScrn();
    ~QRCodeParamsScrn() override;

    void LoadSettings();

    PegTextBox* Note() const { return mNote; }

private:
    void layoutBody() override;
    void onChosen(int32_t row) override;

    PegTextBox* mNote;
};
