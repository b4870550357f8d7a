#pragma once

// The root window. Its modal loop takes each message from the queue and
// routes it: a message with a target goes to it; a pointer message to the
// thing that captured the pointer, else to the deepest visible thing under
// the point that is not a label (kThingClickThrough); a key message to the thing with the input
// focus, else to the manager itself, unless a thing put over the focused one
// hides it whole (Help, a message box's holder): then to that thing, so keys
// reach only what the user sees. Input for a hidden or disabled thing is
// dropped.
//
// After each message it paints, from itself down, what was invalidated and
// not yet painted from the root (a window taken off, a child added without
// drawing it, a handler that drew only a part), so whatever a tap, a drag, a
// key, a timer or a closing window changed is on the screen before the next
// input is taken, whether or not anything else redraws.

#include "platform/peg/PegWindow.h"

class PegPresentationManager : public PegWindow {
public:
    explicit PegPresentationManager(const PegRect& rect);
    ~PegPresentationManager() override;

    int Message(const PegMessage& message) override;

    // Runs until an exit message is taken from the queue (or the queue can
    // give nothing more); answers 0.
    int Execute();
    // Routes the message, then paints what is pending.
    void Dispatch(const PegMessage& message);
    // Paints the screen's pending area from the root and presents it; does
    // nothing while a drawing pass is open (it would present nothing) or
    // when nothing is pending.
    void DrawPending();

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
    // The focused thing, or what stands over it and hides it whole.
    PegThing* keyTarget();

    PegThing* mFocus = nullptr;
    PegThing* mCapture = nullptr;
};
