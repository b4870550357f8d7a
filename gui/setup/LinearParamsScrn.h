#pragma once

// Checksum verification and the relaxed quiet zone of the linear
// symbologies.

#include "platform/peg/PegWindow.h"

class LinearParamsScrn : public PegWindow {
public:
    LinearParamsScrn();
    ~LinearParamsScrn() override;

    void Relayout(const PegRect& rect);
};
