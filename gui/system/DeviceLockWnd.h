#pragma once

// The device lock window.

#include "platform/peg/PegWindow.h"

class DeviceLockWnd : public PegWindow {
public:
    explicit DeviceLockWnd(const PegRect& rect);
    ~DeviceLockWnd() override;

    void Relayout(const PegRect& rect);
};
