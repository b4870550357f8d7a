/*
 * Lends the captured pixels as a bitmap record without copying them, so the capture must outlive
 * it.
 */
#include "platform/peg/PegBitmap.h"

PegBitmap PegCapture::Bitmap() {
    PegBitmap b;
    b.width = uint16_t(width);
    b.height = uint16_t(height);
    b.pixels = reinterpret_cast<uint8_t*>(pixels.data());
    return b;
}
