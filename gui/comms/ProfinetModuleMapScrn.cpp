#include "gui/comms/ProfinetModuleMapScrn.h"

#include "shell/Layout.h"

ProfinetModuleMapScrn::ProfinetModuleMapScrn() : PegWindow(LogicalScreenRect()) {}

ProfinetModuleMapScrn::~ProfinetModuleMapScrn() = default;

void ProfinetModuleMapScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
