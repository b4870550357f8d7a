#pragma once

// The stored patterns as a list.

#include "platform/peg/PegWindow.h"

class StoredPatternsListViewScrn : public PegWindow {
public:
    StoredPatternsListViewScrn();
    ~StoredPatternsListViewScrn() override;

    void Relayout(const PegRect& rect);
};
