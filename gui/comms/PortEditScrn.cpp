#include "gui/comms/PortEditScrn.h"

PortEditScrn::PortEditScrn() {}

PortEditScrn::~PortEditScrn() = default;

void PortEditScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
