#include "gui/comms/EthernetSettingsScrn.h"

EthernetSettingsScrn::EthernetSettingsScrn() {}

EthernetSettingsScrn::~EthernetSettingsScrn() = default;

void EthernetSettingsScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
