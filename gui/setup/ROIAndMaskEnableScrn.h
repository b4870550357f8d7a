#pragma once

// The screen that chooses the shape of the current tool's region and
// whether its masks are enabled.

#include "platform/peg/PegWindow.h"

class ROIAndMaskEnableScrn : public PegWindow {
public:
    ROIAndMaskEnableScrn();
    ~ROIAndMaskEnableScrn() override;

    void Relayout(const PegRect& rect);
};
