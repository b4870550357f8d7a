#pragma once

// The advanced display setting.

#include "platform/peg/PegWindow.h"

class AdvDispSettingScrn : public PegWindow {
public:
    AdvDispSettingScrn();
    ~AdvDispSettingScrn() override;

    void Relayout(const PegRect& rect);
};
