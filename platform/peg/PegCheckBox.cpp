/*
 * Draws a small sunken box with an optional mark and left-aligned text, and keeps the checked
 * state. The pointer handling is inherited: a click reaches SetChecked through OnClicked, the same
 * path a program's call takes.
 */
#include "platform/peg/PegCheckBox.h"

#include "platform/peg/PegLook.h"
#include "platform/peg/PegScreen.h"

namespace {

constexpr int32_t kBoxSize = 13;
constexpr int32_t kTextGap = 4;

} // namespace

PegCheckBox::PegCheckBox(const PegRect& rect, const char16_t* text, uint16_t id, uint16_t style,
                         const PegFont* font)
    : PegButton(rect, id, style, text, font) {
    // Replaces the colours the PegButton constructor has just set.
    SetColor(0x0000);
    SetTextColors(0xFFFF, 0xFFFF);
}

void PegCheckBox::SetChecked(bool checked) {
    // Setting the present state again posts nothing, so a handler that sets the same value back
    // does not loop.
    if (checked == mChecked)
        return;
    mChecked = checked;
    Redraw();
    PostSignal(checked ? kSignalChecked : kSignalUnchecked);
}

PegRect PegCheckBox::boxRect() const {
    // Centres the box vertically: a height of 21 leaves (21 - 13) / 2 = 4 rows above it.
    const int32_t top = mReal.top + (mReal.Height() - kBoxSize) / 2;
    return PegRect(mReal.left, top, mReal.left + kBoxSize - 1, top + kBoxSize - 1);
}

void PegCheckBox::Draw() {
    PegScreen& s = *Screen();
    BeginDraw();
    if (!(Style() & kStyleTransparent))
        s.RectFill(mReal, Color());
    const PegRect box = boxRect();
    s.RectFill(box, IsPressed() ? kLookFace : kLookLight);
    DrawBevel(s, box, false);
    if (mChecked)
        DrawCheckMark(s, PegRect(box.left + 2, box.top + 2, box.right - 2, box.bottom - 2),
                      kLookDark);
    const PegRect text(box.right + kTextGap, mReal.top, mReal.right, mReal.bottom);
    s.DrawText(TextPosition(text, DataGet(), DrawFont(), kJustifyLeft), DataGet(), DrawFont(),
               TextColor(), 0, false);
    EndDraw();
}
