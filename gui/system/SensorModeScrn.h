#pragma once

// The screen that chooses between live mode and demo mode.

#include "platform/peg/PegWindow.h"

class SensorModeScrn : public PegWindow {
public:
    SensorModeScrn();
    ~SensorModeScrn() override;

    void Relayout(const PegRect& rect);
};
