#pragma once

// The details of the open industrial Ethernet connections.

#include "platform/peg/PegWindow.h"

class IndustrialEthernetStatusScrn : public PegWindow {
public:
    IndustrialEthernetStatusScrn();
    ~IndustrialEthernetStatusScrn() override;

    void Relayout(const PegRect& rect);
};
