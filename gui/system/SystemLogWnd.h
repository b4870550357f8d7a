#pragma once

// The system log viewer.

#include "platform/peg/PegWindow.h"

class SystemLogWnd : public PegWindow {
public:
    SystemLogWnd();
    ~SystemLogWnd() override;

    void Relayout(const PegRect& rect);
};
