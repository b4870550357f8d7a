/*
 * Drives the 16-bit screen through a fake host and checks the pixels it draws, the rectangles it
 * presents and the state of its drawing passes. A fixture registers the screen, queue and
 * presentation manager with the toolkit. Drawing goes through passes: an area is invalidated, a
 * pass is begun, and ending the outermost one hands the frame to the host, which records it.
 * Lines, fills, circles, arcs, bitmaps and text are compared whole with named reference frames.
 * Other tests read single pixels from the frame buffer or from the recorded frames, which differ
 * once a window has a buffer of its own.
 */
#include "shell/screen/L16Screen.h"

#include "platform/host/FakeHost.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "support/FrameCompare.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace {

// Colours are 5-6-5 words with red in the top bits and blue in the low ones, so yellow is red and
// green together: 0xF800 | 0x07E0 = 0xFFE0.
constexpr COLORVAL kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F, kYellow = 0xFFE0;
constexpr COLORVAL kCyan = 0x07FF, kWhite = 0xFFFF, kBlack = 0, kDarkGrey = 0x18C3, kGrey = 0x8410;

// A screen of the given size on a fake host, with the toolkit's singletons.
struct Screen {
    FakeHost host;
    L16Screen* screen;
    PegMessageQueue queue;
    PegPresentationManager* pm;

    Screen(int32_t width, int32_t height) {
        host.clientWidth = width;
        host.clientHeight = height;
        // PegRect includes its right and bottom edges, hence the minus one. The presentation
        // manager takes its rectangle from the screen, so the screen has to exist first.
        screen = new L16Screen(host, PegRect(0, 0, width - 1, height - 1));
        PegThing::SetScreen(screen);
        PegThing::SetMessageQueue(&queue);
        pm = new PegPresentationManager(screen->ScreenRect());
        PegThing::SetPresentation(pm);
    }
    ~Screen() {
        // The manager is deleted while the screen and queue are still registered. The global
        // pointers are then cleared so that the next test doesn't start with dead objects.
        delete pm;
        PegThing::SetPresentation(nullptr);
        PegThing::SetMessageQueue(nullptr);
        delete screen;
        PegThing::SetScreen(nullptr);
    }

    // Draws in one pass over the whole screen.
    template <typename Draw> void draw(Draw d) {
        // Drawing is clipped to the dirty area and a pass without one presents nothing, so this
        // has to come before the pass begins.
        screen->Invalidate(screen->ScreenRect());
        screen->BeginDraw(pm);
        d(*screen);
        screen->EndDraw();
    }

    // Reads the frame buffer itself, not the copy given to the host, so a window's own buffer
    // would not show up here.
    void expectFrame(const char* name) {
        frame_compare::expectFrameEquals(
            name, screen->Width(), screen->Height(),
            [&](int32_t x, int32_t y) { return screen->FramePixel(x, y); });
    }
};

// The bitmap borrows the words: the vector must outlive it and must not grow while it is in use.
// Sizes are in pixels, so formats with an alpha word or runs have a word count that differs from
// width times height.
PegBitmap bitmapOf(std::vector<uint16_t>& words, uint8_t flags, int32_t width, int32_t height,
                   uint32_t transparent = 0) {
    PegBitmap b;
    b.flags = flags;
    b.width = uint16_t(width);
    b.height = uint16_t(height);
    b.transparentColor = transparent;
    b.pixels = reinterpret_cast<uint8_t*>(words.data());
    return b;
}

// Column plus row decides the colour: with w = 6, i = 7 is column 1 of row 1, an even sum, so it
// gets a.
std::vector<uint16_t> checker(int32_t w, int32_t h, uint16_t a, uint16_t b) {
    std::vector<uint16_t> p;
    for (int32_t i = 0; i < w * h; ++i)
        p.push_back((i % w + i / w) % 2 == 0 ? a : b);
    return p;
}

// The fixture font, one record per pixel depth, characters 'A' and 'B'.
struct TestFonts {
    struct Record {
        std::vector<uint16_t> offsets;
        std::vector<uint8_t> glyphs;
        // Points into the two vectors above, so they must not be resized once the font is set up,
        // and a copied record would still point at the original's data.
        PegFont font;
    };
    std::map<int, Record> byBits;

