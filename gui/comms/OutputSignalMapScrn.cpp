#include "gui/comms/OutputSignalMapScrn.h"

#include "shell/Layout.h"

OutputSignalMapScrn::OutputSignalMapScrn() : PegWindow(LogicalScreenRect()) {}

OutputSignalMapScrn::~OutputSignalMapScrn() = default;

void OutputSignalMapScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}

bool OutputSignalMapScrn::RefreshSensorNames() {
    return false;
}
