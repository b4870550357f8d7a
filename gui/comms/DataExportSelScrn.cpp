#include "gui/comms/DataExportSelScrn.h"

#include "shell/Layout.h"

DataExportSelScrn::DataExportSelScrn() : PegWindow(LogicalScreenRect()) {}

DataExportSelScrn::~DataExportSelScrn() = default;

void DataExportSelScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
