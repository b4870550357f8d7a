#pragma once

// The Pharmacode scan direction and relaxed quiet zone.

#include "platform/peg/PegWindow.h"

class PharmacodeParamsScrn : public PegWindow {
public:
    PharmacodeParamsScrn();
    ~PharmacodeParamsScrn() override;

    void Relayout(const PegRect& rect);
};
