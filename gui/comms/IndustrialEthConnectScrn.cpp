#include "gui/comms/IndustrialEthConnectScrn.h"

#include "shell/Layout.h"

IndustrialEthConnectScrn::IndustrialEthConnectScrn() : PegWindow(LogicalScreenRect()) {}

IndustrialEthConnectScrn::~IndustrialEthConnectScrn() = default;

void IndustrialEthConnectScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
