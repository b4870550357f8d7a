#pragma once

// The screen that adds a sensor to the running inspection.

#include "platform/peg/PegWindow.h"

class AddNewSensorScrn : public PegWindow {
public:
    AddNewSensorScrn();
    ~AddNewSensorScrn() override;

    void Relayout(const PegRect& rect);
};
