#pragma once

// The screen that chooses when the Sort inspection passes.

#include "platform/peg/PegWindow.h"

class SortPassCriteria : public PegWindow {
public:
    SortPassCriteria();
    ~SortPassCriteria() override;

    void Relayout(const PegRect& rect);
};
