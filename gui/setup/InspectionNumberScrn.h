#pragma once

// The screen that changes the ID of one stored inspection.

#include "platform/peg/PegWindow.h"

class InspectionNumberScrn : public PegWindow {
public:
    InspectionNumberScrn();
    ~InspectionNumberScrn() override;

    void Relayout(const PegRect& rect);
};
