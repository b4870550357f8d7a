/*
 * Keeps the dirty and the pending area as one rectangle each, along with the view that drawing is
 * clipped to.
 */
#include "platform/peg/PegScreen.h"

#include "platform/peg/PegThing.h"

PegScreen::PegScreen(const PegRect& rect) {
    SetSize(rect.Width(), rect.Height());
}

void PegScreen::SetSize(int32_t width, int32_t height) {
    mWidth = width;
    mHeight = height;
    mView = ScreenRect();
}

void PegScreen::Invalidate(const PegRect& rect) {
    const PegRect r = rect & ScreenRect();
    if (r.IsEmpty())
        return;
    mDirty = mDirty | r;
    ++mDirtyCount;
    // A rectangle reaching even partly outside the area being repainted is added to the pending
    // area whole.
    if ((r & mRepainting) != r)
        mPending = mPending | r;
}

void PegScreen::Painted(const PegRect& area) {
    // Pending is a single rectangle, so a part cannot be taken out of it: it goes only when wholly
    // covered.
    if (!mPending.IsEmpty() && (mPending & area) == mPending)
        mPending = PegRect();
}

void PegScreen::BeginRepaint(const PegRect& area) {
    mRepainting = area & ScreenRect();
    mPending = PegRect();
}

void PegScreen::Invalidate(const PegThing* thing) {
    if (thing != nullptr)
        Invalidate(thing->Rect());
}

PegRect PegScreen::ClipView(const PegRect& rect) {
    const PegRect before = mView;
    // Intersecting can only narrow the view, so nested clips must be restored in reverse order.
    mView = mView & rect;
    return before;
}
