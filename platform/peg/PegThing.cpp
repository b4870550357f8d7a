/*
 * Maintains the tree of things and paints it. Siblings form a doubly linked list with the topmost
 * first, so painting runs from the last to the first. A thing linked under a visible parent
 * becomes visible with its whole subtree and is sent kMsgShow. Signals go to the parent, directly
 * or through the queue. The screen, presentation manager and queue are static pointers shared by
 * all things, and most helpers quietly do nothing while theirs is null.
 */
#include "platform/peg/PegThing.h"

#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"

#include <cstdint>

PegScreen* PegThing::sScreen = nullptr;
PegPresentationManager* PegThing::sPresentation = nullptr;
PegMessageQueue* PegThing::sQueue = nullptr;

PegThing::PegThing(const PegRect& rect, uint16_t id, uint16_t style)
    : mId(id), mStyle(style), mStatus(kThingEnabled) {
    SetRect(rect);
}

PegThing::~PegThing() {
    // Told first, while the thing still has its parent and children. The manager does not report
    // its own end to itself.
    if (sPresentation != nullptr && sPresentation != this)
        sPresentation->ThingGone(this);
    // A parent owns its children. The loop ends because each child's destructor unlinks it, which
    // moves mFirst on.
    while (mFirst != nullptr)
        delete mFirst;
    if (mParent != nullptr)
        mParent->unlink(this);
    // Messages and timers are filed under this pointer, so they must go before the memory does.
    if (sQueue != nullptr) {
        sQueue->Purge(this);
        sQueue->KillTimers(this);
    }
}

int PegThing::Message(const PegMessage& message) {
    if (message.type == kMsgDraw) {
        Invalidate();
        Draw();
    } else if (IsKeyMessage(message.type) && mParent != nullptr) {
        // Keys nobody here wants go up to the parent.
        return mParent->Message(message);
    }
    return 0;
}

void PegThing::Draw() {
    BeginDraw();
    DrawChildren();
    EndDraw();
}

void PegThing::Resize(const PegRect& rect) {
    // Measured before SetRect overwrites mReal. Only a move of the top-left corner shifts the
    // children: from left 10 to 15 they go 5 right, while a change of size alone leaves them in
    // place.
    const int32_t dx = rect.left - mReal.left;
    const int32_t dy = rect.top - mReal.top;
    SetRect(rect);
    if (dx != 0 || dy != 0)
        ShiftChildren(dx, dy);
}

void PegThing::MoveBy(int32_t dx, int32_t dy) {
    PegRect r = mReal;
    r.Shift(dx, dy);
    Resize(r);
}

void PegThing::ShiftChildren(int32_t dx, int32_t dy) {
    // MoveBy ends in the child's own Resize, which carries the shift down to its children.
    for (PegThing* c = mFirst; c != nullptr; c = c->mNext)
        c->MoveBy(dx, dy);
}

void PegThing::SetRect(const PegRect& rect) {
    mReal = rect;
    mClient = rect;
}

PegThing* PegThing::Last() const {
    PegThing* last = mFirst;
    while (last != nullptr && last->mNext != nullptr)
        last = last->mNext;
    return last;
}

// Links the child in front of before (at the end when before is null).
void PegThing::link(PegThing* child, PegThing* before) {
    if (child->mParent == this)
        unlink(child); // a move among the children: it stays shown, keeps its focus
    else if (child->mParent != nullptr)
        child->mParent->Remove(child);
    child->mParent = this;
    // Read after the child was unlinked, because the child itself may have been the last one or
    // the one before this place.
    PegThing* after = before != nullptr ? before->mPrev : Last();
    child->mPrev = after;
    child->mNext = before;
    if (after != nullptr)
        after->mNext = child;
    else
        mFirst = child;
    if (before != nullptr)
        before->mPrev = child;
    // A move among visible siblings passes here too, so kMsgShow can reach a thing that was
    // already shown.
    if (IsVisible()) {
        child->setVisibleTree(true);
        child->Invalidate();
        child->Message(PegMessage(kMsgShow, 0, child));
    }
}

// Changes pointers only; Remove does the repainting and the notice to the manager.
void PegThing::unlink(PegThing* child) {
    if (child->mPrev != nullptr)
        child->mPrev->mNext = child->mNext;
    else
        mFirst = child->mNext;
    if (child->mNext != nullptr)
        child->mNext->mPrev = child->mPrev;
    child->mParent = child->mNext = child->mPrev = nullptr;
}

void PegThing::Add(PegThing* child) {
    // The front of the list is the top. A child already in front is linked before its own
    // successor, since it cannot serve as its own neighbour: with A, B, adding A again gives A, B.
    if (child != nullptr && child != this)
        link(child, mFirst != child ? mFirst : child->mNext);
}

void PegThing::AddToEnd(PegThing* child) {
    if (child != nullptr && child != this)
        link(child, nullptr);
}

void PegThing::AddAbove(PegThing* child, PegThing* below) {
    if (child == nullptr || child == this || child == below)
        return;
    // Standing before a sibling in the list means being painted after it. When below is not a
    // child of this thing, the child goes to the end, beneath the others.
    link(child, below != nullptr && below->mParent == this ? below : nullptr);
}

