#pragma once

// A thing that fills its rectangle with its colour before its children.
// A window may keep a pixel buffer of its own, which the screen draws it
// into and composites over the frame buffer: opaque (mode 0) or blended
// with the window's alpha (mode 2, alpha 0 .. 128, pixels equal to
// kTransparentPixel left out).

#include "platform/peg/PegThing.h"

#include <cstdint>
#include <memory>
#include <vector>

constexpr uint8_t kBufferOpaque = 0;
constexpr uint8_t kBufferBlended = 2;
constexpr int32_t kBufferAlphaMax = 128;

// Screen-sized pixels with a row table, so drawing takes screen coordinates.
struct PegPixelBuffer {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<COLORVAL> pixels;
    std::vector<COLORVAL*> rows;
    uint8_t mode = kBufferOpaque;
    int32_t alpha = kBufferAlphaMax;
};

class PegWindow : public PegThing {
public:
    explicit PegWindow(const PegRect& rect = PegRect(), uint16_t id = 0);

    void Draw() override;

    // A buffer of the screen's size, filled with kTransparentPixel.
    void CreatePixelBuffer(uint8_t mode, int32_t alpha);
    void DestroyPixelBuffer() { mBuffer.reset(); }
    PegPixelBuffer* PixelBuffer() const { return mBuffer.get(); }

private:
    std::unique_ptr<PegPixelBuffer> mBuffer;
};
