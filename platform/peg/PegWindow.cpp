/*
 * Draws a framed window and scrolls its content by moving the child things themselves, so their
 * rectangles already include the scroll offset. A new size or scroll mode leads to
 * CheckScrollBars, which adds or deletes bars, recomputes the client area, sets the bars' ranges
 * and ends in SetScroll. A bar's message goes through ScrollTo, which redraws only if the clamped
 * position changed.
 */
#include "platform/peg/PegWindow.h"

#include "platform/peg/PegLook.h"
#include "platform/peg/PegScreen.h"
#include "platform/peg/PegScrollBar.h"
#include "platform/peg/PegStyles.h"

#include <algorithm>

PegWindow::PegWindow(const PegRect& rect, uint16_t id, uint16_t style) : PegThing(rect, id, style) {
    UpdateClientRect();
}

int PegWindow::Message(const PegMessage& m) {
    switch (m.type) {
    case kMsgVerticalScroll:
        ScrollTo(mScrollX, m.payload.value);
        return 0;
    case kMsgHorizontalScroll:
        ScrollTo(m.payload.value, mScrollY);
        return 0;
    default:
        return PegThing::Message(m);
    }
}

void PegWindow::Draw() {
    BeginDraw();
    DrawFace();
    DrawContent();
    EndDraw();
}

bool PegWindow::IsOpaque() const {
    return !(Style() & kStyleTransparent);
}

void PegWindow::DrawFace() {
    PegScreen& s = *Screen();
    DrawFrame(s, mReal, Style());
    // IsOpaque tests the same style bit; the two must agree, since an opaque thing promises to
    // paint its whole rectangle.
    if (!(Style() & kStyleTransparent))
        s.RectFill(InsideFrame(mReal, Style()), Color());
}

void PegWindow::DrawContent() {
    PegScreen& s = *Screen();
    // From the last child to the first, because the first lies on top and must be painted last.
    for (PegThing* c = Last(); c != nullptr; c = c->Previous()) {
        if (!c->IsVisible())
            continue;
        // The view is narrowed for this child alone and restored before the next, as bars and
        // content have different limits. The overlap test uses the narrowed view, so content
        // scrolled out of the client area is skipped.
        const PegRect before = s.ClipView(ChildView(c));
        if (c->Rect().Overlap(s.View()))
            c->Draw();
        s.RestoreView(before);
    }
}

PegRect PegWindow::ChildView(const PegThing* child) const {
    return child->StatusIs(kThingSystem) ? mReal : mClient;
}

void PegWindow::Resize(const PegRect& rect) {
    PegThing::Resize(rect);
    // The client area is derived from mReal, so it follows the base resize; the bars are then
    // judged against the new area.
    UpdateClientRect();
    CheckScrollBars();
}

void PegWindow::UpdateClientRect() {
    PegRect r = InsideFrame(mReal, Style());
    if (mVerticalBar != nullptr)
        r.right = int16_t(r.right - kScrollBarWidth);
    if (mHorizontalBar != nullptr)
        r.bottom = int16_t(r.bottom - kScrollBarWidth);
    mClient = r;
}

void PegWindow::SetScrollMode(uint16_t mode) {
    mScrollMode = mode;
    CheckScrollBars();
}

int32_t PegWindow::ContentWidth() const {
    int32_t right = -1;
    for (PegThing* c = First(); c != nullptr; c = c->Next()) {
        // Adding the scroll position undoes the shift: a right edge 49 pixels from the client's
        // left after scrolling by 30 counts as 79, a width of 80. Without content the start value
        // of -1 gives 0.
        if (!c->StatusIs(kThingSystem))
            right = std::max(right, c->Rect().right + mScrollX - mClient.left);
    }
    return right + 1;
}

int32_t PegWindow::ContentHeight() const {
    int32_t bottom = -1;
    for (PegThing* c = First(); c != nullptr; c = c->Next()) {
        if (!c->StatusIs(kThingSystem))
            bottom = std::max(bottom, c->Rect().bottom + mScrollY - mClient.top);
    }
    return bottom + 1;
}

void PegWindow::ShiftContent(int32_t dx, int32_t dy) {
    for (PegThing* c = First(); c != nullptr; c = c->Next()) {
        if (!c->StatusIs(kThingSystem))
            c->MoveBy(-dx, -dy);
    }
}

