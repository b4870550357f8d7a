#pragma once

// The fields the data export sends, page by tool kind.

#include "platform/peg/PegWindow.h"

class DataExportSelScrn : public PegWindow {
public:
    DataExportSelScrn();
    ~DataExportSelScrn() override;

    void Relayout(const PegRect& rect);
};
