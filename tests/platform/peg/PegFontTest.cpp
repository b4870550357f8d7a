/*
 * Checks the fonts through the calls that text drawing rests on: height, width, glyph lookup and
 * single pixels. The Latin fonts are held to the printable Latin-1 range, the wide font to samples
 * of several scripts and to its answer for a character it lacks.
 */
#include "platform/peg/PegFont.h"

#include <gtest/gtest.h>

namespace {

TEST(PegFontTest, LatinFontsHaveEveryPrintableLatin1CharacterAtTheirHeight) {
    struct Case {
        const PegFont* font;
        int height;
    } cases[] = {
        {&kLatinFont12, 12}, {&kLatinFont15, 15}, {&kLatinFont17, 17}, {&kLatinFont18, 18}};
    for (const Case& c : cases) {
        EXPECT_EQ(TextHeight(c.font), c.height);
        EXPECT_EQ(c.font->bitsPerPixel, 4);
        // An ascent below the full height leaves rows under the baseline for letters such as "g".
        EXPECT_LT(c.font->ascent, c.height);
        for (char16_t ch = 0x20; ch <= 0xFF; ++ch) {
            if (ch >= 0x7F && ch < 0xA0)
                continue; // control characters
            EXPECT_TRUE(HasGlyph(c.font, ch)) << c.height << " px, character " << int(ch);
        }
        // U+0141 lies just past Latin-1, so the lookup has to say no instead of reading beyond the
        // range.
        EXPECT_FALSE(HasGlyph(c.font, 0x141)) << c.height;
        // Larger fonts are wider; "W" is wider than "i".
        EXPECT_GT(TextWidth(u"W", c.font), TextWidth(u"i", c.font));
    }
    EXPECT_LT(TextWidth(u"Agh7", &kLatinFont12), TextWidth(u"Agh7", &kLatinFont18));
}

TEST(PegFontTest, AGlyphHasInkWhereItsLetterIs) {
    // "l" is a stroke: some column of it is full at mid height, "." is not.
    const PegGlyph l = FindGlyph(&kLatinFont17, u'l');
    ASSERT_NE(l.record, nullptr);
    uint32_t ink = 0;
    // A glyph is a run of columns inside its record, so x counts from l.column. With 4 bits a
    // pixel the strongest ink is 15, and 12 asks for a nearly full one.
    for (int32_t x = 0; x < l.width; ++x)
        ink = std::max(ink, GlyphPixel(*l.record, 8, l.column + x));
    EXPECT_GE(ink, 12u);
    const PegGlyph dot = FindGlyph(&kLatinFont17, u'.');
    ink = 0;
    for (int32_t x = 0; x < dot.width; ++x)
        ink = std::max(ink, GlyphPixel(*dot.record, 4, dot.column + x));
    EXPECT_EQ(ink, 0u);
}

TEST(PegFontTest, WideFontDrawsWhatUsersTypeAndSaysWhenItCannot) {
    const PegFont* wide = WideFont();
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(TextHeight(wide), 16);
    const char16_t drawable[] = {u'A', 0x00E9, 0x0416, 0x3042, 0x4E2D, 0xAC00};
    for (char16_t c : drawable)
        EXPECT_TRUE(HasGlyph(wide, c)) << int(c);
    EXPECT_FALSE(HasGlyph(wide, 0xE000)); // private use
    // A character without a glyph takes no room.
    EXPECT_EQ(TextWidth(u"\u4E2D\uE000\u4E2D", wide), 2 * TextWidth(u"\u4E2D", wide));
    EXPECT_GT(TextWidth(u"\u4E2D", wide), 10);
}

} // namespace
