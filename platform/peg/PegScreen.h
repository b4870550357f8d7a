#pragma once

// The abstract drawing surface. It keeps the dirty area (the union of the
// rectangles added since the last flush, and their count) and the view of
// the open drawing pass; every primitive clips to that view once, at its
// entry, so no caller clips by hand. Coordinates are screen coordinates.
//
// It also keeps the area still to be painted: every rectangle invalidated
// since the presentation manager last painted from its root, which a flush
// does not clear (a pass that draws one button presents the dirty area but
// paints only the button). The presentation manager paints it before it
// takes the next input.

#include "platform/peg/PegBitmap.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegScaledBitmap.h"
#include "platform/peg/PegTypes.h"

#include <cstdint>

class PegThing;

// Pointer shapes the screen can show.
constexpr int32_t kPointerArrow = 0;
constexpr int32_t kPointerSizeNS = 1;
constexpr int32_t kPointerSizeWE = 2;
constexpr int32_t kPointerSizeNWSE = 3;
constexpr int32_t kPointerSizeNESW = 4;
constexpr int32_t kPointerIBeam = 5;
constexpr int32_t kPointerCross = 6;
constexpr int32_t kPointerTypes = 12; // 7 to 11 change nothing visible

class PegScreen {
public:
    explicit PegScreen(const PegRect& rect);
    virtual ~PegScreen() = default;
    PegScreen(const PegScreen&) = delete;
    PegScreen& operator=(const PegScreen&) = delete;

    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    PegRect ScreenRect() const { return PegRect(0, 0, mWidth - 1, mHeight - 1); }

    void Invalidate(const PegRect& rect);
    void Invalidate(const PegThing* thing);
    const PegRect& DirtyRect() const { return mDirty; }
    int32_t DirtyCount() const { return mDirtyCount; }
    // What no pass from the root has painted since it was invalidated.
    const PegRect& PendingRect() const { return mPending; }
    // The root's paint of the area begins: the area is no longer pending,
    // nor is what is invalidated inside it until EndRepaint.
    void BeginRepaint(const PegRect& area);
    void EndRepaint() { mRepainting = PegRect(); }
    // A pass painted the area whole, bottom up (an opaque thing and what
    // stands over it): what was pending lies there is painted.
    void Painted(const PegRect& area);
    // Drawing passes open now (0: a pass begun now is the outermost).
    virtual int32_t OpenPasses() const = 0;
    // The rectangle drawing is clipped to.
    const PegRect& View() const { return mView; }
    // Narrows the view of the open pass (a window's content to its client
    // area); answers the view before, for RestoreView.
    PegRect ClipView(const PegRect& rect);
    void RestoreView(const PegRect& view) { mView = view; }

    virtual void BeginDraw(PegThing* thing) = 0;
    virtual void EndDraw() = 0;
    // False when refused (a bitmap pass is open, or the bitmap is empty).
    virtual bool BeginDraw(PegThing* thing, PegBitmap* bitmap) = 0;
    virtual void EndDraw(PegBitmap* bitmap) = 0;
    virtual void Resize(int32_t width, int32_t height) = 0;
    virtual void SetPointerType(int32_t type) = 0;
    virtual void HidePointer() {}
    virtual void ShowPointer() {}

    // A 16-bit bitmap, zeroed (filled with kTransparentPixel when
    // transparent); null for an empty size.
    virtual PegBitmap* CreateBitmap(int32_t width, int32_t height, bool transparent) = 0;
    virtual void DestroyBitmap(PegBitmap* bitmap) = 0;
    // A copy of a plain 16-bit bitmap at another size, each pixel from the
    // source pixel under its centre (as ImageMagick's -sample); the copy
    // owns its pixels, so it outlives a change of screen.
    void ScaledCopy(const PegBitmap& source, int32_t width, int32_t height,
                    PegScaledBitmap& copy) const {
        copy.Make(source, width, height, PegSampling::Centre);
    }

    virtual void SetPalette(int32_t first, int32_t count, const uint8_t* rgb) = 0;
    virtual void ResetPalette() = 0;
    virtual COLORVAL PaletteColor(int32_t index) const = 0;

    virtual COLORVAL GetPixel(int32_t x, int32_t y) = 0;
    virtual void PutPixel(int32_t x, int32_t y, COLORVAL color) = 0;
    virtual COLORVAL GetPixel(const PegBitmap* bitmap, int32_t x, int32_t y) = 0;
    virtual void PutPixel(PegBitmap* bitmap, int32_t x, int32_t y, COLORVAL color) = 0;

    // Rows y .. y + width - 1.
    virtual void HorizontalLine(int32_t x1, int32_t x2, int32_t y, COLORVAL color,
                                int32_t width) = 0;
    // Columns x .. x + width - 1.
    virtual void VerticalLine(int32_t y1, int32_t y2, int32_t x, COLORVAL color, int32_t width) = 0;
    // Invert every second pixel, counted from the first end.
    virtual void HorizontalLineXOR(int32_t x1, int32_t x2, int32_t y) = 0;
    virtual void VerticalLineXOR(int32_t y1, int32_t y2, int32_t x) = 0;
    // Spans of the width are centred on the line; pixels outside clip are
    // not drawn.
    virtual void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const PegRect& clip,
                      COLORVAL color, int32_t width) = 0;
    // Pixel i along the longer axis is drawn when bit 31 - i % 32 of the
    // pattern is set, so pattern 0 draws nothing.
    virtual void PatternLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const PegRect& clip,
                             COLORVAL color, int32_t width, uint32_t pattern) = 0;
    virtual void Rectangle(const PegRect& rect, COLORVAL color, int32_t width) = 0;
    // A ring of the width inside the radius around the centre; a width
    // above the radius fills the disc.
    virtual void Circle(int32_t cx, int32_t cy, int32_t radius, COLORVAL color, int32_t width) = 0;
    virtual void RectFill(const PegRect& rect, COLORVAL color) = 0;
    // The part of that ring from start to end, in whole degrees counted
    // counterclockwise on the screen (y up) from the positive x axis. The two
    // are put in order and folded into 0 to 359 first; a start above the end
    // then runs through 0.
    virtual void Arc(int32_t cx, int32_t cy, int32_t radius, int32_t start, int32_t end,
                     COLORVAL color, int32_t width) = 0;
    // Filled; a pixel is inside when its centre is (even-odd rule).
    virtual void Polygon(const PegPoint* points, int32_t count, COLORVAL color) = 0;

    virtual void Bitmap(PegPoint where, const PegBitmap* bitmap) = 0;
    // The text's top-left corner at where; the first count characters
    // (all when count < 0).
    virtual void DrawText(PegPoint where, const char16_t* text, const PegFont* font,
                          COLORVAL foreground, COLORVAL background, bool fill,
                          int32_t count = -1) = 0;

    // Copies the rectangle of the current target, clipped to it.
    virtual void Capture(PegCapture& capture, const PegRect& rect) = 0;
    virtual void RectMove(const PegRect& source, PegPoint destination) = 0;

protected:
    void SetSize(int32_t width, int32_t height);
    void ClearDirty() {
        mDirtyCount = 0;
        mDirty = PegRect();
    }

    int32_t mWidth = 0;
    int32_t mHeight = 0;
    PegRect mView;

private:
    PegRect mDirty;
    int32_t mDirtyCount = 0;
    PegRect mPending;
    PegRect mRepainting;
};
