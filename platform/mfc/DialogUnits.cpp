/*
 * Turns dialog units into pixels by the measured size of a font: AfxDialogFont describes the font,
 * AfxDialogBaseUnits measures letters in it, and MapDialogRect scales by the result, in quarters
 * across and eighths down.
 */
#include "platform/mfc/DialogUnits.h"

#include "platform/mfc/AfxGtk.h"
#include "platform/mfc/GdiObjects.h"

#include <cmath>

namespace {

constexpr char kLatinLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Rounded to the nearest pixel, halves up.
int scaled(int units, int base, int divisor) {
    return (units * base + divisor / 2) / divisor;
}

} // namespace

LOGFONT AfxDialogFont(int points, const std::string& face) {
    LOGFONT font;
    // At 96 pixels an inch, 8 points give 10.67, so -11; a negative height means character height
    // in a LOGFONT.
    font.lfHeight = -std::lround(points * CDC().GetDeviceCaps(LOGPIXELSY) / 72.0);
    font.lfFaceName = face;
    return font;
}

DialogBaseUnits AfxDialogBaseUnits(const LOGFONT& font) {
    PangoContext* context = gdk_pango_context_get();
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* description = AfxFontDescription(font);
    pango_layout_set_font_description(layout, description);
    pango_layout_set_text(layout, kLatinLetters, -1);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    pango_font_description_free(description);
    g_object_unref(layout);
    g_object_unref(context);
    // Average width of the 52 letters, rounded: 330 pixels give 330 / 26 = 12, then 13 / 2 = 6.
    return {(width / 26 + 1) / 2, height};
}

CRect MapDialogRect(const DialogBaseUnits& units, int left, int top, int width, int height) {
    const int x = scaled(left, units.x, 4);
    const int y = scaled(top, units.y, 8);
    return {x, y, x + scaled(width, units.x, 4), y + scaled(height, units.y, 8)};
}
