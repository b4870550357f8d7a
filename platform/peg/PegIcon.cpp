/*
 * Draws a bitmap at the top-left corner of its rectangle, then its children on top, and lets
 * clicks through to what holds it.
 */
#include "platform/peg/PegIcon.h"

#include "platform/peg/PegScreen.h"

namespace {

// Edges are inclusive: 16 pixels from x = 10 end at 25. A null bitmap gives an empty rectangle,
// its right edge one left of its left.
PegRect pictureRect(PegPoint where, const PegBitmap* b) {
    const int32_t w = b != nullptr ? b->width : 0;
    const int32_t h = b != nullptr ? b->height : 0;
    return PegRect(where.x, where.y, where.x + w - 1, where.y + h - 1);
}

} // namespace

PegIcon::PegIcon(const PegRect& rect, const PegBitmap* bitmap, uint16_t id, uint16_t style)
    : PegThing(rect, id, style), mBitmap(bitmap) {
    AddStatus(kThingClickThrough);
}

PegIcon::PegIcon(PegPoint where, const PegBitmap* bitmap, uint16_t id, uint16_t style)
    : PegIcon(pictureRect(where, bitmap), bitmap, id, style) {}

void PegIcon::Draw() {
    BeginDraw();
    Screen()->Bitmap(PegPoint{mReal.left, mReal.top}, mBitmap);
    DrawChildren();
    EndDraw();
}
