/*
 * Paints a line of text in layers: background, frame, then the text cut to the area inside the
 * frame.
 */
#include "platform/peg/PegPrompt.h"

#include "platform/peg/PegLook.h"
#include "platform/peg/PegScreen.h"

PegPrompt::PegPrompt(const PegRect& rect, const char16_t* text, uint16_t id, uint16_t style,
                     const PegFont* font)
    : PegThing(rect, id, style), PegTextThing(text, font) {
    AddStatus(kThingClickThrough);
}

void PegPrompt::Draw() {
    PegScreen& s = *Screen();
    const bool selected = StatusIs(kThingSelected);
    BeginDraw();
    // A transparent prompt shows its selection by the text colour alone.
    if (!(Style() & kStyleTransparent))
        s.RectFill(mReal, selected ? SelectedColor() : Color());
    DrawFrame(s, mReal, Style());
    const PegRect inside = InsideFrame(mReal, Style());
    // Text longer than the prompt would otherwise run over the frame; the old view is put back
    // before the pass ends.
    const PegRect before = s.ClipView(inside);
    s.DrawText(TextPosition(inside, DataGet(), DrawFont(), Style()), DataGet(), DrawFont(),
               selected ? SelectedTextColor() : TextColor(), 0, false);
    s.RestoreView(before);
    EndDraw();
}
