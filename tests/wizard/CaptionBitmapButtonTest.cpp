// Runs under an X server (tests/xvfb/with-display): the caption a wizard
// button draws over its face, yellow, or grey when the button is disabled,
// centred on one line.

#include "wizard/CaptionBitmapButton.h"

#include "platform/mfc/CWinApp.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <set>

namespace {

constexpr UINT kBlackFace = 7;
constexpr int kWidth = 120;
constexpr int kHeight = 30;
// RGB(255, 255, 50) and RGB(140, 140, 140) as cairo's 0x00RRGGBB pixels.
constexpr uint32_t kYellowPixel = 0xFFFF32;
constexpr uint32_t kGreyPixel = 0x8C8C8C;

// Supplies the button's face from memory: four black pixels for the one known id, and failure for
// others. On black, any other colour must be caption ink.
class FaceApp : public CWinApp {
public:
    FaceApp() : CWinApp("Faces") {}
    bool LoadBitmapResource(UINT id, AfxPixels& bitmap) const override {
        if (id != kBlackFace)
            return false;
        bitmap.width = 2;
        bitmap.height = 2;
        bitmap.pixels.assign(4, 0);
        return true;
    }
};

// The columns start crossed, so a drawing without ink keeps left greater than right and the test
// can tell.
struct Drawn {
    std::set<uint32_t> colours;
    int left = kWidth;
    int right = -1;
};

// The colours the button drew, and the columns its ink spans.
Drawn draw(CCaptionBitmapButton& button, UINT state) {
    // cairo clears a new image to 0, the same black as the face. Pixels take 32 bits whose top
    // byte is unused in this format, hence the mask when reading.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cairo = cairo_create(surface);
    CDC dc(cairo);
    LOGFONT face;
    face.lfHeight = -20;
    CFont font;
    font.CreateFontIndirect(face);
    dc.SelectObject(&font);
    DRAWITEMSTRUCT item;
    item.itemState = state;
    item.pDC = &dc;
    item.rcItem = {0, 0, kWidth, kHeight};
    static_cast<CWnd&>(button).DrawItem(&item);
    // Pending drawing must reach the memory before the pixels are read directly.
    cairo_surface_flush(surface);
    Drawn drawn;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < kHeight; ++y) {
        // The stride is in bytes and may exceed the width of a row, so rows are found from the
        // byte pointer.
        const auto* row = reinterpret_cast<const uint32_t*>(
            data + static_cast<size_t>(y) * cairo_image_surface_get_stride(surface));
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t pixel = row[x] & 0xFFFFFF;
            drawn.colours.insert(pixel);
            if (pixel != 0) {
                drawn.left = std::min(drawn.left, x);
                drawn.right = std::max(drawn.right, x);
            }
        }
    }
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    return drawn;
}

TEST(CaptionBitmapButtonTest, CaptionIsYellowOrGreyWhenDisabledCentredOverTheFace) {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display";
    FaceApp app;
    CCaptionBitmapButton button;
    ASSERT_TRUE(button.LoadBitmaps(kBlackFace));
    EXPECT_EQ((std::set<uint32_t>{0}), draw(button, 0).colours) << "no caption: the face alone";
    button.SetCaption("HILL");
    // Selection and focus must leave the caption yellow; only the disabled state turns it grey.
    const struct {
        UINT state;
        uint32_t ink;
        uint32_t absent;
    } cases[] = {{0, kYellowPixel, kGreyPixel},
                 {ODS_SELECTED | ODS_FOCUS, kYellowPixel, kGreyPixel},
                 {ODS_DISABLED, kGreyPixel, kYellowPixel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        const Drawn drawn = draw(button, c.state);
        // Smoothed glyph edges can add blended shades, so the test looks for the pure ink and the
        // absence of the other one instead of an exact set.
        EXPECT_EQ(1u, drawn.colours.count(c.ink));
        EXPECT_EQ(0u, drawn.colours.count(c.absent));
        ASSERT_LE(drawn.left, drawn.right);
        // The right column is inclusive, so 1 is added: ink over 40..79 centres on 60. Two pixels
        // of slack allow for uneven space beside the letters.
        EXPECT_NEAR(kWidth / 2.0, (drawn.left + drawn.right + 1) / 2.0, 2.0);
    }
}

} // namespace
