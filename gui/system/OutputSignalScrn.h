#pragma once

// The set-up of one discrete output: what activates it, pulsed or
// latched, and the pulse width.

#include "platform/peg/PegWindow.h"

class OutputSignalScrn : public PegWindow {
public:
    OutputSignalScrn();
    ~OutputSignalScrn() override;

    void Relayout(const PegRect& rect);
};
