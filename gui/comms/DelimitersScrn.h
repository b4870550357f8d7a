#pragma once

// The delimiters of the command and data export channels.

#include "platform/peg/PegWindow.h"

class DelimitersScrn : public PegWindow {
public:
    DelimitersScrn();
    ~DelimitersScrn() override;

    void Relayout(const PegRect& rect);
};
