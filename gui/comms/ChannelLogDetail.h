#pragma once

// One logged message of a channel, in full.

#include "platform/peg/PegWindow.h"

class ChannelLogDetail : public PegWindow {
public:
    ChannelLogDetail();
    ~ChannelLogDetail() override;

    void Relayout(const PegRect& rect);
};
