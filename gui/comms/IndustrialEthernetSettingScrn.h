#pragma once

// How the industrial Ethernet channel packs values into registers.

#include "platform/peg/PegWindow.h"

class IndustrialEthernetSettingScrn : public PegWindow {
public:
    IndustrialEthernetSettingScrn();
    ~IndustrialEthernetSettingScrn() override;

    void Relayout(const PegRect& rect);
};
