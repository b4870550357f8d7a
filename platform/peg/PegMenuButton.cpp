/*
 * Measures and paints one menu entry. The sizes reported here include the padding, and the menu
 * builds its column from them. The entry therefore starts with an empty rectangle and gets its
 * place from the menu.
 */
#include "platform/peg/PegMenuButton.h"

#include "platform/peg/PegLook.h"
#include "platform/peg/PegScreen.h"

namespace {

constexpr int32_t kTextPadX = 8;
constexpr int32_t kTextPadY = 3;

} // namespace

PegMenuButton::PegMenuButton(const char16_t* text, uint16_t id, uint16_t style, const PegFont* font)
    : PegButton(PegRect(), id, style, text, font) {
    SetColor(kLookFace);
    SetTextColors(kLookDark, kLookLight);
}

int32_t PegMenuButton::NeededWidth() const {
    // Padding counts on both sides: a text 40 wide needs 56.
    return TextWidth(DataGet(), DrawFont()) + 2 * kTextPadX;
}

int32_t PegMenuButton::NeededHeight() const {
    return TextHeight(DrawFont()) + 2 * kTextPadY;
}

void PegMenuButton::Draw() {
    PegScreen& s = *Screen();
    BeginDraw();
    s.RectFill(mReal, IsPressed() ? SelectedColor() : Color());
    const PegRect text(mReal.left + kTextPadX - 1, mReal.top, mReal.right, mReal.bottom);
    s.DrawText(TextPosition(text, DataGet(), DrawFont(), kJustifyLeft), DataGet(), DrawFont(),
               IsPressed() ? SelectedTextColor() : TextColor(), 0, false);
    EndDraw();
}
