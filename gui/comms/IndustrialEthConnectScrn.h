#pragma once

// The protocol of the industrial Ethernet channel.

#include "platform/peg/PegWindow.h"

class IndustrialEthConnectScrn : public PegWindow {
public:
    IndustrialEthConnectScrn();
    ~IndustrialEthConnectScrn() override;

    void Relayout(const PegRect& rect);
};
