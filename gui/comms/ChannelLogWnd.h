#pragma once

// The list of a channel's logged messages.

#include "platform/peg/PegWindow.h"

class ChannelLogWnd : public PegWindow {
public:
    ChannelLogWnd();
    ~ChannelLogWnd() override;

    void Relayout(const PegRect& rect);
};
