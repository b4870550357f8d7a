#pragma once

// The Information window of the system menu: what the device is, and its
// name.

#include "platform/peg/PegWindow.h"

class CDeviceInforWnd : public PegWindow {
public:
    CDeviceInforWnd();
    ~CDeviceInforWnd() override;

    void Relayout(const PegRect& rect);
};
