/*
 * Keeps a group of buttons to one choice through their shared parent. No list of the group is
 * kept: the parent's children are searched each time. A click ends in SetChecked(true), which
 * clears the siblings before it posts the signal, so the group is settled by then.
 */
#include "platform/peg/PegRadioButton.h"

#include "platform/peg/PegLook.h"
#include "platform/peg/PegScreen.h"

namespace {

constexpr int32_t kMarkRadius = 6;
constexpr int32_t kDotRadius = 3;
constexpr int32_t kTextGap = 4;

} // namespace

PegRadioButton::PegRadioButton(const PegRect& rect, const char16_t* text, uint16_t id,
                               uint16_t style, const PegFont* font)
    : PegButton(rect, id, style, text, font) {
    SetColor(0x0000);
    SetTextColors(0xFFFF, 0xFFFF);
}

void PegRadioButton::clearOthers() {
    if (Parent() == nullptr)
        return;
    for (PegThing* c = Parent()->First(); c != nullptr; c = c->Next()) {
        // The cast gives null for children of other kinds, which are passed over.
        auto* other = dynamic_cast<PegRadioButton*>(c);
        if (other != nullptr && other != this)
            other->SetChecked(false);
    }
}

void PegRadioButton::SetChecked(bool checked) {
    // Clicking a checked button ends here, with no second signal.
    if (checked == mChecked)
        return;
    mChecked = checked;
    // Clearing a sibling calls its SetChecked(false), which neither clears nor posts, so the calls
    // go one level deep.
    if (checked)
        clearOthers();
    Redraw();
    if (checked)
        PostSignal(kSignalRadioOn);
}

void PegRadioButton::Draw() {
    PegScreen& s = *Screen();
    BeginDraw();
    if (!(Style() & kStyleTransparent))
        s.RectFill(mReal, Color());
    const int32_t cx = mReal.left + kMarkRadius;
    const int32_t cy = mReal.top + mReal.Height() / 2;
    // A width above the radius fills the disc; the shadow ring is drawn over its edge afterwards.
    s.Circle(cx, cy, kMarkRadius, IsPressed() ? kLookFace : kLookLight, kMarkRadius + 1);
    s.Circle(cx, cy, kMarkRadius, kLookShadow, 1);
    if (mChecked)
        s.Circle(cx, cy, kDotRadius, kLookDark, kDotRadius + 1);
    // With left 0 the mark spans 0 to 12, so the text area starts at 17.
    const PegRect text(mReal.left + 2 * kMarkRadius + 1 + kTextGap, mReal.top, mReal.right,
                       mReal.bottom);
    s.DrawText(TextPosition(text, DataGet(), DrawFont(), kJustifyLeft), DataGet(), DrawFont(),
               TextColor(), 0, false);
    EndDraw();
}
