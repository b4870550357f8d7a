#pragma once

// The editor of the customizable space of the fieldbus map.

#include "platform/peg/PegWindow.h"

class IndustrialEthernetCustomMapScrn : public PegWindow {
public:
    IndustrialEthernetCustomMapScrn();
    ~IndustrialEthernetCustomMapScrn() override;

    void Relayout(const PegRect& rect);
};
