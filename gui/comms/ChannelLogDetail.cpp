#include "gui/comms/ChannelLogDetail.h"

#include "shell/Layout.h"

ChannelLogDetail::ChannelLogDetail() : PegWindow(LogicalScreenRect()) {}

ChannelLogDetail::~ChannelLogDetail() = default;

void ChannelLogDetail::Relayout(const PegRect& rect) {
    Resize(rect);
}
