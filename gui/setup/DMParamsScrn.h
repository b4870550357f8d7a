#pragma once

// The Data Matrix settings of the Barcode tool.

#include "platform/peg/PegWindow.h"

class DMParamsScrn : public PegWindow {
public:
    DMParamsScrn();
    ~DMParamsScrn() override;

    void Relayout(const PegRect& rect);
};
