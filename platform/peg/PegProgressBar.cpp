/*
 * Maps a value within a range to a bar width in pixels and paints the bar inside a one-pixel
 * border.
 */
#include "platform/peg/PegProgressBar.h"

#include "platform/peg/PegLook.h"
#include "platform/peg/PegScreen.h"
#include "platform/peg/PegStyles.h"

#include <algorithm>

namespace {

constexpr COLORVAL kBarColor = 0x07E0;

} // namespace

// A maximum below the minimum is raised to it, so clamp gets a valid range; the limits are
// declared before mValue and so are set first.
PegProgressBar::PegProgressBar(const PegRect& rect, uint16_t style, int32_t minimum,
                               int32_t maximum, int32_t value)
    : PegThing(rect, 0, style), mMinimum(minimum), mMaximum(std::max(minimum, maximum)),
      mValue(std::clamp(value, mMinimum, mMaximum)) {
    AddStatus(kThingClickThrough);
}

void PegProgressBar::Update(int32_t value) {
    mValue = std::clamp(value, mMinimum, mMaximum);
    Redraw();
}

PegRect PegProgressBar::FilledRect() const {
    const PegRect inside(mReal.left + 1, mReal.top + 1, mReal.right - 1, mReal.bottom - 1);
    const int64_t span = int64_t(mMaximum) - mMinimum;
    // With an inside 98 wide, range 0 to 100 and value 50, the width is 98 * 50 / 100 = 49. A zero
    // span gives width 0 instead of a division by zero, and the right edge then falls left of the
    // left one.
    const int32_t width =
        span > 0 ? int32_t(int64_t(inside.Width()) * (mValue - mMinimum) / span) : 0;
    return PegRect(inside.left, inside.top, inside.left + width - 1, inside.bottom);
}

void PegProgressBar::Draw() {
    PegScreen& s = *Screen();
    BeginDraw();
    s.RectFill(mReal, Color());
    DrawBevel(s, mReal, false);
    s.RectFill(FilledRect(), kBarColor);
    EndDraw();
}
