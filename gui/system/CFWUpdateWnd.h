#pragma once

// The Firmware Update window.

#include "platform/peg/PegWindow.h"

class CFWUpdateWnd : public PegWindow {
public:
    CFWUpdateWnd();
    ~CFWUpdateWnd() override;
};
