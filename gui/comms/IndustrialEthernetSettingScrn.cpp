#include "gui/comms/IndustrialEthernetSettingScrn.h"

#include "shell/Layout.h"

IndustrialEthernetSettingScrn::IndustrialEthernetSettingScrn() : PegWindow(LogicalScreenRect()) {}

IndustrialEthernetSettingScrn::~IndustrialEthernetSettingScrn() = default;

void IndustrialEthernetSettingScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
