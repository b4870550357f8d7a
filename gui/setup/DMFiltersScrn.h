#pragma once

// The image filters the Data Matrix decoder tries.

#include "platform/peg/PegWindow.h"

class DMFiltersScrn : public PegWindow {
public:
    DMFiltersScrn();
    ~DMFiltersScrn() override;

    void Relayout(const PegRect& rect);
};