    // A glyph in the fixture is a header line followed by exactly six rows of hex digits, one
    // digit to a pixel. Blank lines and comments are skipped only between glyphs. Glyphs are
    // placed by their order in the file, not by the character in the header, so 'A' has to come
    // before 'B' at each depth.
    TestFonts() {
        std::ifstream in(std::string(QUELO_SOURCE_DIR) + "/tests/fixtures/screen/test_font.txt");
        std::map<int, std::vector<std::vector<std::string>>> rows; // bits -> glyphs -> rows
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream words(line);
            std::string tag, ch;
            int bits = 0, width = 0;
            words >> tag >> ch >> bits >> width;
            std::vector<std::string> glyph(6);
            for (auto& r : glyph)
                std::getline(in, r);
            rows[bits].push_back(glyph);
        }
        for (auto& [bits, glyphs] : rows) {
            Record& r = byBits[bits];
            int32_t columns = 0;
            for (auto& g : glyphs) {
                // The glyphs of one depth lie side by side in a single strip, and an offset is a
                // column in it, not a byte. The first row sets the glyph's width; a longer row
                // further down would run into its neighbour.
                r.offsets.push_back(uint16_t(columns));
                columns += int32_t(g[0].size());
            }
            // One more offset marks the end of the strip, so the last glyph's width can be found
            // like the others, as the difference of two offsets.
            r.offsets.push_back(uint16_t(columns));
            // Rounded up to whole bytes: 11 columns at 2 bits are 22 bits and take 3 bytes.
            const int32_t bytesPerRow = (columns * bits + 7) / 8;
            r.glyphs.assign(size_t(bytesPerRow) * 6, 0);
            for (size_t i = 0; i < glyphs.size(); ++i) {
                for (int32_t y = 0; y < 6; ++y) {
                    for (size_t x = 0; x < glyphs[i][size_t(y)].size(); ++x) {
                        const int32_t value =
                            std::stoi(std::string(1, glyphs[i][size_t(y)][x]), nullptr, 16);
                        const int32_t bit = (r.offsets[i] + int32_t(x)) * bits;
                        // Pixels are packed from the high bit down. At 2 bits, column 5 starts at
                        // bit 10: byte 1, shifted left by 8 - 2 - 2 = 4. The depth must divide 8,
                        // so that no pixel straddles two bytes, and a digit must fit the depth or
                        // it spills into the pixel before it.
                        r.glyphs[size_t(y * bytesPerRow + bit / 8)] |=
                            uint8_t(value << (8 - bits - bit % 8));
                    }
                }
            }
            r.font.bitsPerPixel = uint8_t(bits);
            r.font.height = 6;
            r.font.firstChar = 'A';
            r.font.lastChar = 'B';
            r.font.bytesPerRow = uint16_t(bytesPerRow);
            r.font.offsets = r.offsets.data();
            r.font.glyphs = r.glyphs.data();
        }
    }
    // Ask only for depths the fixture has: the map's operator[] would add an empty record for
    // another one. Map entries don't move, so the pointer stays good as long as the TestFonts
    // object lives.
    const PegFont* font(int bits) { return &byBits[bits].font; }
};

TEST(L16ScreenTest, LinesMatchReference) {
    Screen s(64, 48);
    s.draw([](L16Screen& d) {
        const PegRect every(0, 0, 63, 47);
        d.RectFill(every, kDarkGrey);
        d.Line(3, 3, 60, 20, every, kRed, 1);
        d.Line(3, 40, 50, 10, every, kGreen, 3);
        d.Line(10, 5, 20, 45, every, kYellow, 2);
        // Both ends lie outside the clip rectangle, and the clip is smaller than the screen, so
        // the line has to stop at the rectangle's edges and not at the screen's.
        d.Line(-10, -10, 70, 50, PegRect(8, 8, 55, 39), kWhite, 1);
        d.Line(40, 2, 40, 30, every, kBlue, 3);
        d.Line(30, 35, 62, 35, every, kCyan, 2);
        d.HorizontalLine(5, 58, 44, kCyan, 2);
        d.VerticalLine(2, 45, 61, kWhite, 3);
        // The XOR lines depend on what is already there, so moving them before the lines they
        // cross would change the frame. This one runs off both sides; the next has its ends given
        // bottom first.
        d.HorizontalLineXOR(-3, 70, 30);
        d.VerticalLineXOR(47, 1, 32);
        d.PatternLine(0, 25, 63, 25, every, kWhite, 1, 0xF0F0F0F0);
        d.PatternLine(5, 47, 40, 12, every, kRed, 2, 0xFF33FF33);
    });
    s.expectFrame("lines");
}

