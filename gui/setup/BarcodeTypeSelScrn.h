#pragma once

// The screen that chooses the symbologies the Barcode tool reads, and
// opens their parameter screens.

#include "platform/peg/PegWindow.h"

class BarcodeTypeSelScrn : public PegWindow {
public:
    BarcodeTypeSelScrn();
    ~BarcodeTypeSelScrn() override;

    void Relayout(const PegRect& rect);
};
