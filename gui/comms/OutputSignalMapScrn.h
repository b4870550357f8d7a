#pragma once

// The sensors whose results drive one discrete output, and whether it
// follows all or any of them.

#include "platform/peg/PegWindow.h"

class OutputSignalMapScrn : public PegWindow {
public:
    OutputSignalMapScrn();
    ~OutputSignalMapScrn() override;

    void Relayout(const PegRect& rect);
    // Labels the sensor check boxes with the tools of the displayed
    // inspection; false when there is no list to label.
    bool RefreshSensorNames();
};
