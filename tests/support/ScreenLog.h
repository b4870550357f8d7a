#pragma once

// A screen that keeps the program's own messages (types from 16384 on)
// that its composite controls send it.

#include "platform/peg/PegWindow.h"

#include <vector>

struct ScreenLog : PegWindow {
    explicit ScreenLog(const PegRect& rect = PegRect(0, 0, 399, 299)) : PegWindow(rect) {}
    int Message(const PegMessage& m) override {
        if (m.type >= kMsgFirstUser) {
            messages.push_back(m);
            return 0;
        }
        return PegWindow::Message(m);
    }
    std::vector<uint16_t> types() const {
        std::vector<uint16_t> t;
        for (const PegMessage& m : messages)
            t.push_back(m.type);
        return t;
    }
    std::vector<PegMessage> messages;
};
