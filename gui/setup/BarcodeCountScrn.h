#pragma once

// The Barcode Count pane, shown in the menu panel: how many codes the
// tool must read, and how many the last run read.

#include "shell/MenuPane.h"

#include <cstdint>

class BarcodeCountScrn : public MenuPane {
public:
    BarcodeCountScrn();
    ~BarcodeCountScrn() override;

    // The number of codes the last run read; above 10 leaves the text.
    void SetReadCountValue(int32_t count);

    // The count last shown; -1 before the first.
    int32_t readCount = -1;
};
