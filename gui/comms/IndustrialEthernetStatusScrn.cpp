#include "gui/comms/IndustrialEthernetStatusScrn.h"

#include "shell/Layout.h"

IndustrialEthernetStatusScrn::IndustrialEthernetStatusScrn() : PegWindow(LogicalScreenRect()) {}

IndustrialEthernetStatusScrn::~IndustrialEthernetStatusScrn() = default;

void IndustrialEthernetStatusScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