TEST(L16ScreenTest, FillsMatchReference) {
    Screen s(64, 48);
    s.draw([](L16Screen& d) {
        d.RectFill(PegRect(0, 0, 63, 47), kBlack);
        d.RectFill(PegRect(4, 4, 30, 20), kRed);
        d.Rectangle(PegRect(10, 10, 50, 40), kYellow, 1);
        d.Rectangle(PegRect(20, 15, 62, 46), kGreen, 3);
        // Reaches past the left and bottom edges; only columns 0 to 8 and rows 30 to 47 can be
        // drawn.
        d.RectFill(PegRect(-5, 30, 8, 60), kCyan);
    });
    s.expectFrame("fills");
}

TEST(L16ScreenTest, CirclesMatchReference) {
    Screen s(64, 48);
    s.draw([](L16Screen& d) {
        d.RectFill(PegRect(0, 0, 63, 47), kDarkGrey);
        d.Circle(20, 20, 10, kRed, 1);
        d.Circle(40, 24, 15, kGreen, 3);
        d.Circle(10, 38, 6, kYellow, 7); // wider than the radius: the disc
        d.Circle(60, 4, 12, kWhite, 2);  // partly off the screen
        d.Circle(50, 44, 0, kCyan, 1);
    });
    s.expectFrame("circles");
}

// The overlay's uses: rotation marks given both ways round, the halves of
// a circle, and angles outside 0 to 359.
TEST(L16ScreenTest, ArcsAndPolygonsMatchReference) {
    Screen s(64, 48);
    s.draw([](L16Screen& d) {
        d.RectFill(PegRect(0, 0, 63, 47), kDarkGrey);
        d.Arc(12, 12, 10, 0, 260, kRed, 3);
        d.Arc(36, 12, 10, 260, 0, kGreen, 3);
        d.Arc(10, 36, 8, 270, 90, kYellow, 2);
        // -90 is 270 once brought into range, so this is the same half as the yellow arc before
        // it, in another place and colour.
        d.Arc(30, 36, 8, -90, 90, kWhite, 2);
        d.Arc(58, 40, 9, 180, 360, kCyan, 1); // partly off the screen
        const PegPoint triangle[] = {{50, 2}, {63, 14}, {44, 22}};
        d.Polygon(triangle, 3, kBlue);
    });
    s.expectFrame("arcs");
}

TEST(L16ScreenTest, PatternZeroDrawsNothing) {
    Screen s(64, 48);
    s.draw([](L16Screen& d) {
        d.RectFill(PegRect(0, 0, 63, 47), kBlack);
        // No bit of the pattern is set, so even a line two pixels thick has to leave the black
        // fill whole.
        d.PatternLine(0, 10, 63, 30, PegRect(0, 0, 63, 47), kWhite, 2, 0);
    });
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x)
            ASSERT_EQ(s.screen->FramePixel(x, y), kBlack) << x << ", " << y;
}

