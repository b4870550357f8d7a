#pragma once

// The compare data screen of the Barcode tool.

#include "platform/peg/PegWindow.h"

class MarqSetCompareDataScrn : public PegWindow {
public:
    MarqSetCompareDataScrn();
    ~MarqSetCompareDataScrn() override;

    void Relayout(const PegRect& rect);
};
