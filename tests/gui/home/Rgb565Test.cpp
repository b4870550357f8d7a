/*
 * Checks how grey and RGB332 bytes become 16-bit 5-6-5 pixels, and the drawing on top of that:
 * bitmap records, reversal, fills, overlays, windowed fetches and zoom crops. The byte conversions
 * are compared with a Python script over all 256 values; the other tests compare with values
 * worked out by hand. Several zoom tests draw from a ramp of rising pixel values, so that a wrong
 * offset shows as a wrong number. Each test builds its own buffers, and the drawing calls report
 * through a return value besides the pixels they write.
 */
#include "gui/home/Rgb565.h"

#include "support/PythonOracle.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

// Every grey and every RGB332 value as the python reference converts them,
// one line each: value, grey pixel, RGB332 pixel.
constexpr const char* kConversionScript = R"(
for v in range(256):
    grey = ((v >> 3) << 11) | ((v >> 2) << 5) | (v >> 3)
    if v == 0:
        rgb = 0
    elif v == 255:
        rgb = 0xFFFF
    else:
        red, green, blue = v >> 5, (v >> 2) & 7, v & 3
        rgb = (red << 13) | (green << 8) | (blue << 3)
    print(v, grey, rgb)
)";

TEST(Rgb565Test, GreyAndRgb332AgreeWithThePythonReferenceOverEveryValue) {
    WorkingFolder folder("rgb565");
    std::istringstream lines(RunPython("conversions", kConversionScript));
    std::vector<uint8_t> all(256);
    for (int32_t v = 0; v < 256; ++v)
        all[size_t(v)] = uint8_t(v);
    std::vector<COLORVAL> greys(256), colours(256);
    // The 256 bytes are passed as a 16 x 16 image only because the call wants a width and a
    // height; it hands back the pixel count, 16 * 16.
    ASSERT_EQ(256, GrayToRgb565Into(all.data(), greys.data(), 16, 16));
    Rgb332ArrayToRgb565(all.data(), colours.data(), 256);
    int32_t checked = 0;
    // One line of the script checks both the single-value functions and the array functions, so
    // the two ways cannot drift apart.
    for (int32_t v, grey, rgb; lines >> v >> grey >> rgb; ++checked) {
        EXPECT_EQ(grey, Gray8ToRgb565(uint8_t(v))) << v;
        EXPECT_EQ(rgb, Rgb332ToRgb565(uint8_t(v))) << v;
        EXPECT_EQ(grey, greys[size_t(v)]) << v;
        EXPECT_EQ(rgb, colours[size_t(v)]) << v;
    }
    // The loop stops at the first line it cannot read. Without this count an empty script output
    // would compare nothing and still pass.
    EXPECT_EQ(256, checked);
}

