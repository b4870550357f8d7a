#pragma once

// A thing with a frame (its style) that fills its client area with its
// colour before its children, and that can scroll its content: the scroll
// mode says which bars it shows; a bar's move (kMsgVerticalScroll,
// kMsgHorizontalScroll, payload the new position) scrolls the content.
//
// A window may keep a pixel buffer of its own, which the screen draws it
// into and composites over the frame buffer: opaque (mode 0) or blended
// with the window's alpha (mode 2, alpha 0 .. 128, pixels equal to
// kTransparentPixel left out).

#include "platform/peg/PegThing.h"

#include <cstdint>
#include <memory>
#include <vector>

class PegScrollBar;

// Scroll modes.
constexpr uint16_t kScrollVertical = 0x01;       // a vertical bar always
constexpr uint16_t kScrollAutoVertical = 0x02;   // one when the content is taller than the window
constexpr uint16_t kScrollAutoHorizontal = 0x04; // a horizontal bar when it is wider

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
    explicit PegWindow(const PegRect& rect = PegRect(), uint16_t id = 0, uint16_t style = 0);

    int Message(const PegMessage& message) override;
    void Draw() override;
    void Resize(const PegRect& rect) override;
    // Its face fills it, unless its style says it is transparent.
    bool IsOpaque() const override;

    void SetScrollMode(uint16_t mode);
    uint16_t ScrollMode() const { return mScrollMode; }
    // Shows or takes away the bars the scroll mode asks for the content as
    // it is now; call after the content changed.
    void CheckScrollBars();
    PegScrollBar* VerticalBar() const { return mVerticalBar; }
    PegScrollBar* HorizontalBar() const { return mHorizontalBar; }
    // How far the content is scrolled, in pixels.
    int32_t ScrollLeft() const { return mScrollX; }
    int32_t ScrollTop() const { return mScrollY; }
    // Scrolls the content (clamped to what the bars allow) and redraws.
    void ScrollTo(int32_t left, int32_t top);

    // A buffer of the screen's size, filled with kTransparentPixel.
    void CreatePixelBuffer(uint8_t mode, int32_t alpha);
    void DestroyPixelBuffer() { mBuffer.reset(); }
    PegPixelBuffer* PixelBuffer() const { return mBuffer.get(); }

protected:
    // The content's size as if scrolled to its start: by default the extent
    // of the children from the client area's top-left corner.
    virtual int32_t ContentWidth() const;
    virtual int32_t ContentHeight() const;
    // Moves the content dx pixels left and dy up: by default the children.
    virtual void ShiftContent(int32_t dx, int32_t dy);
    // How far a bar's arrow moves the content: by default the bar's width.
    virtual int32_t ScrollStep(bool vertical) const;
    // Scrolls without drawing.
    void SetScroll(int32_t left, int32_t top);
    // The window's own parts (its bars) draw anywhere on it, the content
    // within the client area.
    PegRect ChildView(const PegThing* child) const override;
    // Frame and background of the window.
    void DrawFace();
    // The content children clipped to the client area, then the bars.
    void DrawContent();
    // The client area: inside the frame, less the bars.
    void UpdateClientRect();

private:
    void placeBar(PegScrollBar*& bar, bool wanted, bool vertical);

    uint16_t mScrollMode = 0;
    PegScrollBar* mVerticalBar = nullptr;
    PegScrollBar* mHorizontalBar = nullptr;
    int32_t mScrollX = 0;
    int32_t mScrollY = 0;
    std::unique_ptr<PegPixelBuffer> mBuffer;
};
