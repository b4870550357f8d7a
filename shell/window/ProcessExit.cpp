/*
 * Forces a synchronous repaint through the toolkit's presentation manager and, for the ending
 * calls, flushes stdio and leaves through std::_Exit.
 */
#include "shell/window/ProcessExit.h"

#include "platform/peg/PegPresentationManager.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

void DrawScreenNow() {
    PegPresentationManager* pm = PegThing::Presentation();
    // Without a presentation manager or a screen nothing is drawn.
    if (pm != nullptr && PegThing::Screen() != nullptr) {
        pm->Invalidate();
        pm->BeginDraw();
        pm->Draw();
        pm->EndDraw();
    }
}

void EndProcessNow(int code) {
    DrawScreenNow();
    std::fflush(nullptr);
    std::_Exit(code);
}

void EndProcessAfter(int32_t waitMs, int code) {
    DrawScreenNow();
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    EndProcessNow(code);
}
