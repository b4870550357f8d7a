#pragma once

// A screen of one check box, set up by the node that opens it.

#include "platform/peg/PegWindow.h"

class CheckBoxScrn : public PegWindow {
public:
    CheckBoxScrn();
    ~CheckBoxScrn() override;

    void Relayout(const PegRect& rect);
};
