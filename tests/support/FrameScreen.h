#pragma once

// The program's own RGB565 screen over a fake host, set as the toolkit's
// screen for the life of the object (the screen before it comes back), so
// a test that drives a harness can look at the pixels the widgets drew.

#include "platform/host/FakeHost.h"
#include "platform/peg/PegThing.h"
#include "shell/screen/L16Screen.h"

#include <memory>

class FrameScreen {
public:
    explicit FrameScreen(const PegRect& rect = PegRect(0, 0, 399, 299)) {
        host.clientWidth = rect.Width();
        host.clientHeight = rect.Height();
        screen = std::make_unique<L16Screen>(host, rect);
        before = PegThing::Screen();
        PegThing::SetScreen(screen.get());
    }
    ~FrameScreen() { PegThing::SetScreen(before); }
    FrameScreen(const FrameScreen&) = delete;
    FrameScreen& operator=(const FrameScreen&) = delete;

    // Draws the thing (the presentation manager for the whole screen) at once.
    void draw(PegThing* thing) {
        screen->Invalidate(thing->Rect());
        thing->Draw();
    }
    COLORVAL at(int32_t x, int32_t y) const { return screen->FramePixel(x, y); }

    FakeHost host;
    std::unique_ptr<L16Screen> screen;
    PegScreen* before = nullptr;
};
