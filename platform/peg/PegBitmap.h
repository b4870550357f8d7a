#pragma once

// The kit's bitmap record and the capture record of the screen.

#include "platform/peg/PegTypes.h"

#include <cstdint>
#include <vector>

constexpr uint8_t kBitmapRle = 0x01;         // run-length encoded
constexpr uint8_t kBitmapTransparent = 0x10; // pixels equal to transparentColor are skipped
constexpr uint8_t kBitmap555 = 0x40;         // 16-bit pixels are 5-5-5 in blended drawing
constexpr uint8_t kBitmapAlpha = 0x80;       // every pixel carries an alpha word

// The value that marks transparent pixels in bitmaps the screen creates
// and in window pixel buffers.
constexpr COLORVAL kTransparentPixel = 1;

struct PegBitmap {
    uint8_t flags = 0;
    uint8_t bitsPerPixel = 16; // 8 (palette indices) or 16 (RGB565)
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t transparentColor = 0;
    uint8_t* pixels = nullptr;
};

// Pixels copied from a drawing target.
struct PegCapture {
    PegRect rect;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<COLORVAL> pixels;
    bool valid = false;

    // A plain 16-bit bitmap over the captured pixels.
    PegBitmap Bitmap();
};
