#pragma once

// What the widget demo windows share: a frame that tells the X
// server scenario when it has been drawn, and the entry that shows one in
// the real window and tells when the program ends.

#include "platform/host/SdlHost.h"
#include "platform/peg/PegPresentationManager.h"
#include "shell/window/EmulatorWinMain.h"

#include <cstdio>

class DemoFrame : public PegWindow {
public:
    explicit DemoFrame(const PegRect& rect) : PegWindow(rect) {}

    void Draw() override {
        PegWindow::Draw();
        std::printf("drawn\n");
        std::fflush(stdout);
    }
};

template <class Frame> int RunDemo() {
    SdlHost host;
    const int code =
        EmulatorWinMain(host, "", [](PegPresentationManager& pm) { pm.Add(new Frame(pm.Rect())); });
    std::printf("closed\n");
    return code;
}
