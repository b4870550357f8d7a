#include "gui/comms/PortStatusScrn.h"

#include "shell/Layout.h"

PortStatusScrn::PortStatusScrn() : PegWindow(LogicalScreenRect()) {}

PortStatusScrn::~PortStatusScrn() = default;

void PortStatusScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
