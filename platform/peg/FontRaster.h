#pragma once

// Renders the glyphs of an outline font file into cells of a fixed height
// with 16 grey levels, the form of the kit's anti-aliased fonts. Used at
// build time for the Latin fonts and at run time for the wide font.

#include <cstdint>
#include <memory>
#include <vector>

struct FontCell {
    int32_t width = 0;           // advance in pixels
    std::vector<uint8_t> levels; // height rows of width levels, 0 .. 15
};

// A strip of cells side by side in the kit's 4-bit form.
struct FontStrip {
    int32_t bytesPerRow = 0;
    std::vector<uint16_t> offsets; // one per cell and one more
    std::vector<uint8_t> glyphs;
};

FontStrip PackCells(const std::vector<FontCell>& cells, int32_t height);

class FontRaster {
public:
    FontRaster();
    ~FontRaster();
    FontRaster(const FontRaster&) = delete;
    FontRaster& operator=(const FontRaster&) = delete;

    // The face is scaled so that its ascender and descender fill height rows.
    bool Open(const char* path, int32_t height);
    int32_t Height() const;
    int32_t Ascent() const;
    // False when the face has no glyph for the code.
    bool Render(uint32_t code, FontCell& cell);

private:
    struct Face;
    std::unique_ptr<Face> mFace;
};
