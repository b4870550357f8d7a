#pragma once

// The statistics pane of the home screen: one page of figures at a time,
// of the live inspection or of a logged frame.

#include "platform/peg/PegWindow.h"

#include <cstdint>

class QueloStatPage : public PegWindow {
public:
    QueloStatPage();
    ~QueloStatPage() override;

    void Relayout();
    // Keeps the page kind valid for the view and builds its page.
    void ShowPage();
    // Resets the statistics and builds the current page again.
    void Refresh();

    // 0 to 2 in the live view, 3 to 6 in the log view.
    int32_t pageKind = 1;
};
