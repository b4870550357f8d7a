/*
 * Drives the toolkit's modal loop: a message is taken from the queue, routed to a thing and
 * handled there, and the pending screen area is then painted. Hit testing and key routing both
 * walk the tree, where earlier siblings lie above later ones. The focus and the capture are plain
 * pointers into that tree, so ThingGone must hear of a thing before it is destroyed.
 */
#include "platform/peg/PegPresentationManager.h"

#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegScreen.h"

namespace {

// A thing counts as within itself; a null thing is within nothing.
bool isWithin(const PegThing* thing, const PegThing* ancestor) {
    for (const PegThing* t = thing; t != nullptr; t = t->Parent()) {
        if (t == ancestor)
            return true;
    }
    return false;
}

} // namespace

PegPresentationManager::PegPresentationManager(const PegRect& rect) : PegWindow(rect) {
    AddStatus(kThingVisible);
}

PegPresentationManager::~PegPresentationManager() {
    // Children go first, while the manager can still forget them.
    while (First() != nullptr)
        delete First();
}

int PegPresentationManager::Message(const PegMessage& message) {
    if (message.type == kMsgExit) {
        // Handed over directly (the window is closing): the loop ends when
        // it takes this from the queue.
        if (MessageQueue() != nullptr)
            MessageQueue()->Push(message);
        return 0;
    }
    return PegWindow::Message(message);
}

int PegPresentationManager::Execute() {
    PegMessage message;
    // The screen is whole before the loop waits for input.
    DrawPending();
    while (MessageQueue() != nullptr && MessageQueue()->Pop(message)) {
        // Tested before Dispatch, since Message would push the exit back and the loop would take
        // it again.
        if (message.type == kMsgExit)
            break;
        Dispatch(message);
    }
    return 0;
}

PegThing* PegPresentationManager::route(const PegMessage& message) {
    if (message.target != nullptr)
        return message.target;
    // Gives null when nothing is captured and the point lies outside the manager; Dispatch then
    // drops the message.
    if (IsPointerMessage(message.type))
        return mCapture != nullptr ? mCapture : ThingAt(message.payload.point);
    if (IsKeyMessage(message.type))
        return keyTarget();
    return this;
}

PegThing* PegPresentationManager::keyTarget() {
    if (mFocus == nullptr)
        return this;
    const PegRect focus = mFocus->Rect();
    PegThing* hiding = nullptr;
    // Climbs from the focus to the root, looking at each level for a visible sibling in front that
    // covers the whole focus rectangle; partial cover does not count.
    for (PegThing* t = mFocus; t->Parent() != nullptr; t = t->Parent()) {
        for (PegThing* above = t->Previous(); above != nullptr; above = above->Previous()) {
            if (above->IsVisible() && (above->Rect() & focus) == focus)
                hiding = above; // the last found lies highest
        }
    }
    return hiding != nullptr ? hiding : mFocus;
}

void PegPresentationManager::Dispatch(const PegMessage& message) {
    PegThing* to = route(message);
    if (to == nullptr)
        return;
    const bool input = IsPointerMessage(message.type) || IsKeyMessage(message.type);
    // Only input is held back: a timer message still reaches a hidden or disabled thing.
    if (!input || to->TakesInput())
        to->Message(message);
    DrawPending();
}

void PegPresentationManager::DrawPending() {
    PegScreen* screen = Screen();
    if (screen == nullptr || screen->OpenPasses() != 0)
        return;
    const PegRect area = screen->PendingRect() & Rect();
    if (area.IsEmpty())
        return;
    // Clears the pending area and marks this one as being painted, so the Invalidate below does
    // not make it pending again.
    screen->BeginRepaint(area);
    Invalidate(area);
    BeginDraw();
    Draw();
    EndDraw();
    screen->EndRepaint();
}

PegThing* PegPresentationManager::ThingAt(PegPoint point) {
    PegThing* found = Rect().Contains(point) ? this : nullptr;
    PegThing* within = found;
    while (within != nullptr) {
        PegThing* deeper = nullptr;
        for (PegThing* c = within->First(); c != nullptr; c = c->Next()) {
            if (c->IsVisible() && c->Rect().Contains(point)) {
                deeper = c;
                break;
            }
        }
        // A label takes no pointer itself; its own parts (a scroll bar) do.
        if (deeper != nullptr && !deeper->StatusIs(kThingClickThrough))
            found = deeper;
        within = deeper;
    }
    return found;
}

void PegPresentationManager::SetInputFocus(PegThing* thing) {
    if (thing != nullptr && thing->StatusIs(kThingNoFocus))
        return;
    // A thing that cannot take input clears the focus instead of leaving it as it was.
    mFocus = thing != nullptr && thing->TakesInput() ? thing : nullptr;
}

void PegPresentationManager::CapturePointer(PegThing* thing) {
    mCapture = thing != nullptr && thing->TakesInput() ? thing : nullptr;
}

void PegPresentationManager::ReleasePointer(PegThing* thing) {
    // Null releases whoever holds the capture; a thing that does not hold it changes nothing.
    if (thing == nullptr || thing == mCapture)
        mCapture = nullptr;
}

void PegPresentationManager::ThingGone(const PegThing* thing) {
    // Found through the parent links, so these must still be intact: focus on a button is cleared
    // when the window around it goes.
    if (isWithin(mFocus, thing))
        mFocus = nullptr;
    if (isWithin(mCapture, thing))
        mCapture = nullptr;
}

void PegPresentationManager::ScreenResized(const PegRect& rect) {
    Resize(rect);
    Invalidate();
}
