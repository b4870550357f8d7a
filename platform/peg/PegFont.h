#pragma once

// The kit's bitmap fonts: chains of records, each covering a range of
// character codes. A record holds one strip of glyphs, height rows of
// bytesPerRow bytes, pixels of 1, 2 or 4 bits packed from the high bits of
// each byte; offsets[i] is the first column of character firstChar + i and
// its width is offsets[i + 1] - offsets[i].
//
// A record may instead name a glyph source that renders characters on
// demand (the wide font): those characters have a glyph exactly when the
// source can draw them.

#include <cstdint>

struct PegFont;

class PegGlyphSource {
public:
    virtual ~PegGlyphSource() = default;
    // A one-character record for c, or null when c has no glyph.
    virtual const PegFont* Glyph(char16_t c) = 0;
};

struct PegFont {
    uint8_t bitsPerPixel = 1;
    uint8_t height = 0;
    uint8_t ascent = 0; // rows above the baseline
    uint16_t firstChar = 0;
    uint16_t lastChar = 0;
    uint16_t bytesPerRow = 0;
    const uint16_t* offsets = nullptr;
    const uint8_t* glyphs = nullptr;
    const PegFont* next = nullptr;
    PegGlyphSource* source = nullptr;
};

// Where one character's pixels are.
struct PegGlyph {
    const PegFont* record = nullptr; // null: no glyph
    int32_t column = 0;              // first column in the record's strip
    int32_t width = 0;
};

PegGlyph FindGlyph(const PegFont* font, char16_t c);
bool HasGlyph(const PegFont* font, char16_t c);
// Width in pixels of the first count characters (all when count < 0);
// characters without a glyph take no room.
int32_t TextWidth(const char16_t* text, const PegFont* font, int32_t count = -1);
int32_t TextHeight(const PegFont* font);
// Pixel value (0 .. 2^bits - 1) at a column of a glyph row.
uint32_t GlyphPixel(const PegFont& record, int32_t row, int32_t column);
// The same from the bytes of the glyph's row, for loops over a row.
inline uint32_t GlyphRowPixel(const uint8_t* row, uint32_t bitsPerPixel, int32_t column) {
    const int32_t bits = int32_t(bitsPerPixel);
    const int32_t bit = column * bits;
    return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

// The Latin fonts (characters 0x20-0xFF), anti-aliased, 4 bits a pixel.
extern const PegFont kLatinFont12;
extern const PegFont kLatinFont15;
extern const PegFont kLatinFont17;
extern const PegFont kLatinFont18;

// The 16-pixel wide font, for every text holding a character above 255;
// rendered at run time, so it can draw whatever a user types. Null when its
// font file cannot be read.
const PegFont* WideFont();
