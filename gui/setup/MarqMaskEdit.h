#pragma once

// The mask editor of the compare data, opened from the compare data
// screen.

#include "platform/peg/PegWindow.h"

class MarqMaskEdit : public PegWindow {
public:
    MarqMaskEdit();
    ~MarqMaskEdit() override;

    void Relayout(const PegRect& rect);
};