TEST(L16ScreenTest, BitmapsMatchReference) {
    std::vector<uint16_t> plain;
    // Column 3 holds the transparent value in each row, so the grey behind shows through between
    // red (rows 0 to 2) and blue (rows 3 to 5).
    for (int32_t i = 0; i < 7 * 6; ++i)
        plain.push_back(i % 7 == 3 ? 0x0001 : (i / 7 < 3 ? kRed : kBlue));
    // A count word holds one less than the number of pixels, and its top bit marks literals
    // instead of a run. Here that is 13 green, 5 literals and 22 white, 40 in all for 10 by 4.
    // Runs carry on over row ends.
    std::vector<uint16_t> rle = {12,    kGreen, 0x8004, kRed, kYellow,
                                 kBlue, kCyan,  kBlack, 21,   kWhite};
    // Two words to a pixel, colour then alpha, with the alpha in the high byte. Each row steps
    // through 0, 64, 128 and 255, two columns apiece.
    std::vector<uint16_t> alpha;
    for (int32_t i = 0; i < 24; ++i) {
        const uint16_t a[4] = {0, 64, 128, 255};
        alpha.push_back(kWhite);
        alpha.push_back(uint16_t(a[(i % 8) / 2] << 8));
    }
    // Alpha follows each colour here too, but as a plain number, not shifted up. Six red pixels at
    // 128 and two blue literals at 0 and 200 fill 4 by 2.
    std::vector<uint16_t> rleAlpha = {5, kRed, 128, 0x8001, kBlue, 0, kBlue, 200};
    std::vector<uint8_t> plain8;
    const uint8_t indices[4] = {21, 247, 1, 7};
    for (int32_t i = 0; i < 16; ++i)
        plain8.push_back(indices[i % 4]);
    // The same scheme in bytes, with 0x80 as the literal mark: 4 of index 30, 3 literals, then 9
    // of index 0, which makes 16 for 4 by 4.
    std::vector<uint8_t> rle8 = {3, 30, 0x82, 0, 200, 0, 8, 0};
    std::vector<uint16_t> corner = checker(6, 6, kYellow, kBlack);
    std::vector<uint16_t> far = checker(6, 6, kCyan, kRed);

    Screen s(64, 48);
    s.draw([&](L16Screen& d) {
        d.RectFill(PegRect(0, 0, 63, 47), kGrey);
        PegBitmap b = bitmapOf(plain, kBitmapTransparent, 7, 6, 0x0001);
        d.Bitmap(PegPoint{2, 2}, &b);
        b = bitmapOf(rle, kBitmapRle, 10, 4);
        d.Bitmap(PegPoint{12, 2}, &b);
        // The left four columns are off the screen, but their runs must still be counted or the
        // visible pixels would shift. The next one loses its right four columns instead.
        d.Bitmap(PegPoint{-4, 20}, &b);
        d.Bitmap(PegPoint{58, 26}, &b);
        b = bitmapOf(alpha, kBitmapAlpha, 8, 3);
        d.Bitmap(PegPoint{24, 2}, &b);
        b = bitmapOf(rleAlpha, kBitmapRle | kBitmapAlpha, 4, 2);
        d.Bitmap(PegPoint{34, 2}, &b);
        PegBitmap b8;
        b8.bitsPerPixel = 8;
        b8.width = 8;
        b8.height = 2;
        b8.pixels = plain8.data();
        d.Bitmap(PegPoint{2, 12}, &b8);
        // The depth of 8 stays from the bitmap above; flags, size and pixels are replaced.
        b8.flags = kBitmapRle | kBitmapTransparent;
        b8.width = b8.height = 4;
        b8.pixels = rle8.data();
        d.Bitmap(PegPoint{12, 12}, &b8);
        d.Bitmap(PegPoint{62, -2}, &b8);
        b = bitmapOf(corner, 0, 6, 6);
        d.Bitmap(PegPoint{-3, 40}, &b);
        b = bitmapOf(far, 0, 6, 6);
        d.Bitmap(PegPoint{60, 44}, &b);
    });
    s.expectFrame("bitmaps");
}

