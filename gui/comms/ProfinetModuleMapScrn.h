#pragma once

// The PROFINET module map editor.

#include "platform/peg/PegWindow.h"

class ProfinetModuleMapScrn : public PegWindow {
public:
    ProfinetModuleMapScrn();
    ~ProfinetModuleMapScrn() override;

    void Relayout(const PegRect& rect);
};
