#include "gui/comms/IndustrialEthernetCustomMapScrn.h"

#include "shell/Layout.h"

IndustrialEthernetCustomMapScrn::IndustrialEthernetCustomMapScrn() : PegWindow(LogicalScreenRect()) {}

IndustrialEthernetCustomMapScrn::~IndustrialEthernetCustomMapScrn() = default;

void IndustrialEthernetCustomMapScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