TEST(L16ScreenTest, TextMatchesReference) {
    TestFonts fonts;
    Screen s(64, 48);
    s.draw([&](L16Screen& d) {
        d.RectFill(PegRect(0, 0, 63, 47), kDarkGrey);
        // '?' lies outside the font's 'A' to 'B', so this string has a character without a glyph
        // between two that have one.
        d.DrawText(PegPoint{2, 2}, u"AB?A", fonts.font(1), kWhite, kRed, false);
        d.DrawText(PegPoint{2, 10}, u"BA", fonts.font(1), kYellow, kBlue, true);
        d.DrawText(PegPoint{2, 18}, u"AB", fonts.font(2), kWhite, kRed, false);
        d.DrawText(PegPoint{2, 26}, u"BAB", fonts.font(4), kYellow, kBlue, true);
        d.DrawText(PegPoint{2, 34}, u"AB", fonts.font(4), kWhite, kBlack, false);
        d.DrawText(PegPoint{56, 40}, u"ABA", fonts.font(4), kCyan, kRed, true);
    });
    s.expectFrame("text");
}

TEST(L16ScreenTest, PaletteIndicesGiveTheirColours) {
    // Red steps by 1 and green by 6 from index 16, so 16 + 5 + 6 * 5 = 51 is full red and green,
    // yellow. From 232 the greys rise by 17: 232 + 8 is 136 and 247, the fifteenth step, is 255.
    struct Case {
        uint8_t index;
        COLORVAL color;
    } cases[] = {{21, 0xF800},
                 {247, 0xFFFF},
                 {1, 0xB800},
                 {7, 0xC618},
                 {8, 0x8410},
                 {0, 0x0000},
                 {16 + 5 + 6 * 5, 0xFFE0},
                 {232 + 8, Rgb565(136, 136, 136)}};
    Screen s(16, 4);
    for (const Case& c : cases) {
        EXPECT_EQ(s.screen->PaletteColor(c.index), c.color) << int(c.index);
        uint8_t index = c.index;
        PegBitmap b;
        b.bitsPerPixel = 8;
        b.width = b.height = 1;
        b.pixels = &index;
        // Drawing a single pixel checks that the bitmap path uses the same colours as the direct
        // lookup.
        s.draw([&](L16Screen& d) { d.Bitmap(PegPoint{3, 1}, &b); });
        EXPECT_EQ(s.screen->FramePixel(3, 1), c.color) << int(c.index);
    }
}

TEST(L16ScreenTest, FlushPresentsExactlyTheDirtyRows) {
    struct Case {
        const char* what;
        PegRect dirty;
        HostRect presented;
    } cases[] = {
        {"rows 10 to 20", PegRect(0, 10, 399, 20), {0, 10, 399, 20}},
        {"the whole screen, last row included", PegRect(0, 0, 399, 299), {0, 0, 399, 299}},
        {"the last row alone", PegRect(5, 299, 7, 299), {5, 299, 7, 299}},
        {"a rectangle reaching past the screen", PegRect(390, 290, 420, 330), {390, 290, 399, 299}},
    };
    for (const Case& c : cases) {
        // A new screen for each case, so that the host has one frame recorded and pixels outside
        // the dirty area are still black.
        Screen s(400, 300);
        s.screen->Invalidate(c.dirty);
        s.screen->BeginDraw(s.pm);
        // Asks for far more than the dirty area, so any failure to clip shows as red outside it.
        s.screen->RectFill(s.screen->ScreenRect(), kRed);
        s.screen->EndDraw();
        ASSERT_EQ(s.host.presents.size(), 1u) << c.what;
        const FakeHost::Presented& p = s.host.presents[0];
        EXPECT_EQ(p.rect.top, c.presented.top) << c.what;
        EXPECT_EQ(p.rect.bottom, c.presented.bottom) << c.what;
        EXPECT_EQ(p.rect.left, c.presented.left) << c.what;
        EXPECT_EQ(p.rect.right, c.presented.right) << c.what;
        // Drawing is clipped to the dirty area: the row above it stays black.
        if (c.dirty.top > 0) {
            EXPECT_EQ(p.frame[size_t((c.dirty.top - 1) * 400 + c.dirty.left)], kBlack) << c.what;
        }
        // The bottom row is part of the rectangle. For the last row alone this reads row 299,
        // which a loop stopping one short would leave black.
        EXPECT_EQ(p.frame[size_t(c.presented.bottom * 400 + c.presented.left)], kRed) << c.what;
        EXPECT_EQ(s.screen->DirtyCount(), 0) << c.what;
    }
}

