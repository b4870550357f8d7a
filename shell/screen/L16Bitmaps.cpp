/*
 * Draws 16-bit and 8-bit pictures, plain or run-length coded, into the pixel rows in mRows. Bitmap
 * cuts the picture's rectangle to mView once and picks one of four drawing methods, which rely on
 * that clip to stay inside the rows. The 16-bit methods send pixels that need blending or a
 * transparency test through putBitmapPixel, while the 8-bit ones look up each index in mPalette.
 * Both run-length methods use forEachVisibleSpan to split a run into its visible piece of each
 * row.
 */
#include "shell/screen/L16Screen.h"

#include <algorithm>

namespace {

constexpr int32_t kAlphaScale = 256;
// Passed for pictures without alpha, where putBitmapPixel ignores it. It must not be 0, or
// drawRle16 would skip every run of such a picture.
constexpr int32_t kOpaque = 255;

// Green grows from 5 to 6 bits by repeating its top bit at the bottom, so 0 stays 0, 16 becomes 33
// and 31 becomes 63; a plain shift would leave full green at 62.
COLORVAL from555(COLORVAL p) {
    const uint32_t g5 = (p >> 5) & 31;
    return COLORVAL((((p >> 10) & 31) << 11) | (((g5 << 1) | (g5 >> 4)) << 5) | (p & 31));
}

} // namespace

void L16Screen::putBitmapPixel(int32_t x, int32_t y, COLORVAL pixel, const PegBitmap& b,
                               int32_t alpha) {
    // Alpha takes precedence: a picture with both flags is blended and its transparent colour is
    // not tested. The 555 conversion happens only on this path, because the blend needs both
    // pixels in the same layout.
    if ((b.flags & kBitmapAlpha) != 0) {
        if (alpha == 0)
            return;
        const COLORVAL top = (b.flags & kBitmap555) != 0 ? from555(pixel) : pixel;
        mRows[y][x] = BlendChannels(top, mRows[y][x], alpha, kAlphaScale);
        return;
    }
    if ((b.flags & kBitmapTransparent) != 0 && pixel == b.transparentColor)
        return;
    mRows[y][x] = pixel;
}

void L16Screen::Bitmap(PegPoint where, const PegBitmap* bitmap) {
    if (bitmap == nullptr || bitmap->pixels == nullptr || bitmap->width == 0 || bitmap->height == 0)
        return;
    // Rectangle edges are inclusive, hence the - 1: a picture 10 pixels wide at x = 5 covers
    // columns 5 to 14.
    const PegRect clip =
        PegRect(where.x, where.y, where.x + bitmap->width - 1, where.y + bitmap->height - 1) &
        mView;
    if (clip.IsEmpty())
        return;
    const bool rle = (bitmap->flags & kBitmapRle) != 0;
    // A picture of any other depth draws nothing.
    if (bitmap->bitsPerPixel == 16)
        rle ? drawRle16(where, *bitmap, clip) : drawPlain16(where, *bitmap, clip);
    else if (bitmap->bitsPerPixel == 8)
        rle ? drawRle8(where, *bitmap, clip) : drawPlain8(where, *bitmap, clip);
}

void L16Screen::drawPlain16(PegPoint where, const PegBitmap& b, const PegRect& clip) {
    const bool alpha = (b.flags & kBitmapAlpha) != 0;
    const size_t stride = alpha ? 2 : 1; // an alpha word follows each pixel
    const COLORVAL* pixels = reinterpret_cast<const COLORVAL*>(b.pixels);
    for (int32_t y = clip.top; y <= clip.bottom; ++y) {
        // Rows are counted from the picture's own top, so the part cut off above the clip is
        // stepped over.
        const COLORVAL* row = pixels + size_t(y - where.y) * b.width * stride;
        // With neither alpha nor a transparent colour no pixel needs a decision, so the whole
        // visible span is copied at once.
        if ((b.flags & (kBitmapAlpha | kBitmapTransparent)) == 0) {
            CopyPixels(row + (clip.left - where.x), size_t(clip.Width()), mRows[y] + clip.left);
            continue;
        }
        for (int32_t x = clip.left; x <= clip.right; ++x) {
            const COLORVAL* p = row + size_t(x - where.x) * stride;
            // Plain pictures keep the alpha in the high byte of the second word; the run-length
            // ones in drawRle16 keep it in the low byte.
            putBitmapPixel(x, y, p[0], b, alpha ? p[1] >> 8 : kOpaque);
        }
    }
}

// Visits the parts of n pixels from position p of a run-length picture
// that lie in the clip, row by row: fn(y, first x, last x, position of the
// pixel at first x).
template <typename Fn>
static void forEachVisibleSpan(PegPoint where, int32_t width, const PegRect& clip, int64_t p,
                               int64_t n, Fn fn) {
    // Each pass handles the rest of one row. With width 10, p = 7 and n = 8, the first pass takes
    // 3 pixels from column 7 of row 0 and the second takes 5 from column 0 of row 1.
    while (n > 0) {
        const int32_t row = int32_t(p / width);
        const int32_t column = int32_t(p % width);
        const int32_t length = int32_t(std::min<int64_t>(n, width - column));
        const int32_t y = where.y + row;
        const int32_t x0 = std::max<int32_t>(where.x + column, clip.left);
        const int32_t x1 = std::min<int32_t>(where.x + column + length - 1, clip.right);
        // The position passed on is moved by the pixels clipped off at the left, so that literal
        // data stays in step with the screen column.
        if (y >= clip.top && y <= clip.bottom && x0 <= x1)
            fn(y, x0, x1, p + (x0 - where.x - column));
        p += length;
        n -= length;
    }
}

