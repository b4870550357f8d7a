// Runs under an X server (tests/xvfb/with-display): the base units are
// measured with the fonts as the screen draws them.

#include "platform/mfc/DialogUnits.h"

#include "support/PythonOracle.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>

namespace {

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Metrics {
    int width = 0;
    int ascent = 0;
    int descent = 0;
};

// ImageMagick's FreeType measure of the letters in DejaVu Sans at this many pixels.
Metrics measuredByImageMagick(long pixels) {
    const std::string line = FirstOutputLine(
        "convert -density 72 -font " + std::string(kDejaVuSans) + " -pointsize " +
        std::to_string(pixels) + " -debug annotate xc: -annotate 0 '" + kLetters +
        "' null: 2>&1 | grep -o 'width: [0-9]*; height: [0-9]*; ascent: [0-9]*; descent: -*[0-9]*'");
    Metrics m;
    int height = 0;
    std::sscanf(line.c_str(), "width: %d; height: %d; ascent: %d; descent: %d", &m.width, &height,
                &m.ascent, &m.descent);
    return m;
}

TEST(DialogUnitsTest, TemplateFontIsItsPointsAtTheScreensPixelsPerInch) {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display";
    // The X server's 96 pixels per inch; the heights worked by hand.
    const struct {
        int points;
        long height;
    } cases[] = {{8, -11}, {10, -13}, {13, -17}};
    for (const auto& c : cases)
        EXPECT_EQ(AfxDialogFont(c.points, "MS Sans Serif").lfHeight, c.height) << c.points;
}

// Across: the letters' width / 26, plus one, halved; down: ascent and descent.
TEST(DialogUnitsTest, BaseUnitsAreTheStandInFontsAverageLetterAndLineHeight) {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display";
    for (const int points : {8, 10, 13}) {
        const LOGFONT font = AfxDialogFont(points, "MS Sans Serif");
        const Metrics reference = measuredByImageMagick(-font.lfHeight);
        ASSERT_GT(reference.width, 0) << points;
        const DialogBaseUnits units = AfxDialogBaseUnits(font);
        EXPECT_EQ(units.x, (reference.width / 26 + 1) / 2) << points;
        EXPECT_EQ(units.y, reference.ascent - reference.descent) << points;
    }
}

// Base units 6 x 13: x times 6/4, y times 13/8, rounded to the nearest pixel.
TEST(DialogUnitsTest, DialogUnitsBecomePixelsAtBaseUnitsSixByThirteen) {
    const CRect dialog = MapDialogRect({6, 13}, 0, 0, 289, 218);
    EXPECT_EQ(dialog.Width(), 434);
    EXPECT_EQ(dialog.Height(), 354);
    const CRect copy = MapDialogRect({6, 13}, 42, 164, 198, 21);
    EXPECT_EQ(copy.left, 63);
    EXPECT_EQ(copy.top, 267);
    EXPECT_EQ(copy.Width(), 297);
    EXPECT_EQ(copy.Height(), 34);
}

} // namespace
