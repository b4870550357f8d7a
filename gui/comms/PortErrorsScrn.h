#pragma once

// The error counters of the serial port.

#include "platform/peg/PegWindow.h"

class PortErrorsScrn : public PegWindow {
public:
    PortErrorsScrn();
    ~PortErrorsScrn() override;

    void Relayout(const PegRect& rect);
};
