#pragma once

// The Mode screen: live operation or the demo inspections.

#include "platform/peg/PegWindow.h"

class SelectSensorTypeScrn : public PegWindow {
public:
    SelectSensorTypeScrn();
    ~SelectSensorTypeScrn() override;

    void Relayout(const PegRect& rect);
};
