#include "gui/comms/ChannelLogWnd.h"

#include "shell/Layout.h"

ChannelLogWnd::ChannelLogWnd() : PegWindow(LogicalScreenRect()) {}

ChannelLogWnd::~ChannelLogWnd() = default;

void ChannelLogWnd::Relayout(const PegRect& rect) {
    Resize(rect);
}
