#pragma once

// The viewer of the data of the codes read, beside the compare data.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class BarcodeDataCompareScrn : public PegWindow {
public:
    BarcodeDataCompareScrn();
    ~BarcodeDataCompareScrn() override;

    void Relayout(const PegRect& rect);
    // After every run, with the number of codes to offer.
    void SelectResult(int32_t count);
    void SetFrameNumber(int32_t frame);

    // Set while a code of the last run is chosen.
    bool hasSelection = false;
    // What the last run handed over; -1 before the first.
    int32_t resultCount = -1;
    int32_t frameNumber = -1;
};
