/*
 * Loads an outline font through FreeType, renders single characters into grey cells and packs such
 * cells into one 4-bit strip. Open must succeed before Render can; Render fills a cell whose rows
 * match the opened height, and PackCells expects that same height for all its cells.
 */
#include "platform/peg/FontRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

struct FontRaster::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int32_t height = 0;
    int32_t ascent = 0;

    // The face belongs to the library, so it has to be released first. Null checks cover an Open
    // that failed halfway.
    ~Face() {
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

// Cells of widths 5 and 4 give offsets 0, 5, 9 and rows of (9 * 4 + 7) / 8 = 5 bytes. Every cell
// must hold width * height levels.
FontStrip PackCells(const std::vector<FontCell>& cells, int32_t height) {
    FontStrip strip;
    int32_t columns = 0;
    for (const FontCell& c : cells) {
        strip.offsets.push_back(uint16_t(columns));
        columns += c.width;
    }
    strip.offsets.push_back(uint16_t(columns));
    strip.bytesPerRow = (columns * 4 + 7) / 8;
    strip.glyphs.assign(size_t(strip.bytesPerRow) * size_t(height), 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        const FontCell& c = cells[i];
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < c.width; ++x) {
                const int32_t column = strip.offsets[i] + x;
                const uint8_t level = c.levels[size_t(y * c.width + x)];
                uint8_t& byte = strip.glyphs[size_t(y * strip.bytesPerRow + column / 2)];
                // Even columns take the high half of the byte, odd ones the low half. Two
                // neighbouring cells can share a byte, so the level is merged in, not assigned.
                byte = uint8_t(byte | (column % 2 == 0 ? level << 4 : level));
            }
        }
    }
    return strip;
}

FontRaster::FontRaster() = default;
FontRaster::~FontRaster() = default;

bool FontRaster::Open(const char* path, int32_t height) {
    auto f = std::make_unique<Face>();
    if (height <= 0 || FT_Init_FreeType(&f->library) != 0 ||
        FT_New_Face(f->library, path, 0, &f->face) != 0)
        return false;
    const double units = double(f->face->ascender) - f->face->descender;
    if (units <= 0)
        return false;
    // The em size is chosen so that ascender minus descender spans the height. For height 24,
    // ascender 1900, descender -500 and 2048 units per em, the em is 24 * 2048 / 2400 = 20.48, set
    // as 20, and the ascent is 19.
    const double em = height * double(f->face->units_per_EM) / units;
    if (FT_Set_Pixel_Sizes(f->face, 0, FT_UInt(std::lround(em))) != 0)
        return false;
    f->height = height;
    f->ascent = int32_t(std::lround(height * double(f->face->ascender) / units));
    // Replaced only after every step worked, so a failed Open keeps the earlier face.
    mFace = std::move(f);
    return true;
}

int32_t FontRaster::Height() const {
    return mFace ? mFace->height : 0;
}
int32_t FontRaster::Ascent() const {
    return mFace ? mFace->ascent : 0;
}

bool FontRaster::Render(uint32_t code, FontCell& cell) {
    if (!mFace)
        return false;
    FT_Face face = mFace->face;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int32_t height = mFace->height;
    // The advance is in 1/64 pixels and is rounded: 600 gives (600 + 32) >> 6 = 9. At least one
    // column is kept.
    cell.width = std::max<int32_t>(int32_t((slot->advance.x + 32) >> 6), 1);
    cell.levels.assign(size_t(cell.width) * size_t(height), 0);
    for (int32_t row = 0; row < int32_t(bitmap.rows); ++row) {
        // bitmap_top counts upward from the baseline, which lies at row ascent. Rows and columns
        // that fall outside the cell are dropped.
        const int32_t y = mFace->ascent - slot->bitmap_top + row;
        if (y < 0 || y >= height)
            continue;
        const uint8_t* src = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
        for (int32_t col = 0; col < int32_t(bitmap.width); ++col) {
            const int32_t x = slot->bitmap_left + col;
            if (x >= 0 && x < cell.width)
                cell.levels[size_t(y * cell.width + x)] = uint8_t(src[col] >> 4);
        }
    }
    return true;
}
