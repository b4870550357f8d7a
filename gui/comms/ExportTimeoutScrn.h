#pragma once

// The time-out of the export channels.

#include "platform/peg/PegWindow.h"

class ExportTimeoutScrn : public PegWindow {
public:
    ExportTimeoutScrn();
    ~ExportTimeoutScrn() override;

    void Relayout(const PegRect& rect);
};
