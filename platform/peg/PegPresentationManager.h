#pragma once

// The root window. Its modal loop takes each message from the queue and
// routes it: a message with a target goes to it; a pointer message to the
// thing that captured the pointer, else to the deepest visible thing under
// the point that is not a label (kThingClickThrough); a key message to the thing with the input
// focus, else to the manager itself. Input for a hidden or disabled thing is dropped.

#include "platform/peg/PegWindow.h"

class PegPresentationManager : public PegWindow {
public:
    explicit PegPresentationManager(const PegRect& rect);
    ~PegPresentationManager() override;

    int Message(const PegMessage& message) override;

    // Runs until an exit message is taken from the queue (or the queue can
    // give nothing more); answers 0.
    int Execute();
    void Dispatch(const PegMessage& message);

    PegThing* ThingAt(PegPoint point);
    // A thing marked kThingNoFocus leaves the focus where it is.
    void SetInputFocus(PegThing* thing);
    PegThing* InputFocus() const { return mFocus; }
    void CapturePointer(PegThing* thing);
    void ReleasePointer(PegThing* thing);
    PegThing* PointerOwner() const { return mCapture; }

    // A thing (with its children) is leaving the shown tree.
    void ThingGone(const PegThing* thing);

    // The screen's size changed: the manager covers it again.
    void ScreenResized(const PegRect& rect);

private:
    PegThing* route(const PegMessage& message);

    PegThing* mFocus = nullptr;
    PegThing* mCapture = nullptr;
};
