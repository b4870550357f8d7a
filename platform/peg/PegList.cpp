/*
 * Lays out child things in a row or column, tracks one selected entry and passes the entries'
 * signals to the list's parent. Children marked kThingSystem are the list's own parts, so
 * counting, indexing and layout skip them. Changes to the entries or the gap end in Layout, which
 * places the entries again from the current scroll position.
 */
#include "platform/peg/PegList.h"

#include <algorithm>

PegList::PegList(const PegRect& rect, uint16_t id, uint16_t style, bool vertical)
    : PegWindow(rect, id, style), mVertical(vertical) {}

int PegList::Message(const PegMessage& m) {
    if (IsSignal(m.type) && m.source != nullptr && m.source->Parent() == this &&
        Parent() != nullptr) {
        PegMessage up = m;
        up.target = Parent();
        return Parent()->Message(up);
    }
    if (m.type == kMsgLeftDown) {
        for (int32_t i = 0; i < Count(); ++i) {
            PegThing* entry = Item(i);
            // An entry scrolled partly out of view reaches beyond the client area, so the point
            // must lie in both.
            if (!entry->Rect().Contains(m.payload.point) || !mClient.Contains(m.payload.point))
                continue;
            if (entry != mSelected) {
                // Selecting comes before the signal, so a receiver asking for the selection gets
                // the new entry. A click on the selected entry posts nothing.
                SetSelected(i);
                PostSignal(kSignalSelectChanged, entry->Id());
            }
            return 0;
        }
    }
    return PegWindow::Message(m);
}

void PegList::Add(PegThing* child) {
    if (child == nullptr || child == this)
        return;
    AddToEnd(child);
    Layout();
}

PegThing* PegList::Remove(PegThing* child) {
    PegThing* removed = PegThing::Remove(child);
    if (removed == nullptr)
        return nullptr;
    if (removed == mSelected) {
        mSelected = nullptr;
        removed->RemoveStatus(kThingSelected);
    }
    Layout();
    return removed;
}

void PegList::Insert(PegThing* child, int32_t index) {
    if (child == nullptr || child == this)
        return;
    // A negative index counts as 0; past the last entry Item gives null.
    AddAbove(child, Item(std::max(0, index)));
    Layout();
}

int32_t PegList::Clear() {
    int32_t count = 0;
    while (PegThing* entry = Item(0)) {
        // Forgotten before the delete, so that mSelected never points at a destroyed entry. The
        // loop ends only because deleting an entry also takes it out of the list.
        if (entry == mSelected)
            mSelected = nullptr;
        delete entry;
        ++count;
    }
    Layout();
    return count;
}

int32_t PegList::RemoveAllItems() {
    SetSelected(-1);
    int32_t count = 0;
    while (PegThing* entry = Item(0)) {
        // The base's Remove is called directly, which saves a Layout for each entry; the selection
        // was already cleared above.
        PegThing::Remove(entry);
        ++count;
    }
    Layout();
    return count;
}

int32_t PegList::Count() const {
    int32_t n = 0;
    for (PegThing* c = First(); c != nullptr; c = c->Next())
        n += c->StatusIs(kThingSystem) ? 0 : 1;
    return n;
}

PegThing* PegList::Item(int32_t index) const {
    if (index < 0)
        return nullptr;
    for (PegThing* c = First(); c != nullptr; c = c->Next()) {
        // The index counts down on entries only: with children system part, A, B, Item(1) is B.
        if (!c->StatusIs(kThingSystem) && index-- == 0)
            return c;
    }
    return nullptr;
}

int32_t PegList::IndexOf(const PegThing* thing) const {
    int32_t i = 0;
    for (PegThing* c = First(); c != nullptr; c = c->Next()) {
        if (c->StatusIs(kThingSystem))
            continue;
        if (c == thing)
            return i;
        ++i;
    }
    return -1;
}

// An index without an entry, such as -1, gives null and so clears the selection.
void PegList::SetSelected(int32_t index) {
    PegThing* chosen = Item(index);
    if (chosen == mSelected)
        return;
    if (mSelected != nullptr) {
        mSelected->RemoveStatus(kThingSelected);
        mSelected->Redraw();
    }
    mSelected = chosen;
    if (mSelected != nullptr) {
        mSelected->AddStatus(kThingSelected);
        mSelected->Redraw();
    }
}

void PegList::SetGap(int32_t gap) {
    mGap = std::max(0, gap);
    Layout();
}

int32_t PegList::ScrollStep(bool vertical) const {
    const PegThing* first = Item(0);
    if (first == nullptr || vertical != mVertical)
        return PegWindow::ScrollStep(vertical);
    return (vertical ? first->Rect().Height() : first->Rect().Width()) + mGap;
}

void PegList::Layout() {
    // Scrolling shifts the start: with the client top at 10, a scroll of 30, heights of 20 and a
    // gap of 5, entries land at -20, 5 and 30.
    int32_t along = mVertical ? mClient.top - ScrollTop() : mClient.left - ScrollLeft();
    for (int32_t i = 0; PegThing* entry = Item(i); ++i) {
        const PegRect& r = entry->Rect();
        if (mVertical) {
            entry->MoveBy(mClient.left - r.left, along - r.top);
            along += r.Height() + mGap;
        } else {
            entry->MoveBy(along - r.left, mClient.top - r.top);
            along += r.Width() + mGap;
        }
    }
    // Runs after the moves, so that the bars are checked against the entries' new places.
    CheckScrollBars();
    Invalidate();
}
