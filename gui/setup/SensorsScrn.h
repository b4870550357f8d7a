#pragma once

// The sensors of the running inspection in their execution order.

#include "platform/peg/PegWindow.h"

class SensorsScrn : public PegWindow {
public:
    SensorsScrn();
    ~SensorsScrn() override;

    void Relayout(const PegRect& rect);
};
