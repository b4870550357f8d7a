#pragma once

// How one channel of the sensor is connected: off, over Ethernet or over
// the serial port.

#include "platform/peg/PegWindow.h"

class ChannelConnectScrn : public PegWindow {
public:
    ChannelConnectScrn();
    ~ChannelConnectScrn() override;

    void Relayout(const PegRect& rect);
};
