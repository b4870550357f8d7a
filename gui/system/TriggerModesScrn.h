#pragma once

// The screen that chooses how the sensor is triggered, with the period or
// hold time that goes with the mode.

#include "platform/peg/PegWindow.h"

class TriggerModesScrn : public PegWindow {
public:
    TriggerModesScrn();
    ~TriggerModesScrn() override;

    void Relayout(const PegRect& rect);
};
