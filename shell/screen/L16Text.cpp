#include "shell/screen/L16Screen.h"

namespace {

constexpr uint32_t kFullLevel = 15;
constexpr int32_t kLevelScale = 16;

// Level k of an anti-aliased glyph: background + k (foreground - background)
// / 16 per channel, rounded toward zero.
COLORVAL levelColor(uint32_t k, COLORVAL fg, COLORVAL bg) {
    auto channel = [&](int32_t shift, int32_t mask) {
        const int32_t f = (fg >> shift) & mask;
        const int32_t b = (bg >> shift) & mask;
        return (b + int32_t(k) * (f - b) / kLevelScale) << shift;
    };
    return COLORVAL(channel(11, 31) | channel(5, 63) | channel(0, 31));
}

// The colours of a glyph's pixel values. Values 1 to 15 of an anti-aliased
// glyph blend with the background, or without a filled background with what
// lies under them; value 0 draws the background only when it is filled. The
// blends with the background are worked out once each, when first met.
class GlyphColors {
public:
    GlyphColors(COLORVAL fg, COLORVAL bg, bool fill) : mForeground(fg), mBackground(bg), mFill(fill) {}

    COLORVAL at(uint32_t bits, uint32_t value, COLORVAL under) {
        if (bits == 1)
            return mForeground;
        if (bits == 2)
            return value == 1 ? mBackground : mForeground;
        if (value >= kFullLevel)
            return mForeground;
        if (!mFill)
            return levelColor(value, mForeground, under);
        if ((mKnown & (1u << value)) == 0) {
            mLevels[value] = levelColor(value, mForeground, mBackground);
            mKnown |= 1u << value;
        }
        return mLevels[value];
    }

private:
    COLORVAL mForeground;
    COLORVAL mBackground;
    bool mFill;
    uint32_t mKnown = 0;
    COLORVAL mLevels[kLevelScale] = {};
};

} // namespace

void L16Screen::DrawText(PegPoint where, const char16_t* text, const PegFont* font,
                         COLORVAL foreground, COLORVAL background, bool fill, int32_t count) {
    if (text == nullptr || font == nullptr)
        return;
    GlyphColors colors(foreground, background, fill);
    int32_t left = where.x;
    for (int32_t i = 0; text[i] != 0 && (count < 0 || i < count); ++i) {
        const PegGlyph g = FindGlyph(font, text[i]);
        if (g.record == nullptr)
            continue; // nothing to draw, no room taken
        const PegFont& r = *g.record;
        const PegRect cell =
            PegRect(left, where.y, left + g.width - 1, where.y + r.height - 1) & mView;
        for (int32_t y = cell.top; y <= cell.bottom; ++y) {
            const uint8_t* bits = r.glyphs + size_t(y - where.y) * r.bytesPerRow;
            COLORVAL* row = mRows[y];
            for (int32_t x = cell.left; x <= cell.right; ++x) {
                const uint32_t v = GlyphRowPixel(bits, r.bitsPerPixel, g.column + x - left);
                if (v != 0)
                    row[x] = colors.at(r.bitsPerPixel, v, row[x]);
                else if (fill)
                    row[x] = background;
            }
        }
        left += g.width;
    }
}
