/*
 * Draws a captioned frame around child controls and hands their signals to the group's parent. The
 * drawing order matters: frame first, then the caption's background and text, then the children.
 */
#include "platform/peg/PegGroup.h"

#include "platform/peg/PegLook.h"
#include "platform/peg/PegScreen.h"
#include "platform/peg/PegStyles.h"

namespace {

constexpr int32_t kCaptionIndent = 8;

} // namespace

PegGroup::PegGroup(const PegRect& rect, const char16_t* text, uint16_t id, uint16_t style)
    : PegThing(rect, id, style), PegTextThing(text) {
    SetTextColors(0xFFE0, 0xFFE0);
}

int PegGroup::Message(const PegMessage& message) {
    // Only signals from direct children go up, with the message unchanged; the rest takes the
    // base's path.
    if (IsControlSignal(message) && message.source->Parent() == this && Parent() != nullptr)
        return Parent()->Message(message);
    return PegThing::Message(message);
}

void PegGroup::Draw() {
    PegScreen& s = *Screen();
    BeginDraw();
    if (!(Style() & kStyleTransparent))
        s.RectFill(mReal, Color());
    const PegFont* font = DrawFont();
    // The line runs through the middle of the caption.
    const int32_t lineY = mReal.top + TextHeight(font) / 2;
    s.Rectangle(PegRect(mReal.left, lineY, mReal.right, mReal.bottom), kLookShadow, 1);
    if (DataGet()[0] != 0) {
        const PegPoint at{int16_t(mReal.left + kCaptionIndent), mReal.top};
        // Wipes the frame line behind the caption, with two pixels to spare on each side: a
        // caption 40 wide at x = 10 clears columns 8 to 51.
        s.RectFill(PegRect(at.x - 2, at.y, at.x + TextWidth(DataGet(), font) + 1,
                           at.y + TextHeight(font) - 1),
                   Color());
        s.DrawText(at, DataGet(), font, TextColor(), 0, false);
    }
    DrawChildren();
    EndDraw();
}
