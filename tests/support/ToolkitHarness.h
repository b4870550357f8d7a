#pragma once

// The toolkit without a window: a message queue, a presentation manager
// over a 400 x 300 screen and a recording drawing surface, set as the
// toolkit's singletons for the life of the harness. The helpers do what a
// user does and let the toolkit handle what that queued.

#include "platform/peg/PegKeys.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "support/RecordingScreen.h"

#include <string>
#include <vector>

class ToolkitHarness {
public:
    explicit ToolkitHarness(const PegRect& rect = PegRect(0, 0, 399, 299))
        : screen(rect), pm(new PegPresentationManager(rect)) {
        PegThing::SetScreen(&screen);
        PegThing::SetMessageQueue(&queue);
        PegThing::SetPresentation(pm);
        screen.Invalidate(rect);
    }
    ~ToolkitHarness() {
        delete pm;
        PegThing::SetPresentation(nullptr);
        PegThing::SetMessageQueue(nullptr);
        PegThing::SetScreen(nullptr);
    }
    ToolkitHarness(const ToolkitHarness&) = delete;
    ToolkitHarness& operator=(const ToolkitHarness&) = delete;

    // Hands every queued message to the presentation manager, as its loop
    // would; answers the messages in the order they were handled.
    std::vector<PegMessage> pump() {
        std::vector<PegMessage> handled;
        PegMessage m;
        while (!queue.IsEmpty() && queue.Pop(m)) {
            handled.push_back(m);
            pm->Dispatch(m);
        }
        return handled;
    }
    void pointer(uint16_t type, int32_t x, int32_t y) {
        PegMessage m(type);
        m.payload.point = PegPoint{int16_t(x), int16_t(y)};
        pm->Dispatch(m);
        pump();
    }
    void pressAt(int32_t x, int32_t y) { pointer(kMsgLeftDown, x, y); }
    void releaseAt(int32_t x, int32_t y) { pointer(kMsgLeftUp, x, y); }
    void moveTo(int32_t x, int32_t y) { pointer(kMsgPointerMove, x, y); }
    void clickAt(int32_t x, int32_t y) {
        pressAt(x, y);
        releaseAt(x, y);
    }
    void pressKey(uint16_t code, uint16_t flags = 0, uint16_t type = kMsgKey) {
        PegMessage m(type, code);
        m.payload.value = flags;
        pm->Dispatch(m);
        pump();
    }
    void typeText(const std::u16string& text) {
        for (char16_t c : text)
            pressKey(c);
    }
    // Draws the whole tree again, with the recording cleared first.
    void redraw() {
        screen.Clear();
        screen.Invalidate(pm->Rect());
        pm->Draw();
    }

    RecordingScreen screen;
    PegMessageQueue queue;
    PegPresentationManager* pm;
};

// A window that keeps the notifications its children send it.
struct SignalLog : PegWindow {
    explicit SignalLog(const PegRect& rect = PegRect(0, 0, 399, 299)) : PegWindow(rect) {}
    int Message(const PegMessage& m) override {
        if (IsSignal(m.type)) {
            signals.push_back(m);
            return 0;
        }
        return PegWindow::Message(m);
    }
    std::vector<uint16_t> types() const {
        std::vector<uint16_t> t;
        for (const PegMessage& m : signals)
            t.push_back(m.type);
        return t;
    }
    std::vector<PegMessage> signals;
};
