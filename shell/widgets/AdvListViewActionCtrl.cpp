/*
 * Clips a movable list inside a window and keeps the scroll bar and the list's position in
 * agreement. The list holds the position: how far its top stands above HomeTop is the scroll
 * value. When the list moves itself it sends a message, and followList sets the bar from it; a
 * shift that comes from the window goes through ShiftContent. Changes of rows and texts go
 * straight to the list and end in a redraw.
 */
#include "shell/widgets/AdvListViewActionCtrl.h"

#include "platform/peg/PegStyles.h"

namespace {

constexpr COLORVAL kFrameColor = 0x18C3;
constexpr uint16_t kListScrollMode = 130;

} // namespace

AdvListViewActionCtrl::AdvListViewActionCtrl(const PegRect& rect, uint16_t id)
    : PegWindow(rect, id, kFrameNone), mList(new AdvListViewActionInternal(rect, id)) {
    SetColor(kFrameColor);
    Add(mList);
    SetScrollMode(kListScrollMode);
}

int AdvListViewActionCtrl::Message(const PegMessage& m) {
    if (m.type == kMsgListDragged || m.type == ListScrolledType(Id())) {
        followList();
        Redraw();
        return 0;
    }
    return PegWindow::Message(m);
}

void AdvListViewActionCtrl::Draw() {
    // Rows may have come or gone since the bar was last set.
    followList();
    PegWindow::Draw();
}

int32_t AdvListViewActionCtrl::ContentHeight() const {
    // Where the list stands, not the window's idea of it.
    return mList->Rect().Height();
}

// A shift is dropped while followList sets the bar: the list already stands there and would move
// twice.
void AdvListViewActionCtrl::ShiftContent(int32_t dx, int32_t dy) {
    if (!mFollowing)
        PegWindow::ShiftContent(dx, dy);
}

void AdvListViewActionCtrl::followList() {
    mFollowing = true;
    CheckScrollBars();
    SetScroll(0, mList->HomeTop() - mList->Rect().top);
    mFollowing = false;
    // A list the bar cannot reach so far (it got shorter) comes back.
    const int32_t top = mList->HomeTop() - ScrollTop();
    // With HomeTop 50 and a scroll of 0, a list left at 30 moves down by 20.
    if (top != mList->Rect().top)
        mList->MoveBy(0, top - mList->Rect().top);
}

void AdvListViewActionCtrl::Resize(const PegRect& rect) {
    PegWindow::Resize(rect);
    mList->Resize(rect);
    followList();
    Redraw();
}

void AdvListViewActionCtrl::Clear() {
    mList->Clear();
    followList();
    Redraw();
}

void AdvListViewActionCtrl::SetRowText(int32_t row, const char16_t* text) {
    mList->SetRowText(row, text);
    Redraw();
}

void AdvListViewActionCtrl::SetRowValueText(int32_t row, const char16_t* text) {
    mList->SetRowValueText(row, text);
    Redraw();
}

void AdvListViewActionCtrl::ClearRowValueTexts() {
    mList->ClearRowValueTexts();
    Redraw();
}

int32_t AdvListViewActionCtrl::GetRowValue(int32_t row) const {
    return mList->GetRowValue(row);
}

int32_t AdvListViewActionCtrl::FindRowByValue(int32_t value) const {
    return mList->FindRowByValue(value);
}
