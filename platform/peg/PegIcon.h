#pragma once

// A picture at the top-left corner of its rectangle. An icon is a label:
// the pointer goes to what holds it.

#include "platform/peg/PegBitmap.h"
#include "platform/peg/PegThing.h"

class PegIcon : public PegThing {
public:
    PegIcon(const PegRect& rect, const PegBitmap* bitmap, uint16_t id = 0, uint16_t style = 0);
    // Sized to the picture, with its top-left corner at the point.
    PegIcon(PegPoint where, const PegBitmap* bitmap, uint16_t id = 0, uint16_t style = 0);

    void Draw() override;

    // Shown from the next drawing on; the record stays the caller's.
    void SetIcon(const PegBitmap* bitmap) { mBitmap = bitmap; }
    const PegBitmap* GetIcon() const { return mBitmap; }

private:
    const PegBitmap* mBitmap;
};