TEST(L16ScreenTest, PresentsOncePerOutermostPassAndNotWithoutDirtyArea) {
    Screen s(40, 30);
    // Nothing has been invalidated yet, so this pass must end without a present.
    s.screen->BeginDraw(s.pm);
    s.screen->EndDraw();
    EXPECT_TRUE(s.host.presents.empty());

    s.screen->Invalidate(PegRect(1, 1, 5, 5));
    s.screen->BeginDraw(s.pm);
    s.screen->BeginDraw(s.pm);
    s.screen->EndDraw();
    EXPECT_TRUE(s.host.presents.empty());
    s.screen->EndDraw();
    EXPECT_EQ(s.host.presents.size(), 1u);
}

TEST(L16ScreenTest, PassStackIsBoundedAtBothEnds) {
    Screen s(40, 30);
    s.screen->Invalidate(s.screen->ScreenRect());
    // Goes beyond the slots for saved passes. The depth is still counted past that limit, so
    // begins and ends have to stay paired.
    for (int32_t i = 0; i < kMaxSavedPasses + 5; ++i)
        s.screen->BeginDraw(s.pm);
    EXPECT_EQ(s.screen->OpenPasses(), kMaxSavedPasses + 5);
    s.screen->PutPixel(3, 3, kGreen); // deeper passes keep the last saved view
    // One end fewer than the begins: the outermost pass is still open and nothing may reach the
    // host yet.
    for (int32_t i = 0; i < kMaxSavedPasses + 4; ++i)
        s.screen->EndDraw();
    EXPECT_TRUE(s.host.presents.empty());
    s.screen->EndDraw();
    ASSERT_EQ(s.host.presents.size(), 1u);
    EXPECT_EQ(s.host.presents[0].frame[3 * 40 + 3], kGreen);
    s.screen->EndDraw(); // an extra end is ignored
    EXPECT_EQ(s.screen->OpenPasses(), 0);
    EXPECT_EQ(s.host.presents.size(), 1u);
}

TEST(L16ScreenTest, CaptureIsClippedToTheTargetOnEverySide) {
    struct Case {
        const char* what;
        PegRect asked;
        PegRect kept;
    } cases[] = {
        {"inside", PegRect(2, 3, 5, 7), PegRect(2, 3, 5, 7)},
        {"past the left and top", PegRect(-4, -2, 3, 2), PegRect(0, 0, 3, 2)},
        {"past the right and bottom", PegRect(35, 25, 60, 50), PegRect(35, 25, 39, 29)},
        {"past every side", PegRect(-10, -10, 100, 100), PegRect(0, 0, 39, 29)},
        {"wholly outside", PegRect(50, 50, 60, 60), PegRect()},
    };
    Screen s(40, 30);
    s.draw([](L16Screen& d) {
        // Each row has a colour of its own, y * 64, so a captured pixel tells which row it came
        // from.
        for (int32_t y = 0; y < 30; ++y)
            d.HorizontalLine(0, 39, y, COLORVAL(y * 64), 1);
    });
    for (const Case& c : cases) {
        PegCapture cap;
        s.screen->Capture(cap, c.asked);
        EXPECT_EQ(cap.valid, !c.kept.IsEmpty()) << c.what;
        if (!cap.valid)
            continue;
        EXPECT_EQ(cap.rect, c.kept) << c.what;
        ASSERT_EQ(cap.pixels.size(), size_t(c.kept.Width() * c.kept.Height())) << c.what;
        // The last pixel comes from the bottom row kept. Past the left and top, 4 by 3 = 12 pixels
        // are kept and the last is 2 * 64 = 128.
        EXPECT_EQ(cap.pixels.back(), COLORVAL(c.kept.bottom * 64)) << c.what;
    }
}

