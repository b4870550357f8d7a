#pragma once

// The editor of one stored Sort pattern: preview, name, deletion.

#include "platform/peg/PegWindow.h"

class SortPatternEditScrn : public PegWindow {
public:
    SortPatternEditScrn();
    ~SortPatternEditScrn() override;

    void Relayout(const PegRect& rect);
    // For a new running inspection: no location, no marks.
    void ClearState();
};
