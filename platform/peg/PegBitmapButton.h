#pragma once

// A push button whose face is a picture: the released picture, or while it
// is held down the pressed one (the released one a pixel down and right when
// it has none), with the caption centred over it.

#include "platform/peg/PegBitmap.h"
#include "platform/peg/PegButton.h"

class PegBitmapButton : public PegButton {
public:
    PegBitmapButton(const PegRect& rect, const PegBitmap* released, uint16_t id = 0,
                    uint16_t style = kStyleEnabled, const PegBitmap* pressed = nullptr);

    void Draw() override;

    // The records are copied; the pixels stay the caller's.
    void SetReleasedBitmap(const PegBitmap* bitmap);
    void SetPressedBitmap(const PegBitmap* bitmap);
    const PegBitmap& ReleasedBitmap() const { return mReleased; }
    const PegBitmap& PressedBitmap() const { return mPressed; }

private:
    PegBitmap mReleased;
    PegBitmap mPressed;
};
