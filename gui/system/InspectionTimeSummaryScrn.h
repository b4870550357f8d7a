#pragma once

// The execution time of each sensor tool for the frame shown, and the
// inspection's total.

#include "platform/peg/PegWindow.h"

class InspectionTimeSummaryScrn : public PegWindow {
public:
    InspectionTimeSummaryScrn();
    ~InspectionTimeSummaryScrn() override;

    void Relayout(const PegRect& rect);
};
