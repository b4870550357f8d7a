// Writes the compiled-in Latin fonts: characters 0x20-0xFF of one outline
// font file rendered at each of the GUI's pixel heights.
//
//   make_latin_fonts <font file> <output .cpp>

#include "platform/peg/FontRaster.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int kHeights[] = {12, 15, 17, 18};
constexpr uint32_t kFirstChar = 0x20;
constexpr uint32_t kLastChar = 0xFF;

template <typename Values>
void writeArray(FILE* out, const char* type, const char* name, int height, const Values& values) {
    // Name and height are joined, so "offsets" at height 12 becomes offsets12, the name the font
    // record refers to.
    std::fprintf(out, "const %s %s%d[] = {", type, name, height);
    for (size_t i = 0; i < values.size(); ++i)
        std::fprintf(out, "%s%u,", i % 24 == 0 ? "\n    " : "", unsigned(values[i]));
    std::fprintf(out, "\n};\n\n");
}

bool writeFont(FILE* out, const char* fontFile, int height) {
    FontRaster raster;
    if (!raster.Open(fontFile, height)) {
        std::fprintf(stderr, "make_latin_fonts: cannot open %s\n", fontFile);
        return false;
    }
    std::vector<FontCell> cells;
    for (uint32_t c = kFirstChar; c <= kLastChar; ++c) {
        FontCell cell;
        // A missing character still gets a cell, so that a cell's place stays the character less
        // 0x20: 'A' (0x41) is cell 33.
        if (!raster.Render(c, cell))
            cell = FontCell{}; // no glyph: width 0
        cells.push_back(cell);
    }
    const FontStrip strip = PackCells(cells, height);
    writeArray(out, "uint16_t", "offsets", height, strip.offsets);
    writeArray(out, "uint8_t", "glyphs", height, strip.glyphs);
    // The unnamed namespace is closed before the font and opened again after it, so the arrays
    // stay private to the written source while the font stands outside. The last one opened is
    // closed by main.
    std::fprintf(out,
                 "} // namespace\n\nconst PegFont kLatinFont%d = {4, %d, %d, 0x%X, 0x%X, %d, "
                 "offsets%d, glyphs%d, nullptr, nullptr};\n\nnamespace {\n\n",
                 height, height, raster.Ascent(), kFirstChar, kLastChar, strip.bytesPerRow, height,
                 height);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_latin_fonts <font file> <output .cpp>\n");
        return 2;
    }
    FILE* out = std::fopen(argv[2], "w");
    if (out == nullptr)
        return 1;
    std::fprintf(out,
                 "// Made by make_latin_fonts from %s.\n\n#include \"platform/peg/PegFont.h\"\n\n"
                 "namespace {\n\n",
                 argv[1]);
    bool ok = true;
    // After the first font that fails, the remaining heights are skipped.
    for (int height : kHeights)
        ok = ok && writeFont(out, argv[1], height);
    std::fprintf(out, "} // namespace\n");
    // fclose stands on the left so that it runs after a failure too; it also reports buffered
    // output that could not be written. Only then is an incomplete file removed.
    ok = std::fclose(out) == 0 && ok;
    if (!ok)
        std::remove(argv[2]);
    return ok ? 0 : 1;
}
