/*
 * Draws three short CJK titles in black on a yellow bar through the widget code, then scans the
 * frame pixel by pixel. The scan yields an ink count, a count of blended shades and the bounding
 * box of the ink. ImageMagick, run through a Python script, renders the same string from a font
 * file, and the two ink boxes must agree within two pixels each way.
 */
#include "platform/peg/PegPrompt.h"
#include "support/FrameScreen.h"
#include "support/PythonOracle.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

constexpr COLORVAL kYellow = 0xFFE0, kBlack = 0;
const PegRect kTitleBar(0, 0, 199, 23);

// Encodes each 16-bit unit by itself, so the input must hold no surrogate pairs. For example
// 0x4FE1 takes the three-byte branch and becomes E4 BF A1.
std::string utf8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The ink box of the text as ImageMagick draws it from the same font file at
// the size the wide font is made at (its ascender and descender filling 16
// rows): "width height".
std::string referenceInk(const std::string& text) {
    // At density 72 a point is one pixel, so the computed pixel size can serve as the point size;
    // the trim then cuts the label down to its ink.
    return RunPython("wide_ink", R"(
import struct, subprocess, sys
path = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
data = open(path, "rb").read()
face = struct.unpack(">I", data[12:16])[0] if data[:4] == b"ttcf" else 0
tables = {}
for i in range(struct.unpack(">H", data[face + 4:face + 6])[0]):
    entry = face + 12 + 16 * i
    tables[data[entry:entry + 4]] = struct.unpack(">I", data[entry + 8:entry + 12])[0]
units = struct.unpack(">H", data[tables[b"head"] + 18:tables[b"head"] + 20])[0]
ascender, descender = struct.unpack(">hh", data[tables[b"hhea"] + 4:tables[b"hhea"] + 8])
pixels = round(16 * units / (ascender - descender))
text = bytes.fromhex(sys.argv[1]).decode("utf-8")
print(subprocess.run(["convert", "-font", path, "-density", "72", "-pointsize", str(pixels),
                      "label:" + text, "-trim", "-format", "%w %h", "info:"],
                     capture_output=True, text=True).stdout)
)",
                     [&] {
                         // Hex keeps the argument plain ASCII. Bytes below 16 get a leading zero
                         // because fromhex needs two digits per byte.
                         std::ostringstream hex;
                         for (unsigned char c : text)
                             hex << std::hex << (c < 16 ? "0" : "") << int(c);
                         return hex.str();
                     }());
}

// A title bar as the screens make it: black text in the wide font on yellow.
TEST(L16TextTest, WideTitleOnYellowIsAntiAliasedAndAsLargeAsTheFontDrawsIt) {
    ASSERT_NE(WideFont(), nullptr);
    for (const std::u16string text : {u"バーコード種類", u"条码类型", u"信息"}) {
        FrameScreen frame;
        // No frame is drawn, since a border pixel would be counted as ink below.
        PegPrompt title(kTitleBar, text.c_str(), 0, kFrameNone | kJustifyCenter, WideFont());
        title.SetColor(kYellow);
        title.SetTextColors(kBlack, kBlack);
        frame.draw(&title);

        int32_t ink = 0, blended = 0, offLine = 0;
        // Starts inside out, so the first ink pixel sets all four sides.
        PegRect box(kTitleBar.right, kTitleBar.bottom, kTitleBar.left, kTitleBar.top);
        for (int32_t y = kTitleBar.top; y <= kTitleBar.bottom; ++y) {
            for (int32_t x = kTitleBar.left; x <= kTitleBar.right; ++x) {
                const COLORVAL c = frame.at(x, y);
                if (c == kYellow)
                    continue;
                ++ink;
                box.left = int16_t(std::min<int32_t>(box.left, x));
                box.right = int16_t(std::max<int32_t>(box.right, x));
                box.top = int16_t(std::min<int32_t>(box.top, y));
                box.bottom = int16_t(std::max<int32_t>(box.bottom, y));
                if (c != kBlack)
                    ++blended;
                // Between black and yellow: no blue, red as far as green.
                const double red = (c >> 11) / 31.0, green = ((c >> 5) & 63) / 63.0;
                // The tolerance absorbs the rounding of 5-bit red against 6-bit green: 0x8400
                // gives 16/31 = 0.516 and 32/63 = 0.508, which passes.
                if ((c & 31) != 0 || std::abs(red - green) > 0.05)
                    ++offLine;
            }
        }
        const std::string name = utf8(text);
        ASSERT_GT(ink, 0) << name;
        EXPECT_GT(blended * 4, ink) << name << ": edges are not blended with the yellow";
        EXPECT_EQ(offLine, 0) << name << ": a pixel is not a shade between the two colours";
        // These stay 0 if the script prints nothing, and the assertion below then stops the test.
        int32_t width = 0, height = 0;
        std::istringstream(referenceInk(name)) >> width >> height;
        ASSERT_GT(width, 0) << name << ": no reference";
        EXPECT_NEAR(box.Width(), width, 2) << name;
        EXPECT_NEAR(box.Height(), height, 2) << name;
        EXPECT_LE(box.Width(), TextWidth(text.c_str(), WideFont())) << name;
    }
}

} // namespace
