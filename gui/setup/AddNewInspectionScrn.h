#pragma once

// The screen that adds a new stored inspection.

#include "platform/peg/PegWindow.h"

class AddNewInspectionScrn : public PegWindow {
public:
    AddNewInspectionScrn();
    ~AddNewInspectionScrn() override;

    void Relayout(const PegRect& rect);
};