TEST(L16ScreenTest, RectMoveCopiesTheSourceToTheDestination) {
    Screen s(40, 30);
    s.draw([](L16Screen& d) {
        d.RectFill(PegRect(0, 0, 39, 29), kBlack);
        d.RectFill(PegRect(0, 0, 4, 4), kRed);
        // The move is 20 right and 10 down, measured from the unclipped corner, so red at 0 to 4
        // lands on columns 20 to 24 and rows 10 to 14. Placing the clipped part at 18, 8 instead
        // would turn 19, 9 red.
        d.RectMove(PegRect(-2, -2, 4, 4), PegPoint{18, 8}); // the clipped part moves as well
    });
    EXPECT_EQ(s.screen->FramePixel(20, 10), kRed);
    EXPECT_EQ(s.screen->FramePixel(24, 14), kRed);
    EXPECT_EQ(s.screen->FramePixel(19, 9), kBlack);
    EXPECT_EQ(s.screen->FramePixel(25, 15), kBlack);
}

TEST(L16ScreenTest, BitmapPassDrawsIntoTheBitmapAndIsRefusedWhenItCannotOpen) {
    Screen s(40, 30);
    PegBitmap* b = s.screen->CreateBitmap(6, 4, false);
    PegBitmap* other = s.screen->CreateBitmap(2, 2, true);
    PegBitmap empty;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(s.screen->CreateBitmap(0, 5, false), nullptr);
    EXPECT_EQ(s.screen->GetPixel(other, 1, 1), kTransparentPixel);
    // A bitmap without pixels can't be drawn into. A refused begin opens no pass and so must not
    // be paired with an end.
    EXPECT_FALSE(s.screen->BeginDraw(s.pm, &empty));

    ASSERT_TRUE(s.screen->BeginDraw(s.pm, b));
    // Only one bitmap can be open at a time; the refusal leaves the first as the target.
    EXPECT_FALSE(s.screen->BeginDraw(s.pm, other));
    EXPECT_EQ(s.screen->View(), PegRect(0, 0, 5, 3));
    s.screen->RectFill(PegRect(-5, -5, 50, 50), kBlue);
    s.screen->EndDraw(b);
    // A single end is enough, which shows that neither refused begin was counted.
    EXPECT_EQ(s.screen->OpenPasses(), 0);
    EXPECT_EQ(s.screen->GetPixel(b, 5, 3), kBlue);
    EXPECT_EQ(s.screen->FramePixel(0, 0), kBlack);
    EXPECT_TRUE(s.host.presents.empty());
    s.screen->DestroyBitmap(b);
    s.screen->DestroyBitmap(other);
}

TEST(L16ScreenTest, WindowsWithBuffersOfTheirOwnAreComposited) {
    struct Case {
        const char* what;
        uint8_t mode;
        int32_t alpha;
        COLORVAL painted;   // where the window drew white
        COLORVAL untouched; // where its buffer kept the transparent value
    } cases[] = {
        {"blended at 64 over black: half intensity, value 1 shows the frame", kBufferBlended, 64,
         COLORVAL((15 << 11) | (31 << 5) | 15), kGreen},
        {"opaque: the buffer as it is", kBufferOpaque, 64, kWhite, kTransparentPixel},
    };
    // At alpha 64 white over black gives 31 / 2 = 15 for red and blue and 63 / 2 = 31 for green,
    // rounded down. Blending skips buffer pixels that hold the transparent value, while an opaque
    // window sends even those to the host.
    for (const Case& c : cases) {
        Screen s(40, 30);
        auto* w = new PegWindow(PegRect(10, 10, 29, 19));
        s.pm->Add(w);
        w->CreatePixelBuffer(c.mode, c.alpha);
        s.screen->Invalidate(s.screen->ScreenRect());
        s.screen->BeginDraw(s.pm);
        s.screen->RectFill(s.screen->ScreenRect(), kBlack);
        s.screen->RectFill(PegRect(15, 15, 15, 15), kGreen); // under the window's untouched part
        // The window's pass is nested in the manager's, so both buffers are filled before the one
        // present. Coordinates stay those of the screen, though the pixels go to the window's
        // buffer.
        s.screen->BeginDraw(w);
        s.screen->RectFill(PegRect(10, 10, 14, 19), kWhite);
        s.screen->EndDraw();
        s.screen->EndDraw();
        ASSERT_EQ(s.host.presents.size(), 1u) << c.what;
        const auto& shown = s.host.presents[0].frame;
        EXPECT_EQ(shown[12 * 40 + 12], c.painted) << c.what;
        EXPECT_EQ(shown[15 * 40 + 15], c.untouched) << c.what;
        EXPECT_EQ(shown[5 * 40 + 5], kBlack) << c.what;            // outside the window
        EXPECT_EQ(s.screen->FramePixel(12, 12), kBlack) << c.what; // it drew into its own buffer
    }
}

