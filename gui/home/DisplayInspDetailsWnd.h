#pragma once

// The details window of a Sort tool's trained patterns, which the
// statistics pages open. Until its table is built it shows nothing and
// has nothing to refresh.

#include "platform/peg/PegWindow.h"

class DisplayInspDetailsWnd : public PegWindow {
public:
    // Spans the logical screen.
    DisplayInspDetailsWnd();

    // False: nothing was refreshed.
    bool Refresh();
    void Relayout(const PegRect& rect);
};