TEST(Rgb565Test, PacksAndConvertsTheValuesOfTheirEdges) {
    // The conversions run while the table is built. A channel beyond its 5, 6 or 5 bits makes the
    // whole pixel 0 instead of spilling into its neighbour. Grey 7 gives 7 >> 3 = 0 for red and
    // blue but 7 >> 2 = 1 for green, and 1 << 5 is 0x0020. RGB332 white is a case of its own:
    // shifting its bits alone would give 0xE718, not 0xFFFF.
    struct Case {
        const char* what;
        COLORVAL got, want;
    } cases[] = {
        {"MakeRgb565 white", MakeRgb565(31, 63, 31), 0xFFFF},
        {"MakeRgb565 red too large", MakeRgb565(32, 0, 0), 0},
        {"MakeRgb565 green too large", MakeRgb565(0, 64, 0), 0},
        {"MakeRgb565 blue too large", MakeRgb565(0, 0, 32), 0},
        {"MakeRgb565 dark blue", MakeRgb565(0, 0, 15), 0x000F},
        {"grey 255", Gray8ToRgb565(255), 0xFFFF},
        {"grey 7 gives green 1", Gray8ToRgb565(7), 0x0020},
        {"RGB332 pure green", Rgb332ToRgb565(0x1C), 0x0700},
        {"RGB332 black", Rgb332ToRgb565(0), 0x0000},
        {"RGB332 white", Rgb332ToRgb565(255), 0xFFFF},
        {"RGB332 pure red", Rgb332ToRgb565(0xE0), 0xE000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, c.got) << c.what;
}

TEST(Rgb565Test, BitmapConversionsFillTheirRecords) {
    const uint8_t grey[6] = {0, 7, 255, 8, 16, 128};
    COLORVAL out[6] = {};
    PegBitmap record;
    // A flag is set beforehand, so the 0 expected below proves that the conversion writes the
    // field.
    record.flags = 0x10;
    EXPECT_FALSE(GrayToRgb565Bitmap(grey, &record, nullptr, 3, 2));
    ASSERT_TRUE(GrayToRgb565Bitmap(grey, &record, out, 3, 2));
    EXPECT_EQ(0, record.flags);
    EXPECT_EQ(16, record.bitsPerPixel);
    EXPECT_EQ(3, record.width);
    EXPECT_EQ(2, record.height);
    // The grey conversion allocates nothing: the record points into the caller's buffer, which
    // must live as long as the record is used.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(out), record.pixels);
    EXPECT_EQ(0x0020, out[1]);

    uint8_t colours[4] = {0x1C, 0, 255, 0xE0};
    PegBitmap eight;
    eight.bitsPerPixel = 8;
    eight.flags = kBitmapTransparent;
    eight.width = 2;
    eight.height = 2;
    // The transparent colour is an RGB332 value here and has to be converted along with the
    // pixels, 255 to 0xFFFF, or it would no longer match them.
    eight.transparentColor = 255;
    eight.pixels = colours;
    PegBitmap sixteen;
    // Unlike the grey conversion, this one allocates the pixels itself and the caller owns them,
    // hence the std::free below.
    ASSERT_NE(0, Rgb332BitmapToRgb565(&eight, &sixteen));
    EXPECT_EQ(kBitmapTransparent, sixteen.flags);
    EXPECT_EQ(16, sixteen.bitsPerPixel);
    EXPECT_EQ(0xFFFFu, sixteen.transparentColor);
    const auto* pixels = reinterpret_cast<const COLORVAL*>(sixteen.pixels);
    EXPECT_EQ(0x0700, pixels[0]);
    EXPECT_EQ(0xE000, pixels[3]);
    std::free(sixteen.pixels);

    EXPECT_EQ(0, Rgb332BitmapToRgb565(&eight, nullptr));
    eight.flags = kBitmapRle;
    EXPECT_EQ(0, Rgb332BitmapToRgb565(&eight, &sixteen)) << "fewer bytes than pixels";
    // The RLE flag is taken away again, so that the last call can be refused only for its 16 bits
    // per pixel.
    eight.flags = 0;
    eight.bitsPerPixel = 16;
    EXPECT_EQ(0, Rgb332BitmapToRgb565(&eight, &sixteen));
}

TEST(Rgb565Test, FillsReversesAndComposes) {
    COLORVAL pixels[5] = {1, 2, 3, 4, 5};
    PegBitmap row;
    row.width = 5;
    row.height = 1;
    row.pixels = reinterpret_cast<uint8_t*>(pixels);
    ASSERT_TRUE(ReverseBitmap565(&row));
    EXPECT_EQ((std::vector<COLORVAL>{5, 4, 3, 2, 1}), std::vector<COLORVAL>(pixels, pixels + 5));
    // The reversal works on 16-bit pixels only; the same row declared as 8-bit is refused.
    row.bitsPerPixel = 8;
    EXPECT_FALSE(ReverseBitmap565(&row));

    // The row is 5, 4, 3, 2, 1 by now. Filling three pixels leaves the 2 and the last 1 standing,
    // which shows that the fill stops at its count.
    FillPixels0001(pixels, 3);
    EXPECT_EQ((std::vector<COLORVAL>{1, 1, 1, 2, 1}), std::vector<COLORVAL>(pixels, pixels + 5));
    FillPixels0001(pixels + 3, 0);
    EXPECT_EQ(2, pixels[3]);

    // The compose call takes no size, so all three buffers must hold a full overlay of
    // kOverlayWidth x kOverlayHeight pixels.
    const size_t n = size_t(kOverlayWidth) * kOverlayHeight;
    std::vector<COLORVAL> image(n, 0x1234), overlay(n, kTransparentPixel), out(n, 0);
    overlay[7] = 0xFFE0;
    EXPECT_EQ(nullptr, ComposeOverlay565(out.data(), nullptr, overlay.data()));
    EXPECT_EQ(out.data(), ComposeOverlay565(out.data(), image.data(), overlay.data()));
    EXPECT_EQ(0xFFE0, out[7]);
    EXPECT_EQ(0x1234, out[8]);
    // A missing overlay is allowed, a missing image is not. Pixel 7 goes from the overlay's 0xFFE0
    // back to the image's 0x1234.
    ComposeOverlay565(out.data(), image.data(), nullptr);
    EXPECT_EQ(0x1234, out[7]);
}

TEST(Rgb565Test, WindowedFetchIsBlackOutsideTheImageAndWhiteOutsideTheWindow) {
    // A 4 x 3 image whose window (1, 1)-(2, 2) holds 10, 11 / 20, 21.
    const COLORVAL window16[4] = {10, 11, 20, 21};
    const uint8_t window8[4] = {10, 11, 20, 21};
    // The index counts row by row through the 4-wide image. 5 is row 1, column 1, the window's
    // first pixel; 7 is row 1, column 3, right of the window and so white; 12 = 4 * 3 is one past
    // the last pixel and so black, as is -1.
    struct Case {
        int32_t index;
        COLORVAL want16;
        uint8_t want8;
    } cases[] = {{5, 10, 10}, {6, 11, 11}, {9, 20, 20}, {10, 21, 21}, {0, 0xFFFF, 255},
                 {7, 0xFFFF, 255}, {12, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.want16, GetWindowedPixel16(1, 1, 2, 2, window16, c.index, 4, 3)) << c.index;
        EXPECT_EQ(c.want8, GetWindowedPixel8(1, 1, 2, 2, window8, c.index, 4, 3)) << c.index;
    }
}

// Pixel i holds i + 1. A 376 x 240 image has 90,240 pixels, more than 16 bits can count, so there
// the values start over after 65,535.
std::vector<COLORVAL> ramp(int32_t width, int32_t height) {
    std::vector<COLORVAL> image(size_t(width) * height);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = COLORVAL(i + 1);
    return image;
}

TEST(Rgb565Test, ZoomCropAtFactorOneCopiesTheImageAndHandsBackItsCentre) {
    const std::vector<COLORVAL> image = ramp(376, 240);
    // With a destination as large as the image, only one position shows no outside. Every centre
    // asked for, even (-500, 900), is therefore moved to 376 / 2, 240 / 2.
    for (auto [cx, cy] : {std::pair{188, 120}, {0, 0}, {-500, 900}, {375, 239}}) {
        std::vector<COLORVAL> out(image.size(), 0);
        int32_t x = -1, y = -1;
        ASSERT_EQ(kZoomCropOk,
                  ZoomCrop16(image.data(), out.data(), cx, cy, 1, &x, &y, 376, 240, 376, 240));
        EXPECT_EQ(image, out) << cx << ", " << cy;
        EXPECT_EQ(188, x) << cx;
        EXPECT_EQ(120, y) << cy;
    }
}

TEST(Rgb565Test, ZoomCropByFourKeepsTheCentreInsideTheImage) {
    const std::vector<COLORVAL> image = ramp(376, 240);
    std::vector<COLORVAL> out(320 * 240);
    // At factor 4 the 320 x 240 destination shows 80 x 60 source pixels, so the centre column must
    // stay within 40 and 376 - 40 = 336. 39 and 337 lie just outside these limits. Row 120 needs
    // no moving and shows rows 90 to 149.
    for (int32_t cx : {-1000, 0, 39, 40, 188, 336, 337, 5000}) {
        int32_t x = 0, y = 0;
        ASSERT_EQ(kZoomCropOk,
                  ZoomCrop16(image.data(), out.data(), cx, 120, 4, &x, &y, 376, 240, 320, 240));
        EXPECT_GE(x, 40) << cx;
        EXPECT_LE(x, 336) << cx;
        EXPECT_EQ(std::min(std::max(cx, 40), 336), x) << cx;
        // The 80 columns around x, each four pixels wide.
        EXPECT_EQ(image[size_t(90) * 376 + size_t(x - 40)], out[0]) << cx;
        EXPECT_EQ(image[size_t(90) * 376 + size_t(x - 40)], out[3]) << cx;
        EXPECT_EQ(image[size_t(90) * 376 + size_t(x - 39)], out[4]) << cx;
        EXPECT_EQ(image[size_t(149) * 376 + size_t(x + 39)], out[320 * 240 - 1]) << cx;
    }
}

TEST(Rgb565Test, ZoomCropRefusesWhatItCannotDrawAndLeavesTheDestination) {
    const std::vector<COLORVAL> image = ramp(8, 4);
    struct Case {
        const char* what;
        int32_t f, width, height, destinationWidth, destinationHeight;
    } cases[] = {
        {"factor 0", 0, 8, 4, 8, 4},
        {"negative factor", -2, 8, 4, 8, 4},
        // A window taller than the image starts above its first row.
        {"window before the first pixel", 1, 8, 4, 8, 6},
    };
    for (const Case& c : cases) {
        // The image holds only 1 to 32, so a single pixel written in spite of the refusal would
        // stand out against 0x5555.
        std::vector<COLORVAL> out(size_t(c.destinationWidth) * c.destinationHeight, 0x5555);
        int32_t x = 0, y = 0;
        EXPECT_EQ(kZoomCropNothingDrawn,
                  ZoomCrop16(image.data(), out.data(), 4, 2, c.f, &x, &y, c.width, c.height,
                             c.destinationWidth, c.destinationHeight))
            << c.what;
        EXPECT_EQ(std::vector<COLORVAL>(out.size(), 0x5555), out) << c.what;
    }
}

TEST(Rgb565Test, WindowedZoomCropShowsWhiteAroundTheWindowAndBlackBeyondTheImage) {
    // A 6 x 4 image with the window (2, 1)-(3, 2), whole at factor 1.
    const COLORVAL window[4] = {0x0101, 0x0102, 0x0201, 0x0202};
    std::vector<COLORVAL> out(6 * 4);
    int32_t x = 0, y = 0;
    ASSERT_EQ(kZoomCropOk, ZoomCropWindowed16(window, out.data(), 3, 2, 1, &x, &y, 6, 4, 6, 4, 2,
                                              1, 3, 2));
    const COLORVAL W = 0xFFFF;
    const std::vector<COLORVAL> want = {W, W, W,      W,      W, W, W, W, 0x0101, 0x0102, W, W,
                                        W, W, 0x0201, 0x0202, W, W, W, W, W,      W,      W, W};
    EXPECT_EQ(want, out);

    // Twice enlarged into 7 x 5 at the bottom-right corner: the window is
    // clamped to columns 3-5 and rows 2-3; the part of a fourth column and
    // a third row that the odd size shows lies beyond the image: black.
    std::vector<COLORVAL> big(7 * 5, 0x5555);
    // Factor 2 shows three whole columns and two whole rows, so the centre (5, 3) moves to (4, 3).
    // Of the window only its last pixel, column 3 and row 2, is still in view: 0x0202 as a 2 x 2
    // block in the top left corner.
    ASSERT_EQ(kZoomCropOk, ZoomCropWindowed16(window, big.data(), 5, 3, 2, &x, &y, 6, 4, 7, 5, 2,
                                              1, 3, 2));
    EXPECT_EQ(4, x);
    EXPECT_EQ(3, y);
    const std::vector<COLORVAL> wantBig = {
        0x0202, 0x0202, W, W, W, W, 0, 0x0202, 0x0202, W, W, W, W, 0, W, W, W, W,
        W,      W,      0, W, W, W, W, W, W,   0,      0,      0, 0, 0, 0, 0, 0};
    EXPECT_EQ(wantBig, big);

    std::vector<uint8_t> greyWindow = {0, 7, 128, 255};
    std::vector<COLORVAL> grey(6 * 4);
    ASSERT_EQ(kZoomCropOk, ZoomCropGrayWindowed(greyWindow.data(), grey.data(), 3, 2, 1, &x, &y,
                                                6, 4, 6, 4, 2, 1, 3, 2));
    EXPECT_EQ(W, grey[0]);
    // Index 8 is row 1, column 2, where the window begins. Its bytes 0 and 7 are converted on the
    // way, while the surroundings are white as in the 16-bit version.
    EXPECT_EQ(0x0000, grey[8]);
    EXPECT_EQ(0x0020, grey[9]);
}

TEST(Rgb565Test, GreyZoomCropConvertsAndPhaseShiftsTheBlocks) {
    const std::vector<uint8_t> grey = {0, 7, 255, 128};
    std::vector<COLORVAL> out(4 * 2);
    int32_t x = 0, y = 0;
    // At factor 2 a 4 x 2 destination has room for two columns of a single source row: 0 and 7,
    // each as a 2 x 2 block.
    ASSERT_EQ(kZoomCropOk, ZoomCropGray(grey.data(), out.data(), 99, 1, 0, 2, &x, &y, 2, 2, 4, 2));
    EXPECT_EQ((std::vector<COLORVAL>{0, 0, 0x0020, 0x0020, 0, 0, 0x0020, 0x0020}), out);

    // 4 x 4 source at factor 2, phase (1, 1): the first column and the first
    // row of blocks are one pixel wide.
    const std::vector<COLORVAL> image = ramp(4, 4);
    std::vector<COLORVAL> shifted(16);
    int32_t px = -1, py = -1;
    // The drawing starts at source pixel (1, 1), which is 6. Its block loses one column and one
    // row to the phase, so the first row reads 6, 7, 7, 8 and only the second source row drawn,
    // 10, 11, 11, 12, appears twice.
    ASSERT_EQ(kZoomCropOk, ZoomCropPhase16(image.data(), shifted.data(), 2, 2, 2, 1, 1, &x, &y,
                                           &px, &py, 4, 4));
    EXPECT_EQ(1, px);
    EXPECT_EQ(1, py);
    const std::vector<COLORVAL> want = {6, 7, 7, 8, 10, 11, 11, 12, 10, 11, 11, 12, 14, 15, 15, 16};
    EXPECT_EQ(want, shifted);
    // A phase has to be smaller than the factor, since 2 of 2 would skip a whole block. The phase
    // is still handed back although nothing is drawn.
    EXPECT_EQ(kZoomCropNothingDrawn, ZoomCropPhase16(image.data(), shifted.data(), 2, 2, 2, 2, 0,
                                                     &x, &y, &px, &py, 4, 4));
    EXPECT_EQ(2, px);
}

} // namespace
