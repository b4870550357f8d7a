/*
 * Finds characters in chains of font records and measures text from the widths found. The other
 * lookups rest on FindGlyph, whose empty result has width 0, so missing characters add nothing.
 */
#include "platform/peg/PegFont.h"

PegGlyph FindGlyph(const PegFont* font, char16_t c) {
    for (const PegFont* f = font; f != nullptr; f = f->next) {
        if (f->source != nullptr) {
            const PegFont* g = f->source->Glyph(c);
            if (g != nullptr)
                return FindGlyph(g, c);
            continue;
        }
        // The first record with a non-empty glyph wins; a zero width moves on to the next. Reading
        // offsets[i + 1] requires one more offset than there are characters.
        if (c < f->firstChar || c > f->lastChar || f->offsets == nullptr)
            continue;
        const int32_t i = c - f->firstChar;
        const int32_t width = f->offsets[i + 1] - f->offsets[i];
        if (width > 0)
            return PegGlyph{f, f->offsets[i], width};
    }
    return PegGlyph{};
}

bool HasGlyph(const PegFont* font, char16_t c) {
    return FindGlyph(font, c).record != nullptr;
}

int32_t TextWidth(const char16_t* text, const PegFont* font, int32_t count) {
    if (text == nullptr)
        return 0;
    int32_t width = 0;
    for (int32_t i = 0; text[i] != 0 && (count < 0 || i < count); ++i)
        width += FindGlyph(font, text[i]).width;
    return width;
}

int32_t TextHeight(const PegFont* font) {
    return font != nullptr ? font->height : 0;
}

// Row and column are not checked, so the caller must keep them inside the strip.
uint32_t GlyphPixel(const PegFont& record, int32_t row, int32_t column) {
    return GlyphRowPixel(record.glyphs + row * record.bytesPerRow, record.bitsPerPixel, column);
}
