#include "gui/comms/EthernetStatusScrn.h"

EthernetStatusScrn::EthernetStatusScrn() {}

EthernetStatusScrn::~EthernetStatusScrn() = default;

void EthernetStatusScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
