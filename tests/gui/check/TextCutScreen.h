#pragma once

// The program's own drawing surface that also notes every text whose ink is
// drawn past the view it was drawn in, with the thing that drew it: a text
// the view cuts is a text that does not fit where it was put. Ink, not the
// glyph cells: the blank rows and columns around a glyph may be cut
// unseen, and the faint edge of an anti-aliased glyph counts as blank.
// It notes too every text drawn in a font without glyphs for some of its
// characters: those draw nothing, and a user sees a gap or no text at all.

#include "platform/peg/PegThing.h"
#include "shell/screen/L16Screen.h"

#include <string>
#include <vector>

// The pixels a text inks when drawn at a place; empty for none.
inline PegRect TextInk(PegPoint where, const std::u16string& text, const PegFont* font) {
    PegRect ink(0, 0, -1, -1);
    int32_t x = where.x;
    for (char16_t c : text) {
        const PegGlyph g = FindGlyph(font, c);
        if (g.record == nullptr)
            continue;
        const uint32_t faint = (1u << g.record->bitsPerPixel) / 4;
        for (int32_t row = 0; row < g.record->height; ++row)
            for (int32_t col = 0; col < g.width; ++col)
                if (GlyphPixel(*g.record, row, g.column + col) > faint)
                    ink = ink | PegRect(x + col, where.y + row, x + col, where.y + row);
        x += g.width;
    }
    return ink;
}

// The characters of a text that the font has no glyph for and that would
// show (control characters draw nothing in any font).
inline int32_t GlyphlessCount(const std::u16string& text, const PegFont* font) {
    int32_t missing = 0;
    for (char16_t c : text)
        if (c >= u' ' && !HasGlyph(font, c))
            ++missing;
    return missing;
}

struct CutText {
    const PegThing* thing; // the innermost thing being drawn
    std::u16string text;
    PegRect cell; // where the text's ink would go
    PegRect view; // what the view let show
    int32_t glyphless = 0; // characters drawn without a glyph
};

// A text drawn while a screen is audited, with the thing that drew it.
struct ShownText {
    const PegThing* thing;
    std::u16string text;
    PegRect ink;
};

class TextCutScreen : public L16Screen {
public:
    TextCutScreen(Host& window, const PegRect& rect) : L16Screen(window, rect) {}

    void BeginDraw(PegThing* thing) override {
        drawing.push_back(thing);
        L16Screen::BeginDraw(thing);
    }
    void EndDraw() override {
        if (!drawing.empty())
            drawing.pop_back();
        L16Screen::EndDraw();
    }
    void DrawText(PegPoint where, const char16_t* text, const PegFont* font, COLORVAL foreground,
                  COLORVAL background, bool fill, int32_t count = -1) override {
        L16Screen::DrawText(where, text, font, foreground, background, fill, count);
        if (!notingCuts)
            return;
        std::u16string t = text != nullptr ? text : u"";
        if (count >= 0 && size_t(count) < t.size())
            t.resize(size_t(count));
        const PegThing* thing = drawing.empty() ? nullptr : drawing.back();
        const int32_t glyphless = GlyphlessCount(t, font);
        const PegRect cell = TextInk(where, t, font);
        shown.push_back(ShownText{thing, t, cell});
        // A text its view hides whole is cut as well: a label as wide as
        // nothing shows none of its text.
        const bool cut = !cell.IsEmpty() && (cell & View()) != cell;
        if (glyphless > 0 || cut)
            cuts.push_back(CutText{thing, t, cell, View(), glyphless});
    }

    std::vector<CutText> cuts;
    std::vector<ShownText> shown;
    // On only while a screen is audited.
    bool notingCuts = false;

private:
    std::vector<const PegThing*> drawing;
};
