#pragma once

// The last bytes the serial port received and sent.

#include "platform/peg/PegWindow.h"

class PortStatusScrn : public PegWindow {
public:
    PortStatusScrn();
    ~PortStatusScrn() override;

    void Relayout(const PegRect& rect);
};
