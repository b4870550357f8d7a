#include "gui/comms/IndustrialEthMapScrn.h"

#include "shell/Layout.h"

IndustrialEthMapScrn::IndustrialEthMapScrn() : PegWindow(LogicalScreenRect()) {}

IndustrialEthMapScrn::~IndustrialEthMapScrn() = default;

void IndustrialEthMapScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
