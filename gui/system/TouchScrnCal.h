#pragma once

// The four-point touch-screen calibration.

#include "platform/peg/PegWindow.h"

class TouchScrnCal : public PegWindow {
public:
    TouchScrnCal();
    ~TouchScrnCal() override;
};