// Runs: a word with the top bit set is followed by (word & 0x7FFF) + 1
// pixels; any other by one pixel repeated word + 1 times. With alpha, a
// word whose low byte is the alpha follows each pixel. Runs may cross rows;
// rows above the clip are walked, rows below it are not.
void L16Screen::drawRle16(PegPoint where, const PegBitmap& b, const PegRect& clip) {
    const bool alpha = (b.flags & kBitmapAlpha) != 0;
    const int32_t stride = alpha ? 2 : 1;
    const COLORVAL* in = reinterpret_cast<const COLORVAL*>(b.pixels);
    // The number of pixels up to and including the clip's last row: if that is the picture's third
    // row and the width is 10, decoding stops at 30. A run may reach past this; its surplus falls
    // outside the clip.
    const int64_t end = int64_t(clip.bottom - where.y + 1) * b.width;
    for (int64_t p = 0; p < end;) {
        const COLORVAL word = *in++;
        if ((word & 0x8000) != 0) {
            const int64_t n = (word & 0x7FFF) + 1;
            const COLORVAL* literal = in;
            forEachVisibleSpan(
                where, b.width, clip, p, n, [&](int32_t y, int32_t x0, int32_t x1, int64_t at) {
                    // at - p is how far into the run this span starts, counted in pixels; stride
                    // turns it into words.
                    const COLORVAL* item = literal + (at - p) * stride;
                    for (int32_t x = x0; x <= x1; ++x, item += stride)
                        putBitmapPixel(x, y, item[0], b, alpha ? item[1] & 0xFF : kOpaque);
                });
            in += n * stride;
            p += n;
            continue;
        }
        const int64_t n = int64_t(word) + 1;
        const COLORVAL pixel = *in++;
        const int32_t a = alpha ? *in++ & 0xFF : kOpaque;
        // One test settles a whole run here: an opaque run that is not the transparent colour can
        // be filled directly, and the rest goes pixel by pixel.
        const bool copied =
            !alpha && ((b.flags & kBitmapTransparent) == 0 || pixel != b.transparentColor);
        // A fully transparent run draws nothing, but its words have been read and p still
        // advances, which keeps the following runs in place.
        if (a != 0) {
            forEachVisibleSpan(where, b.width, clip, p, n,
                               [&](int32_t y, int32_t x0, int32_t x1, int64_t) {
                                   if (copied) {
                                       std::fill(mRows[y] + x0, mRows[y] + x1 + 1, pixel);
                                       return;
                                   }
                                   for (int32_t x = x0; x <= x1; ++x)
                                       putBitmapPixel(x, y, pixel, b, a);
                               });
        }
        p += n;
    }
}

void L16Screen::drawPlain8(PegPoint where, const PegBitmap& b, const PegRect& clip) {
    const bool transparent = (b.flags & kBitmapTransparent) != 0;
    for (int32_t y = clip.top; y <= clip.bottom; ++y) {
        const uint8_t* row = b.pixels + size_t(y - where.y) * b.width;
        for (int32_t x = clip.left; x <= clip.right; ++x) {
            const uint8_t index = row[x - where.x];
            // Transparency is decided by the palette index, not by the colour it stands for, so
            // another index with the same colour is still drawn.
            if (!transparent || index != b.transparentColor)
                mRows[y][x] = mPalette[index];
        }
    }
}

// As drawRle16 with count bytes: top bit set, (count & 0x7F) + 1 indices
// follow; else one index repeated count + 1 times.
void L16Screen::drawRle8(PegPoint where, const PegBitmap& b, const PegRect& clip) {
    const bool transparent = (b.flags & kBitmapTransparent) != 0;
    const uint8_t* in = b.pixels;
    const int64_t end = int64_t(clip.bottom - where.y + 1) * b.width;
    auto visible = [&](uint8_t index) { return !transparent || index != b.transparentColor; };
    for (int64_t p = 0; p < end;) {
        // For example, 0x83 announces 4 separate indices, while 0x04 repeats the next index 5
        // times.
        const uint8_t count = *in++;
        if ((count & 0x80) != 0) {
            const int64_t n = (count & 0x7F) + 1;
            const uint8_t* literal = in;
            forEachVisibleSpan(where, b.width, clip, p, n,
                               [&](int32_t y, int32_t x0, int32_t x1, int64_t at) {
                                   const uint8_t* index = literal + (at - p);
                                   for (int32_t x = x0; x <= x1; ++x, ++index) {
                                       if (visible(*index))
                                           mRows[y][x] = mPalette[*index];
                                   }
                               });
            in += n;
            p += n;
            continue;
        }
        const int64_t n = int64_t(count) + 1;
        const uint8_t index = *in++;
        // The index byte is already consumed, so a transparent run only has to advance p.
        if (visible(index)) {
            forEachVisibleSpan(where, b.width, clip, p, n,
                               [&](int32_t y, int32_t x0, int32_t x1, int64_t) {
                                   std::fill(mRows[y] + x0, mRows[y] + x1 + 1, mPalette[index]);
                               });
        }
        p += n;
    }
}
