/*
 * Draws a last time if there is a screen, then flushes stdio itself because std::_Exit need not do
 * so.
 */
#include "shell/ProcessExit.h"

#include "platform/peg/PegPresentationManager.h"

#include <cstdio>
#include <cstdlib>

void EndProcessNow(int code) {
    PegPresentationManager* pm = PegThing::Presentation();
    if (pm != nullptr && PegThing::Screen() != nullptr) {
        pm->Invalidate();
        pm->BeginDraw();
        pm->Draw();
        pm->EndDraw();
    }
    std::fflush(nullptr);
    std::_Exit(code);
}
