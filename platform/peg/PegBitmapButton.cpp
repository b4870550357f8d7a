/*
 * Draws a button from pictures in place of the plain raised face, while the pointer handling stays
 * with PegButton. A null picture is stored as an empty record, and Draw takes a pressed record
 * without pixels as the sign to reuse the released picture.
 */
#include "platform/peg/PegBitmapButton.h"

#include "platform/peg/PegScreen.h"

PegBitmapButton::PegBitmapButton(const PegRect& rect, const PegBitmap* released, uint16_t id,
                                 uint16_t style, const PegBitmap* pressed)
    : PegButton(rect, id, style) {
    SetReleasedBitmap(released);
    SetPressedBitmap(pressed);
}

void PegBitmapButton::SetReleasedBitmap(const PegBitmap* bitmap) {
    mReleased = bitmap != nullptr ? *bitmap : PegBitmap();
}

void PegBitmapButton::SetPressedBitmap(const PegBitmap* bitmap) {
    mPressed = bitmap != nullptr ? *bitmap : PegBitmap();
}

void PegBitmapButton::Draw() {
    PegScreen& s = *Screen();
    BeginDraw();
    PegRect caption = mReal;
    if (!IsPressed()) {
        s.Bitmap(PegPoint{mReal.left, mReal.top}, &mReleased);
    } else if (mPressed.pixels != nullptr) {
        s.Bitmap(PegPoint{mReal.left, mReal.top}, &mPressed);
    } else {
        s.Bitmap(PegPoint{int16_t(mReal.left + 1), int16_t(mReal.top + 1)}, &mReleased);
        // The caption moves only along with the shifted picture; a pressed picture of its own
        // leaves it in place.
        caption.Shift(1, 1);
    }
    DrawCaption(caption);
    EndDraw();
}
