#pragma once

// The screen that chooses the running inspection's resolution, fine or
// coarse.

#include "platform/peg/PegWindow.h"

class ResolutionScrn : public PegWindow {
public:
    ResolutionScrn();
    ~ResolutionScrn() override;

    void Relayout(const PegRect& rect);
};
