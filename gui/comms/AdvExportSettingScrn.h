#pragma once

// What the sensor does when an export channel is full.

#include "platform/peg/PegWindow.h"

class AdvExportSettingScrn : public PegWindow {
public:
    AdvExportSettingScrn();
    ~AdvExportSettingScrn() override;

    void Relayout(const PegRect& rect);
};
