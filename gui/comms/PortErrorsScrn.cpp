#include "gui/comms/PortErrorsScrn.h"

#include "shell/Layout.h"

PortErrorsScrn::PortErrorsScrn() : PegWindow(LogicalScreenRect()) {}

PortErrorsScrn::~PortErrorsScrn() = default;

void PortErrorsScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
