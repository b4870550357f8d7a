#include "gui/comms/IPAdrEditScrn.h"

IPAdrEditScrn::IPAdrEditScrn() {}

IPAdrEditScrn::~IPAdrEditScrn() = default;

void IPAdrEditScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
