#pragma once

// The QR code settings of the Barcode tool.

#include "platform/peg/PegWindow.h"

class QRCodeParamsScrn : public PegWindow {
public:
    QRCodeParamsScrn();
    ~QRCodeParamsScrn() override;

    void Relayout(const PegRect& rect);
};
