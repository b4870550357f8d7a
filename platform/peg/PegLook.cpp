/*
 * Supplies the shared geometry and drawing of frames, bevels, text placement, check marks and
 * arrows. The functions keep no state: each works from the rectangle and style or colour it is
 * given. FrameWidth and DrawFrame must agree on every frame style, because InsideFrame uses the
 * width to keep content off the drawn lines.
 */
#include "platform/peg/PegLook.h"

#include "platform/peg/PegScreen.h"
#include "platform/peg/PegStyles.h"

#include <algorithm>

int32_t FrameWidth(uint16_t style) {
    switch (style & kFrameMask) {
    case kFrameThin:
    case kFrameRaised:
    case kFrameRecessed:
        return 1;
    case kFrameThick:
        return 2;
    default:
        return 0;
    }
}

PegRect InsideFrame(const PegRect& rect, uint16_t style) {
    const int32_t w = FrameWidth(style);
    return PegRect(rect.left + w, rect.top + w, rect.right - w, rect.bottom - w);
}

void DrawBevel(PegScreen& screen, const PegRect& r, bool raised) {
    const COLORVAL upper = raised ? kLookLight : kLookShadow;
    const COLORVAL lower = raised ? kLookShadow : kLookLight;
    screen.HorizontalLine(r.left, r.right, r.top, upper, 1);
    screen.VerticalLine(r.top, r.bottom, r.left, upper, 1);
    // The lower and right lines come last, so they own the two corners they share with the upper
    // and left ones.
    screen.HorizontalLine(r.left, r.right, r.bottom, lower, 1);
    screen.VerticalLine(r.top, r.bottom, r.right, lower, 1);
}

void DrawFrame(PegScreen& screen, const PegRect& rect, uint16_t style) {
    switch (style & kFrameMask) {
    case kFrameThin:
        screen.Rectangle(rect, kLookShadow, 1);
        break;
    case kFrameRaised:
        DrawBevel(screen, rect, true);
        break;
    case kFrameRecessed:
        DrawBevel(screen, rect, false);
        break;
    case kFrameThick:
        screen.Rectangle(rect, kLookDark, 2);
        break;
    default:
        break;
    }
}

PegPoint TextPosition(const PegRect& box, const char16_t* text, const PegFont* font,
                      uint16_t style) {
    // For a text 40 wide in a box from 0 to 99, centring gives x = 30 and right justification 59,
    // so its last column is 98. A centred text wider than the box sticks out on both sides.
    const int32_t width = TextWidth(text, font);
    int32_t x = box.left + 1;
    if (style & kJustifyCenter)
        x = box.left + (box.Width() - width) / 2;
    else if (style & kJustifyRight)
        x = box.right - width;
    const int32_t y = box.top + (box.Height() - TextHeight(font)) / 2;
    return PegPoint{int16_t(x), int16_t(y)};
}

void DrawCheckMark(PegScreen& screen, const PegRect& box, COLORVAL color) {
    // Two strokes: down to the low point a third in, then up to the right.
    const int32_t w = box.Width();
    const int32_t h = box.Height();
    // The points are fractions of the box, so the mark scales with it: in a 12 by 12 box at 0, 0
    // it runs from (2, 6) down to (4, 9) and up to (9, 2).
    const int32_t lowX = box.left + w / 3;
    const int32_t lowY = box.bottom - h / 5;
    screen.Line(box.left + w / 6, box.top + h / 2, lowX, lowY, box, color, 2);
    screen.Line(lowX, lowY, box.right - w / 6, box.top + h / 5, box, color, 2);
}

void DrawArrow(PegScreen& screen, const PegRect& box, ArrowDirection direction, COLORVAL color) {
    // A third of the shorter side, but at least 1, so that a tiny box still shows a dot.
    const int32_t size = std::max(1, std::min(box.Width(), box.Height()) / 3);
    const int32_t cx = box.left + box.Width() / 2;
    const int32_t cy = box.top + box.Height() / 2;
    // Row i of the triangle is 2 i + 1 pixels long, the tip first.
    for (int32_t i = 0; i < size; ++i) {
        switch (direction) {
        case ArrowDirection::Up:
            // Half the size is taken off to centre the triangle: in a 15 by 15 box at 0, 0 the
            // size is 5, the tip lies on row 5 and the base, 9 pixels long, on row 9. The other
            // directions mirror or turn this.
            screen.HorizontalLine(cx - i, cx + i, cy - size / 2 + i, color, 1);
            break;
        case ArrowDirection::Down:
            screen.HorizontalLine(cx - i, cx + i, cy + size / 2 - i, color, 1);
            break;
        case ArrowDirection::Left:
            screen.VerticalLine(cy - i, cy + i, cx - size / 2 + i, color, 1);
            break;
        case ArrowDirection::Right:
            screen.VerticalLine(cy - i, cy + i, cx + size / 2 - i, color, 1);
            break;
        }
    }
}
