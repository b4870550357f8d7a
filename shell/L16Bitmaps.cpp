/*
 * Draws 8-bit and 16-bit bitmaps, plain or run-length coded, into the screen's rows. Bitmap clips
 * the picture to the current view and picks one of four routines by depth and coding. Plain data
 * is indexed directly at the clipped part, while runs must be read from the first one, because a
 * run's position follows only from those before it. Palette indices are looked up in mPalette;
 * 16-bit pixels go through putBitmapPixel unless whole rows can be copied.
 */
#include "shell/L16Screen.h"

#include <algorithm>

namespace {

constexpr int32_t kAlphaScale = 256;
// Stands in where pixels carry no alpha word; putBitmapPixel ignores it then, as it reads alpha
// only for bitmaps with kBitmapAlpha.
constexpr int32_t kOpaque = 255;

COLORVAL from555(COLORVAL p) {
    // Green grows from 5 to 6 bits by repeating its top bit at the bottom, so 31 becomes 63 and 16
    // becomes 33.
    const uint32_t g5 = (p >> 5) & 31;
    return COLORVAL((((p >> 10) & 31) << 11) | (((g5 << 1) | (g5 >> 4)) << 5) | (p & 31));
}

// Reads the runs of an encoded bitmap one item at a time.
template <typename Unit>
struct RunReader {
    const Unit* at;
    Unit next() { return *at++; }
};

} // namespace

void L16Screen::putBitmapPixel(int32_t x, int32_t y, COLORVAL pixel, const PegBitmap& b,
                               int32_t alpha) {
    // Alpha takes precedence: a bitmap with this flag is not tested against its transparent
    // colour.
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
    // Corners are inclusive, hence the -1: 10 columns at x = 5 cover 5..14. The routines rely on
    // this clip to keep both bitmap offsets and screen rows in range, even when the picture starts
    // off screen.
    const PegRect clip =
        PegRect(where.x, where.y, where.x + bitmap->width - 1, where.y + bitmap->height - 1) & mView;
    if (clip.IsEmpty())
        return;
    const bool rle = (bitmap->flags & kBitmapRle) != 0;
    // Any other depth draws nothing.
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
        // Width counts pixels, stride the words per pixel: with alpha and a width of 10, the third
        // row starts at word 40.
        const COLORVAL* row = pixels + size_t(y - where.y) * b.width * stride;
        // No pixel needs a test or blending here, so the clipped part of the row is copied in one
        // go.
        if ((b.flags & (kBitmapAlpha | kBitmapTransparent)) == 0) {
            std::copy_n(row + (clip.left - where.x), clip.Width(), mRows[y] + clip.left);
            continue;
        }
        for (int32_t x = clip.left; x <= clip.right; ++x) {
            const COLORVAL* p = row + size_t(x - where.x) * stride;
            // The alpha is the high byte of its word here, whereas the run-coded form keeps it in
            // the low byte.
            putBitmapPixel(x, y, p[0], b, alpha ? p[1] >> 8 : kOpaque);
        }
    }
}

// Runs: a word with the top bit set is followed by (word & 0x7FFF) + 1
// pixels; any other by one pixel repeated word + 1 times. With alpha, a
// word whose low byte is the alpha follows each pixel. Runs may cross rows.
void L16Screen::drawRle16(PegPoint where, const PegBitmap& b, const PegRect& clip) {
    const bool alpha = (b.flags & kBitmapAlpha) != 0;
    RunReader<COLORVAL> in{reinterpret_cast<const COLORVAL*>(b.pixels)};
    // The pixel index just past the last clipped row: with the picture at y = 10, a clip bottom of
    // 14 and a width of 20 it is 100. Runs beyond it are never read.
    const int64_t end = int64_t(clip.bottom - where.y + 1) * b.width;
    int64_t p = 0;
    auto put = [&](int64_t at, COLORVAL pixel, int32_t a) {
        // Turns a running index into a place: with a width of 20, index 45 is column 5 of row 2.
        const int32_t x = where.x + int32_t(at % b.width);
        const int32_t y = where.y + int32_t(at / b.width);
        if (clip.Contains(x, y))
            putBitmapPixel(x, y, pixel, b, a);
    };
    while (p < end) {
        const COLORVAL word = in.next();
        // For example, 0x8003 announces four separate pixels and 0x0003 one pixel repeated four
        // times.
        const int64_t n = (word & 0x8000) != 0 ? (word & 0x7FFF) + 1 : word + 1;
        if ((word & 0x8000) != 0) {
            for (int64_t i = 0; i < n; ++i, ++p) {
                const COLORVAL pixel = in.next();
                put(p, pixel, alpha ? in.next() & 0xFF : kOpaque);
            }
            continue;
        }
        const COLORVAL pixel = in.next();
        const int32_t a = alpha ? in.next() & 0xFF : kOpaque;
        // The run's words are already consumed, so only the position has to advance.
        if (a == 0) {
            p += n;
            continue;
        }
        // Only the part of the run inside the clipped rows is visited.
        const int64_t first = std::max<int64_t>(p, int64_t(clip.top - where.y) * b.width);
        // With a width of 10 and clipping from bitmap row 3, a run over 25..44 is visited from 30
        // on. Columns outside the clip are still dropped by put.
        const int64_t last = std::min<int64_t>(p + n, end);
        for (int64_t at = first; at < last; ++at)
            put(at, pixel, a);
        p += n;
    }
}

void L16Screen::drawPlain8(PegPoint where, const PegBitmap& b, const PegRect& clip) {
    const bool transparent = (b.flags & kBitmapTransparent) != 0;
    for (int32_t y = clip.top; y <= clip.bottom; ++y) {
        const uint8_t* row = b.pixels + size_t(y - where.y) * b.width;
        for (int32_t x = clip.left; x <= clip.right; ++x) {
            const uint8_t index = row[x - where.x];
            // Transparency compares the palette index, not the colour it stands for.
            if (!transparent || index != b.transparentColor)
                mRows[y][x] = mPalette[index];
        }
    }
}

// As drawRle16 with count bytes: top bit set, (count & 0x7F) + 1 indices
// follow; else one index repeated count + 1 times.
void L16Screen::drawRle8(PegPoint where, const PegBitmap& b, const PegRect& clip) {
    const bool transparent = (b.flags & kBitmapTransparent) != 0;
    RunReader<uint8_t> in{b.pixels};
    const int64_t end = int64_t(clip.bottom - where.y + 1) * b.width;
    int64_t p = 0;
    auto put = [&](int64_t at, uint8_t index) {
        const int32_t x = where.x + int32_t(at % b.width);
        const int32_t y = where.y + int32_t(at / b.width);
        if (clip.Contains(x, y) && (!transparent || index != b.transparentColor))
            mRows[y][x] = mPalette[index];
    };
    while (p < end) {
        const uint8_t count = in.next();
        if ((count & 0x80) != 0) {
            // Every index is read and counted even when put drops it; otherwise later runs would
            // be misplaced. A count byte of 0x82 brings three indices, 0x02 one index drawn three
            // times.
            for (int32_t i = 0; i <= (count & 0x7F); ++i, ++p)
                put(p, in.next());
            continue;
        }
        const uint8_t index = in.next();
        for (int32_t i = 0; i <= count; ++i, ++p)
            put(p, index);
    }
}
