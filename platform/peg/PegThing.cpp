#include "platform/peg/PegThing.h"

#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"

PegScreen* PegThing::sScreen = nullptr;
PegPresentationManager* PegThing::sPresentation = nullptr;
PegMessageQueue* PegThing::sQueue = nullptr;

PegThing::PegThing(const PegRect& rect, uint16_t id) : mId(id), mStatus(kThingEnabled) {
    SetRect(rect);
}

PegThing::~PegThing() {
    if (sPresentation != nullptr && sPresentation != this)
        sPresentation->ThingGone(this);
    while (mFirst != nullptr)
        delete mFirst;
    if (mParent != nullptr)
        mParent->unlink(this);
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
    SetRect(rect);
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

void PegThing::link(PegThing* child, bool onTop) {
    if (child->mParent != nullptr)
        child->mParent->Remove(child);
    child->mParent = this;
    if (onTop || mFirst == nullptr) {
        child->mNext = mFirst;
        if (mFirst != nullptr)
            mFirst->mPrev = child;
        mFirst = child;
    } else {
        PegThing* last = Last();
        last->mNext = child;
        child->mPrev = last;
    }
    if (IsVisible()) {
        child->setVisibleTree(true);
        child->Invalidate();
        child->Message(PegMessage(kMsgShow, 0, child));
    }
}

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
    if (child != nullptr && child != this)
        link(child, true);
}

void PegThing::AddToEnd(PegThing* child) {
    if (child != nullptr && child != this)
        link(child, false);
}

PegThing* PegThing::Remove(PegThing* child) {
    if (child == nullptr || child->mParent != this)
        return nullptr;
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
    for (PegThing* c = mFirst; c != nullptr; c = c->mNext)
        c->setVisibleTree(visible);
}

void PegThing::Center(PegThing* child) {
    PegRect r = child->Rect();
    r.MoveTo(mReal.left + (mReal.Width() - r.Width()) / 2,
             mReal.top + (mReal.Height() - r.Height()) / 2);
    child->Resize(r);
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
    for (PegThing* c = Last(); c != nullptr; c = c->mPrev) {
        if (c->IsVisible() && c->Rect().Overlap(sScreen->View()))
            c->Draw();
    }
}

void PegThing::SendSignal(uint16_t code) {
    if (mParent == nullptr)
        return;
    PegMessage m(SignalType(mId, code), 0, mParent);
    m.source = this;
    mParent->Message(m);
}

void PegThing::SetTimer(uint16_t id, uint32_t count, uint32_t reload) {
    if (sQueue != nullptr)
        sQueue->SetTimer(this, id, count, reload);
}

void PegThing::KillTimer(uint16_t id) {
    if (sQueue != nullptr)
        sQueue->KillTimer(this, id);
}
