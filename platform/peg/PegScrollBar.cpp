/*
 * Turns presses and drags on the bar into a clamped scroll position and reports each change to the
 * parent. The thumb's place is never stored; it is worked out again from the range, the value and
 * the bar's rectangle for each press, drag and draw. A press either jumps through moveTo or starts
 * a drag, which lasts while mDragOffset is not negative. SetRange and SetValue change the numbers
 * silently, while moveTo also redraws and sends the message.
 */
#include "platform/peg/PegScrollBar.h"

#include "platform/peg/PegLook.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"

#include <algorithm>

namespace {

constexpr int32_t kMinimumThumb = 8;
constexpr COLORVAL kTrackColor = 0x4208;

} // namespace

PegScrollBar::PegScrollBar(bool vertical) : mVertical(vertical) {
    AddStatus(kThingSystem | kThingNoFocus);
    SetColor(kLookFace);
}

int32_t PegScrollBar::Maximum() const {
    return std::max(0, mTotal - mVisible);
}

void PegScrollBar::SetRange(int32_t total, int32_t visible) {
    mTotal = std::max(0, total);
    mVisible = std::max(0, visible);
    // The old value is clamped again because the maximum may have shrunk: at 180 with 100 visible,
    // a total cut from 300 to 150 pulls it back to 50.
    SetValue(mValue);
}

void PegScrollBar::SetValue(int32_t value) {
    mValue = std::clamp(value, 0, Maximum());
}

PegRect PegScrollBar::arrowRect(bool first) const {
    const PegRect& r = mReal;
    if (mVertical) {
        // Edges are inclusive, hence the - 1: top .. top + 15 is 16 pixels.
        return first ? PegRect(r.left, r.top, r.right, r.top + kScrollBarWidth - 1)
                     : PegRect(r.left, r.bottom - kScrollBarWidth + 1, r.right, r.bottom);
    }
    return first ? PegRect(r.left, r.top, r.left + kScrollBarWidth - 1, r.bottom)
                 : PegRect(r.right - kScrollBarWidth + 1, r.top, r.right, r.bottom);
}

PegRect PegScrollBar::trackRect() const {
    const PegRect& r = mReal;
    if (mVertical)
        return PegRect(r.left, r.top + kScrollBarWidth, r.right, r.bottom - kScrollBarWidth);
    return PegRect(r.left + kScrollBarWidth, r.top, r.right - kScrollBarWidth, r.bottom);
}

PegRect PegScrollBar::thumbRect() const {
    const PegRect track = trackRect();
    const int32_t room = length(track);
    // The thumb takes the visible share of the track: 100 of 400 on a 100 pixel track gives 25.
    // The product is 64-bit so that large contents do not overflow.
    int32_t size = mTotal > 0 ? int32_t(int64_t(room) * mVisible / mTotal) : room;
    // The lower bound gives way on a track shorter than the minimum, since std::clamp needs its
    // bounds in order.
    size = std::clamp(size, std::min(kMinimumThumb, room), room);
    // Only room - size pixels are left to travel, so the maximum value puts the thumb exactly at
    // the track's end.
    const int32_t offset = Maximum() > 0 ? int32_t(int64_t(room - size) * mValue / Maximum()) : 0;
    const int32_t first = start(track) + offset;
    if (mVertical)
        return PegRect(track.left, first, track.right, first + size - 1);
    return PegRect(first, track.top, first + size - 1, track.bottom);
}

int PegScrollBar::Message(const PegMessage& m) {
    switch (m.type) {
    case kMsgLeftDown:
        onDown(m.payload.point);
        return 0;
    case kMsgPointerMove:
        if (mDragOffset >= 0)
            onDrag(m.payload.point);
        return 0;
    case kMsgLeftUp:
        if (mDragOffset >= 0 && Presentation() != nullptr)
            Presentation()->ReleasePointer(this);
        mDragOffset = -1;
        return 0;
    default:
        return PegThing::Message(m);
    }
}

void PegScrollBar::onDown(PegPoint p) {
    const PegRect thumb = thumbRect();
    if (arrowRect(true).Contains(p)) {
        // With a step of 16, 40 goes back to 32 and 32 to 16; the - 1 is what moves an aligned
        // value.
        moveTo(mValue > 0 ? (mValue - 1) / mStep * mStep : 0);
    } else if (arrowRect(false).Contains(p)) {
        moveTo((mValue / mStep + 1) * mStep);
    } else if (thumb.Contains(p)) {
        // Remembering where the thumb was gripped keeps it from jumping under the pointer at the
        // first move.
        mDragOffset = along(p) - start(thumb);
        if (Presentation() != nullptr)
            Presentation()->CapturePointer(this);
    } else if (along(p) < start(thumb)) {
        moveTo(mValue - mVisible);
    } else {
        moveTo(mValue + mVisible);
    }
}

void PegScrollBar::onDrag(PegPoint p) {
    const PegRect track = trackRect();
    const int32_t room = length(track) - length(thumbRect());
    // A thumb that fills the track cannot travel, and the division below would be by zero.
    if (room <= 0)
        return;
    const int32_t offset = along(p) - mDragOffset - start(track);
    // The reverse of the offset in thumbRect: 30 of 75 free pixels with a maximum of 300 gives
    // 120. Offsets outside the track are clamped by moveTo.
    moveTo(int32_t(int64_t(offset) * Maximum() / room));
}

void PegScrollBar::moveTo(int32_t value) {
    const int32_t before = mValue;
    SetValue(value);
    // Compared after clamping, so pushing against either end sends nothing.
    if (mValue == before)
        return;
    Redraw();
    if (Parent() == nullptr)
        return;
    PegMessage m(mVertical ? kMsgVerticalScroll : kMsgHorizontalScroll, 0, Parent());
    m.source = this;
    m.payload.value = mValue;
    // A direct call, not a queued one: the parent handles the scroll before moveTo returns.
    Parent()->Message(m);
}

void PegScrollBar::Draw() {
    PegScreen& s = *Screen();
    BeginDraw();
    s.RectFill(trackRect(), kTrackColor);
    for (bool first : {true, false}) {
        const PegRect a = arrowRect(first);
        s.RectFill(a, Color());
        DrawBevel(s, a, true);
        const ArrowDirection d = mVertical ? (first ? ArrowDirection::Up : ArrowDirection::Down)
                                           : (first ? ArrowDirection::Left : ArrowDirection::Right);
        DrawArrow(s, a, d, kLookDark);
    }
    const PegRect thumb = thumbRect();
    s.RectFill(thumb, Color());
    DrawBevel(s, thumb, true);
    EndDraw();
}
