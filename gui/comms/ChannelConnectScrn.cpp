#include "gui/comms/ChannelConnectScrn.h"

#include "shell/Layout.h"

ChannelConnectScrn::ChannelConnectScrn() : PegWindow(LogicalScreenRect()) {}

ChannelConnectScrn::~ChannelConnectScrn() = default;

void ChannelConnectScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