int32_t PegWindow::ScrollStep(bool) const {
    return kScrollBarWidth;
}

// Takes the member pointer by reference so that deleting a bar also clears it; UpdateClientRect
// and SetScroll read null as "no bar".
void PegWindow::placeBar(PegScrollBar*& bar, bool wanted, bool vertical) {
    if (wanted && bar == nullptr) {
        bar = new PegScrollBar(vertical);
        PegThing::Add(bar); // a part of the window, not an entry of a list
    } else if (!wanted && bar != nullptr) {
        delete bar; // its parent forgets it
        bar = nullptr;
    }
}

void PegWindow::CheckScrollBars() {
    // A bar takes room from the other direction, so a second look settles it.
    for (int32_t pass = 0; pass < 2; ++pass) {
        // With both automatic modes, bars 10 wide, a 100 x 100 client area and 95 x 120 content,
        // the first pass adds only the vertical bar. That leaves 90 columns, so the second pass
        // adds the horizontal one.
        const bool vertical =
            (mScrollMode & kScrollVertical) != 0 ||
            ((mScrollMode & kScrollAutoVertical) != 0 && ContentHeight() > mClient.Height());
        const bool horizontal =
            (mScrollMode & kScrollAutoHorizontal) != 0 && ContentWidth() > mClient.Width();
        placeBar(mVerticalBar, vertical, true);
        placeBar(mHorizontalBar, horizontal, false);
        // Must run in each pass: the next one measures the content against this area.
        UpdateClientRect();
    }
    const PegRect inside = InsideFrame(mReal, Style());
    if (mVerticalBar != nullptr) {
        // The bar fills the strip between client area and frame and ends at the client's bottom,
        // leaving the corner free when both bars exist.
        mVerticalBar->Resize(PegRect(mClient.right + 1, inside.top, inside.right, mClient.bottom));
        mVerticalBar->SetRange(ContentHeight(), mClient.Height());
        mVerticalBar->SetStep(ScrollStep(true));
    }
    if (mHorizontalBar != nullptr) {
        mHorizontalBar->Resize(
            PegRect(inside.left, mClient.bottom + 1, mClient.right, inside.bottom));
        mHorizontalBar->SetRange(ContentWidth(), mClient.Width());
        mHorizontalBar->SetStep(ScrollStep(false));
    }
    // Content that no bar can reach any more comes back into view.
    SetScroll(mScrollX, mScrollY);
}

void PegWindow::SetScroll(int32_t left, int32_t top) {
    // A direction without a bar is forced back to 0. Maximum must not be negative, as std::clamp
    // needs ordered limits.
    const int32_t x =
        std::clamp(left, 0, mHorizontalBar != nullptr ? mHorizontalBar->Maximum() : 0);
    const int32_t y = std::clamp(top, 0, mVerticalBar != nullptr ? mVerticalBar->Maximum() : 0);
    // The content moves by the difference from the old position, so this precedes storing the new
    // one: going from 20 to 50 moves it 30 pixels left.
    ShiftContent(x - mScrollX, y - mScrollY);
    mScrollX = x;
    mScrollY = y;
    if (mVerticalBar != nullptr)
        mVerticalBar->SetValue(y);
    if (mHorizontalBar != nullptr)
        mHorizontalBar->SetValue(x);
}

void PegWindow::ScrollTo(int32_t left, int32_t top) {
    const int32_t x = mScrollX;
    const int32_t y = mScrollY;
    SetScroll(left, top);
    if (x != mScrollX || y != mScrollY)
        Redraw();
}

void PegWindow::CreatePixelBuffer(uint8_t mode, int32_t alpha) {
    if (Screen() == nullptr)
        return;
    auto b = std::make_unique<PegPixelBuffer>();
    b->width = Screen()->Width();
    b->height = Screen()->Height();
    b->pixels.assign(size_t(b->width) * size_t(b->height), kTransparentPixel);
    // The row pointers lead into the pixel vector, which must not be reallocated afterwards.
    // Moving the unique_ptr leaves them valid.
    for (int32_t y = 0; y < b->height; ++y)
        b->rows.push_back(b->pixels.data() + size_t(y) * size_t(b->width));
    b->mode = mode;
    b->alpha = std::clamp<int32_t>(alpha, 0, kBufferAlphaMax);
    mBuffer = std::move(b);
}
