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

// The colour of a glyph pixel, or false where nothing is drawn. Without a
// filled background an anti-aliased edge blends with what lies under it.
bool glyphColor(uint32_t bits, uint32_t value, COLORVAL fg, COLORVAL bg, bool fill, COLORVAL under,
                COLORVAL& out) {
    if (value == 0) {
        out = bg;
        return fill;
    }
    switch (bits) {
    case 1:
        out = fg;
        return true;
    case 2:
        out = value == 1 ? bg : fg;
        return true;
    default:
        out = value >= kFullLevel ? fg : levelColor(value, fg, fill ? bg : under);
        return true;
    }
}

} // namespace

void L16Screen::DrawText(PegPoint where, const char16_t* text, const PegFont* font,
                         COLORVAL foreground, COLORVAL background, bool fill, int32_t count) {
    if (text == nullptr || font == nullptr)
        return;
    int32_t left = where.x;
    for (int32_t i = 0; text[i] != 0 && (count < 0 || i < count); ++i) {
        const PegGlyph g = FindGlyph(font, text[i]);
        if (g.record == nullptr)
            continue; // nothing to draw, no room taken
        const PegFont& r = *g.record;
        const PegRect cell =
            PegRect(left, where.y, left + g.width - 1, where.y + r.height - 1) & mView;
        for (int32_t y = cell.top; y <= cell.bottom; ++y) {
            for (int32_t x = cell.left; x <= cell.right; ++x) {
                COLORVAL c;
                const uint32_t v = GlyphPixel(r, y - where.y, g.column + x - left);
                if (glyphColor(r.bitsPerPixel, v, foreground, background, fill, mRows[y][x], c))
                    mRows[y][x] = c;
            }
        }
        left += g.width;
    }
}