PegThing* PegThing::Remove(PegThing* child) {
    if (child == nullptr || child->mParent != this)
        return nullptr;
    // The area is invalidated and the manager told while the child is still visible and linked.
    // The child is not deleted; the caller gets it back.
    if (child->IsVisible()) {
        child->Invalidate();
        if (sPresentation != nullptr)
            sPresentation->ThingGone(child);
        child->setVisibleTree(false);
    }
    unlink(child);
    return child;
}

void PegThing::setVisibleTree(bool visible) {
    if (visible)
        AddStatus(kThingVisible);
    else
        RemoveStatus(kThingVisible);
    // Each descendant carries its own flag, so the whole subtree has to be updated.
    for (PegThing* c = mFirst; c != nullptr; c = c->mNext)
        c->setVisibleTree(visible);
}

void PegThing::Center(PegThing* child) {
    const PegRect& r = child->Rect();
    // The spare room is halved as an integer: a child 31 wide in a parent 100 wide starts 34
    // pixels in.
    child->MoveBy(mReal.left + (mReal.Width() - r.Width()) / 2 - r.left,
                  mReal.top + (mReal.Height() - r.Height()) / 2 - r.top);
}

void PegThing::Enable(bool enabled) {
    if (enabled) {
        AddStatus(kThingEnabled);
        return;
    }
    RemoveStatus(kThingEnabled);
    if (sPresentation != nullptr)
        sPresentation->ThingGone(this);
}

void PegThing::Invalidate() {
    Invalidate(mReal);
}

void PegThing::Invalidate(const PegRect& rect) {
    if (sScreen != nullptr)
        sScreen->Invalidate(rect);
}

void PegThing::BeginDraw() {
    if (sScreen != nullptr)
        sScreen->BeginDraw(this);
}

void PegThing::EndDraw() {
    if (sScreen != nullptr)
        sScreen->EndDraw();
}

void PegThing::DrawChildren() {
    if (sScreen == nullptr)
        return;
    // Back to front, so a sibling nearer the front covers those behind it.
    for (PegThing* c = Last(); c != nullptr; c = c->mPrev) {
        if (c->IsVisible() && c->Rect().Overlap(sScreen->View()))
            c->Draw();
    }
}

PegRect PegThing::ChildView(const PegThing*) const {
    // By default a parent does not clip its children: cutting with this range changes nothing.
    return PegRect(INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX);
}

PegRect PegThing::shownRect() const {
    PegRect shown = mReal;
    // Each ancestor is asked about the child on the path up to it, and the cuts add up.
    for (const PegThing* t = this; t->mParent != nullptr; t = t->mParent)
        shown = shown & t->mParent->ChildView(t);
    return shown;
}

void PegThing::Redraw() {
    if (!IsVisible() || sScreen == nullptr)
        return;
    // A control scrolled partly out of its window draws no further than the
    // window shows it.
    const PegRect shown = shownRect();
    if (shown.IsEmpty())
        return;
    Invalidate(shown);
    // One pass, clipped to this thing, so what stands above it and overlaps it
    // (an open list, a message box) is painted again over the new drawing.
    BeginDraw();
    const PegRect view = sScreen->ClipView(shown);
    Draw();
    // At each level the siblings in front of the path are painted, nearest first and topmost last.
    // Going up to the root also catches things that cover an ancestor rather than this thing.
    for (PegThing* t = this; t->mParent != nullptr; t = t->mParent) {
        for (PegThing* above = t->mPrev; above != nullptr; above = above->mPrev) {
            if (above->IsVisible() && above->Rect().Overlap(shown))
                above->Draw();
        }
    }
    // Opaque, it and what stands over it were painted whole where the view
    // let them: nothing there waits for the root's paint.
    if (IsOpaque())
        sScreen->Painted(sScreen->View());
    // The view is put back before EndDraw closes the pass, undoing the two in reverse order.
    sScreen->RestoreView(view);
    EndDraw();
}

PegMessage PegThing::signal(uint16_t code, uint16_t datum, int32_t value) {
    // The receiver is fixed here: a posted signal keeps the parent the thing had when it was made.
    PegMessage m(SignalType(mId, code), datum, mParent);
    m.source = this;
    m.payload.value = value;
    return m;
}

int PegThing::SendSignal(uint16_t code, uint16_t datum, int32_t value) {
    if (mParent == nullptr)
        return 0;
    // The parent handles it before this returns, and its answer is passed back; PostSignal only
    // queues the message and answers nothing.
    return mParent->Message(signal(code, datum, value));
}

void PegThing::PostSignal(uint16_t code, uint16_t datum, int32_t value) {
    if (mParent != nullptr && sQueue != nullptr)
        sQueue->Push(signal(code, datum, value));
}

void PegThing::SetTimer(uint16_t id, uint32_t count, uint32_t reload) {
    // Without a queue the request is dropped, not kept for later.
    if (sQueue != nullptr)
        sQueue->SetTimer(this, id, count, reload);
}

void PegThing::KillTimer(uint16_t id) {
    if (sQueue != nullptr)
        sQueue->KillTimer(this, id);
}
