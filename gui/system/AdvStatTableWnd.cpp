/*
 * Keeps a scroll window and the table body inside it in step. The bar moves the body through
 * ShiftContent; a body that moves itself sends kMsgStatTableMoved, and FollowBody then sets the
 * bar from the body's position.
 */
#include "gui/system/AdvStatTableWnd.h"

namespace {

constexpr COLORVAL kGround = 0x18C3; // (3, 6, 3)
constexpr uint16_t kTableScrollMode = 130;

} // namespace

AdvStatTableWnd::AdvStatTableWnd(const PegRect& rect, uint16_t id, uint16_t style)
    : PegWindow(rect, id, style), mBody(new AdvStatTableInternal(rect, id)) {
    SetColor(kGround);
    RemoveStatus(kThingNoFocus);
    Add(mBody);
    SetScrollMode(kTableScrollMode);
}

AdvStatTableWnd::~AdvStatTableWnd() = default;

int AdvStatTableWnd::Message(const PegMessage& m) {
    if (m.type == kMsgStatTableMoved) {
        FollowBody();
        Invalidate(ClientRect());
        Redraw();
        return 0;
    }
    if (m.type == kMsgLeftUp && Parent() != nullptr)
        Parent()->Message(m);
    return PegWindow::Message(m);
}

void AdvStatTableWnd::Relayout(const PegRect& rect) {
    // The body moves with the window, so its offset (the scroll) stays.
    PegWindow::Resize(rect);
    const PegRect& body = mBody->Rect();
    mBody->Resize(PegRect(rect.left, body.top, rect.right, body.bottom));
    mBody->SetViewport(rect.top, rect.bottom);
    mBody->Layout();
    FollowBody();
    Redraw();
}

int32_t AdvStatTableWnd::ContentHeight() const {
    return mBody->Rect().Height();
}

void AdvStatTableWnd::ShiftContent(int32_t dx, int32_t dy) {
    if (!mFollowing)
        PegWindow::ShiftContent(dx, dy);
}

// With mFollowing set, ShiftContent does nothing, so setting the bar does not push the body a
// second time. With the window's top at 50 and the body's at 20, the scroll asked for is 30; if
// the bar stops at 10, the body moves down to 40.
void AdvStatTableWnd::FollowBody() {
    mFollowing = true;
    CheckScrollBars();
    SetScroll(0, Rect().top - mBody->Rect().top);
    mFollowing = false;
    // A body the bar cannot reach so far (it got shorter) comes back.
    const int32_t top = Rect().top - ScrollTop();
    if (top != mBody->Rect().top)
        mBody->MoveBy(0, top - mBody->Rect().top);
}
