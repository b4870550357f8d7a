/*
 * Stacks menu entries in a column and relays their notifications. Adding an entry measures all of
 * them again, resizes the menu around them and gives each its place. A click comes back as a
 * signal from a child and is passed to the owner in a direct call, not through the queue.
 */
#include "platform/peg/PegMenu.h"

#include "platform/peg/PegLook.h"
#include "platform/peg/PegMenuButton.h"
#include "platform/peg/PegScreen.h"
#include "platform/peg/PegStyles.h"

#include <algorithm>

PegMenu::PegMenu(PegThing* owner) : PegThing(PegRect(0, 0, 1, 1), 0, kFrameRaised), mOwner(owner) {
    SetColor(kLookFace);
}

int PegMenu::Message(const PegMessage& m) {
    // Only signals whose source is a direct child are relayed; the rest takes the base handling.
    if (IsSignal(m.type) && m.source != nullptr && m.source->Parent() == this) {
        PegThing* owner = Owner();
        if (owner == nullptr)
            return 0;
        // The message is const, so a copy gets the new target; type and source still name the
        // entry.
        PegMessage on = m;
        on.target = owner;
        return owner->Message(on);
    }
    return PegThing::Message(m);
}

void PegMenu::AddButton(PegMenuButton* button) {
    if (button == nullptr)
        return;
    AddToEnd(button);
    layout();
}

void PegMenu::MoveTo(PegPoint where) {
    MoveBy(where.x - mReal.left, where.y - mReal.top);
}

void PegMenu::layout() {
    int32_t width = 0;
    int32_t height = 0;
    for (PegThing* c = First(); c != nullptr; c = c->Next()) {
        const auto* b = dynamic_cast<const PegMenuButton*>(c);
        width = std::max(width, b->NeededWidth());
        height += b->NeededHeight();
    }
    const int32_t frame = FrameWidth(Style());
    // Edges are inclusive, hence the - 1: entries 50 wide in a frame of 2 from left 10 give right
    // 63, a width of 54.
    SetRect(PegRect(mReal.left, mReal.top, mReal.left + width + 2 * frame - 1,
                    mReal.top + height + 2 * frame - 1));
    int32_t top = mReal.top + frame;
    for (PegThing* c = First(); c != nullptr; c = c->Next()) {
        const int32_t h = dynamic_cast<const PegMenuButton*>(c)->NeededHeight();
        c->Resize(PegRect(mReal.left + frame, top, mReal.right - frame, top + h - 1));
        top += h;
    }
}

void PegMenu::Draw() {
    PegScreen& s = *Screen();
    BeginDraw();
    s.RectFill(mReal, Color());
    DrawFrame(s, mReal, Style());
    DrawChildren();
    EndDraw();
}
