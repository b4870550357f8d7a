#pragma once

// The program's drawing surface: a 16-bit RGB565 frame buffer the size of
// the window's client area, drawn into through row tables (the frame
// buffer's, a bitmap's or a window's own pixel buffer), with the dirty
// rectangle presented once per outermost drawing pass.

#include "platform/peg/PegScreen.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class Host;

// Copies a run of pixels between buffers that never overlap. A plain copy,
// not std::copy: that moves, and under the address sanitizer a move goes
// byte by byte.
inline void CopyPixels(const COLORVAL* from, size_t count, COLORVAL* to) {
    std::memcpy(to, from, count * sizeof(COLORVAL));
}

constexpr int32_t kPaletteSize = 248;
constexpr int32_t kMaxSavedPasses = 20;

class L16Screen : public PegScreen {
public:
    L16Screen(Host& host, const PegRect& rect);
    ~L16Screen() override;

    void BeginDraw(PegThing* thing) override;
    void EndDraw() override;
    bool BeginDraw(PegThing* thing, PegBitmap* bitmap) override;
    void EndDraw(PegBitmap* bitmap) override;
    void Resize(int32_t width, int32_t height) override;
    void SetPointerType(int32_t type) override;

    PegBitmap* CreateBitmap(int32_t width, int32_t height, bool transparent) override;
    void DestroyBitmap(PegBitmap* bitmap) override;

    void SetPalette(int32_t first, int32_t count, const uint8_t* rgb) override;
    void ResetPalette() override;
    COLORVAL PaletteColor(int32_t index) const override;

    COLORVAL GetPixel(int32_t x, int32_t y) override;
    void PutPixel(int32_t x, int32_t y, COLORVAL color) override;
    COLORVAL GetPixel(const PegBitmap* bitmap, int32_t x, int32_t y) override;
    void PutPixel(PegBitmap* bitmap, int32_t x, int32_t y, COLORVAL color) override;

    void HorizontalLine(int32_t x1, int32_t x2, int32_t y, COLORVAL color, int32_t width) override;
    void VerticalLine(int32_t y1, int32_t y2, int32_t x, COLORVAL color, int32_t width) override;
    void HorizontalLineXOR(int32_t x1, int32_t x2, int32_t y) override;
    void VerticalLineXOR(int32_t y1, int32_t y2, int32_t x) override;
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const PegRect& clip, COLORVAL color,
              int32_t width) override;
    void PatternLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const PegRect& clip,
                     COLORVAL color, int32_t width, uint32_t pattern) override;
    void Rectangle(const PegRect& rect, COLORVAL color, int32_t width) override;
    void Circle(int32_t cx, int32_t cy, int32_t radius, COLORVAL color, int32_t width) override;
    void RectFill(const PegRect& rect, COLORVAL color) override;
    void Arc(int32_t cx, int32_t cy, int32_t radius, int32_t start, int32_t end, COLORVAL color,
             int32_t width) override;
    void Polygon(const PegPoint* points, int32_t count, COLORVAL color) override;

    void Bitmap(PegPoint where, const PegBitmap* bitmap) override;
    void DrawText(PegPoint where, const char16_t* text, const PegFont* font, COLORVAL foreground,
                  COLORVAL background, bool fill, int32_t count = -1) override;

    void Capture(PegCapture& capture, const PegRect& rect) override;
    void RectMove(const PegRect& source, PegPoint destination) override;

    // Subtracted from client positions to give screen positions.
    PegPoint CentringOffset() const { return mOffset; }
    int32_t OpenPasses() const override { return mNesting; }
    COLORVAL FramePixel(int32_t x, int32_t y) const { return mFrame[size_t(y * mWidth + x)]; }

private:
    struct SavedPass {
        COLORVAL** rows;
        PegRect view;
        PegRect bounds;
        bool bitmap;
    };

    void buildFrame();
    bool pushPass(bool bitmap);
    void popPass();
    COLORVAL** rowsFor(PegThing* thing);
    void flush();
    // A shown top window draws into a buffer of its own.
    bool compositing() const;
    bool composited(PegThing* thing) const;
    void composite(const PegRect& area);

    // Fills the part of area inside clip (already within the view).
    void fill(const PegRect& area, COLORVAL color);
    // Walks a line along its longer axis, drawing spans of the width across
    // it where the pattern says (0: everywhere).
    void walkLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const PegRect& clip,
                  COLORVAL color, int32_t width, uint32_t pattern);
    void plot(int32_t x, int32_t y, COLORVAL color) { mRows[y][x] = color; }

    void drawPlain16(PegPoint where, const PegBitmap& b, const PegRect& clip);
    void drawRle16(PegPoint where, const PegBitmap& b, const PegRect& clip);
    void drawPlain8(PegPoint where, const PegBitmap& b, const PegRect& clip);
    void drawRle8(PegPoint where, const PegBitmap& b, const PegRect& clip);
    void putBitmapPixel(int32_t x, int32_t y, COLORVAL pixel, const PegBitmap& b, int32_t alpha);

    Host& mHost;
    std::vector<COLORVAL> mFrame;
    std::vector<COLORVAL*> mFrameRows;
    std::vector<COLORVAL> mShown; // the frame buffer with the windows' buffers composited
    bool mShownWhole = true;      // mShown holds all that was presented
    std::vector<COLORVAL*> mBitmapRows;
    COLORVAL** mRows = nullptr; // where drawing goes
    PegRect mBounds;            // the size of that target
    SavedPass mSaved[kMaxSavedPasses] = {};
    int32_t mSavedCount = 0;
    int32_t mNesting = 0;
    bool mDrawingToBitmap = false;
    PegPoint mOffset;
    COLORVAL mPalette[256] = {};
};

// weight / scale of top over under, per RGB565 channel.
COLORVAL BlendChannels(COLORVAL top, COLORVAL under, int32_t weight, int32_t scale);