// Frames presented while no window has a buffer of its own are the frame
// buffer itself; a window with a buffer shown later is composited over all
// of them, not over what was composited last.
TEST(L16ScreenTest, AWindowWithABufferShownAfterPlainFramesIsCompositedOverTheLatestFrame) {
    Screen s(40, 30);
    s.draw([](L16Screen& screen) { screen.RectFill(screen.ScreenRect(), kBlack); });
    // Only the corner is dirty, so the second frame has to keep the black of the first elsewhere.
    s.screen->Invalidate(PegRect(0, 0, 4, 4));
    s.screen->BeginDraw(s.pm);
    s.screen->RectFill(PegRect(0, 0, 4, 4), kRed);
    s.screen->EndDraw();
    auto* w = new PegWindow(PegRect(10, 10, 29, 19));
    // Opaque mode takes no account of the alpha: with 0 the window still shows in full.
    w->CreatePixelBuffer(kBufferOpaque, 0);
    s.pm->Add(w);
    // The red corner isn't in this dirty area. It reaches the third frame only if compositing
    // starts from the whole frame buffer, not just from what this pass touched.
    s.screen->Invalidate(w->Rect());
    s.screen->BeginDraw(w);
    s.screen->RectFill(w->Rect(), kWhite);
    s.screen->EndDraw();
    ASSERT_EQ(s.host.presents.size(), 3u);
    const auto& shown = s.host.presents[2].frame;
    EXPECT_EQ(shown[2 * 40 + 2], kRed);    // the frame drawn before the window came
    EXPECT_EQ(shown[12 * 40 + 12], kWhite); // the window's own buffer
    EXPECT_EQ(shown[25 * 40 + 35], kBlack);
    EXPECT_EQ(s.host.presents[1].frame[2 * 40 + 2], kRed);
}

TEST(L16ScreenTest, ResizeMakesTheSizeEvenAndTellsTheTopWindows) {
    // Counts the resize messages and passes each message on, so the usual handling still takes
    // place.
    struct Child : PegThing {
        using PegThing::PegThing;
        int resized = 0;
        int Message(const PegMessage& m) override {
            resized += m.type == kMsgResize;
            return PegThing::Message(m);
        }
    };
    Screen s(40, 30);
    auto* child = new Child(PegRect(0, 0, 9, 9));
    s.pm->Add(child);
    // Odd sizes are rounded down to even ones, 401 by 301 to 400 by 300. The resize presents by
    // itself; the test opens no pass.
    s.screen->Resize(401, 301);
    EXPECT_EQ(s.screen->Width(), 400);
    EXPECT_EQ(s.screen->Height(), 300);
    EXPECT_EQ(s.screen->CentringOffset(), (PegPoint{0, 0}));
    EXPECT_EQ(s.pm->Rect(), PegRect(0, 0, 399, 299));
    EXPECT_EQ(child->resized, 1);
    ASSERT_EQ(s.host.presents.size(), 1u);
    EXPECT_EQ(s.host.presents[0].rect.bottom, 299);
}

TEST(L16ScreenTest, PointerTypesSetTheDesktopShapeUpToTheCross) {
    Screen s(40, 30);
    s.screen->SetPointerType(kPointerIBeam);
    EXPECT_EQ(s.host.pointerShape, kPointerIBeam);
    // A type past the cross is ignored, and the shape set before stays.
    s.screen->SetPointerType(9);
    EXPECT_EQ(s.host.pointerShape, kPointerIBeam);
}

} // namespace
