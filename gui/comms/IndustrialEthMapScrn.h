#pragma once

// The choice of the default or a custom fieldbus map.

#include "platform/peg/PegWindow.h"

class IndustrialEthMapScrn : public PegWindow {
public:
    IndustrialEthMapScrn();
    ~IndustrialEthMapScrn() override;

    void Relayout(const PegRect& rect);
};
