/*
 * Builds the drawing objects on cairo and Pango: fonts become Pango descriptions or CSS, bitmap
 * resources become image surfaces, and a drawing context paints both. SelectObject and the colour
 * setters only store state in the context; DrawText reads the font and text colour when it is
 * called, so they must be set first. A context made without a cairo surface still records colours,
 * but its drawing calls return false or 0.
 */
#include "platform/mfc/GdiObjects.h"

#include "platform/mfc/AfxGtk.h"
#include "platform/mfc/CWinApp.h"

#include <cstdlib>

namespace {

constexpr int kDefaultPixelsPerInch = 96;
// The faces the dialogs name ("MS Sans Serif", "aerial") are not on a
// Linux desktop, and a fallback chosen by the desktop would be a different
// face on each machine; the dialogs are laid out in the measures of this one.
constexpr char kStandInFace[] = "DejaVu Sans";

// The sign of lfHeight is dropped, so -11 and 11 both mean 11 pixels here.
long pixelsOf(const LOGFONT& font) {
    return std::labs(font.lfHeight);
}

void setSource(cairo_t* cairo, COLORREF colour) {
    cairo_set_source_rgb(cairo, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0,
                         GetBValue(colour) / 255.0);
}

} // namespace

bool CBrush::CreateSolidBrush(COLORREF c) {
    colour = c;
    return true;
}

bool CFont::CreateFontIndirect(const LOGFONT& f) {
    font = f;
    made = true;
    return true;
}

// The caller owns the description and frees it with pango_font_description_free. The record's face
// name is not used; only its height and weight reach Pango.
PangoFontDescription* AfxFontDescription(const LOGFONT& font) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, kStandInFace);
    // An absolute size is in device units, so no points-to-pixels conversion is applied again.
    // Pango counts in 1/1024 steps: 11 pixels become 11 * 1024 = 11264.
    pango_font_description_set_absolute_size(description,
                                             static_cast<double>(pixelsOf(font)) * PANGO_SCALE);
    pango_font_description_set_weight(description, static_cast<PangoWeight>(font.lfWeight));
    return description;
}

// Uses the same face, pixel height and weight as AfxFontDescription, so text styled through CSS
// and text drawn by DrawText keep the same measures. Change the two together.
std::string AfxFontCss(const LOGFONT& font) {
    return "* { font-family: \"" + std::string(kStandInFace) + "\"; font-size: " +
           std::to_string(pixelsOf(font)) + "px; font-weight: " + std::to_string(font.lfWeight) +
           "; }";
}

void GetDefaultGuiFont(LOGFONT& font) {
    font = LOGFONT{};
    font.lfHeight = -11;
    font.lfFaceName = "Sans";
}

CBitmap::CBitmap() = default;

CBitmap::~CBitmap() {
    if (surface != nullptr)
        cairo_surface_destroy(surface);
}

bool CBitmap::LoadBitmap(UINT id) {
    AfxPixels bitmap;
    // The pixel count must be exactly width times height, because the copy below reads that many
    // without further checks. On any failure the bitmap loaded before stays in place.
    if (AfxGetApp() == nullptr || !AfxGetApp()->LoadBitmapResource(id, bitmap) ||
        bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() != static_cast<size_t>(bitmap.width) * bitmap.height)
        return false;
    cairo_surface_t* made = cairo_image_surface_create(CAIRO_FORMAT_RGB24, bitmap.width, bitmap.height);
    // Cairo requires a flush before its pixels are written directly and a mark_dirty afterwards;
    // otherwise it may go on using stale contents.
    cairo_surface_flush(made);
    unsigned char* data = cairo_image_surface_get_data(made);
    const int stride = cairo_image_surface_get_stride(made);
    for (int y = 0; y < bitmap.height; ++y) {
        // Rows are found through the stride cairo reports, which need not equal the width in
        // bytes. Each RGB24 pixel is a 32-bit word.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < bitmap.width; ++x)
            row[x] = bitmap.pixels[static_cast<size_t>(y) * bitmap.width + x];
    }
    cairo_surface_mark_dirty(made);
    // The old surface is released only once the new one is filled, so a second load neither leaks
    // nor leaves the object empty.
    if (surface != nullptr)
        cairo_surface_destroy(surface);
    surface = made;
    return true;
}

COLORREF CDC::SetTextColor(COLORREF colour) {
    // Black is reported as the previous colour when none was set, while TextColour() still tells
    // "never set" apart from black.
    const COLORREF previous = textColour.value_or(0);
    textColour = colour;
    return previous;
}

COLORREF CDC::SetBkColor(COLORREF colour) {
    const COLORREF previous = bkColour.value_or(RGB(255, 255, 255));
    bkColour = colour;
    return previous;
}

int CDC::SetBkMode(int mode) {
    const int previous = bkMode;
    bkMode = mode;
    return previous;
}

// The context borrows the font, which must outlive its use here. The first call returns null, and
// passing that back restores Pango's default font.
CFont* CDC::SelectObject(CFont* f) {
    CFont* previous = font;
    font = f;
    return previous;
}

int CDC::GetDeviceCaps(int index) const {
    if (index != LOGPIXELSY)
        return 0;
    const double resolution = gdk_screen_get_resolution(gdk_screen_get_default());
    // GDK gives -1 when no resolution is set, hence the fallback. Other values are rounded: 95.6
    // gives 96.
    return resolution > 0 ? static_cast<int>(resolution + 0.5) : kDefaultPixelsPerInch;
}

bool CDC::StretchBlt(const CRect& to, const CBitmap& bitmap) {
    if (cairo == nullptr || !bitmap.IsLoaded() || to.Width() <= 0 || to.Height() <= 0)
        return false;
    cairo_surface_t* source = bitmap.Surface();
    cairo_save(cairo);
    cairo_translate(cairo, to.left, to.top);
    // The scale maps bitmap pixels to the target: a bitmap 20 wide on a rectangle 50 wide is
    // scaled by 2.5. It follows the translation, so the target's corner itself is not scaled.
    cairo_scale(cairo, static_cast<double>(to.Width()) / cairo_image_surface_get_width(source),
                static_cast<double>(to.Height()) / cairo_image_surface_get_height(source));
    cairo_set_source_surface(cairo, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_NEAREST);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo);
    cairo_restore(cairo);
    return true;
}

int CDC::DrawText(const std::string& text, const CRect& rect, UINT format) {
    if (cairo == nullptr)
        return 0;
    PangoLayout* layout = pango_cairo_create_layout(cairo);
    pango_layout_set_text(layout, text.c_str(), -1);
    if (font != nullptr) {
        PangoFontDescription* description = AfxFontDescription(font->LogFont());
        // The layout keeps its own copy of the description, so it can be freed at once.
        pango_layout_set_font_description(layout, description);
        pango_font_description_free(description);
    }
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    // With a left edge of 10, a width of 100 and text 40 wide, x is 10 + (100 - 40) / 2 = 40. Text
    // larger than the box gets a start outside it, and the clip below cuts off what sticks out.
    const int x = (format & DT_CENTER) != 0 ? rect.left + (rect.Width() - width) / 2 : rect.left;
    const int y = (format & DT_VCENTER) != 0 ? rect.top + (rect.Height() - height) / 2 : rect.top;
    cairo_save(cairo);
    cairo_rectangle(cairo, rect.left, rect.top, rect.Width(), rect.Height());
    cairo_clip(cairo);
    setSource(cairo, textColour.value_or(0));
    cairo_move_to(cairo, x, y);
    pango_cairo_show_layout(cairo, layout);
    cairo_restore(cairo);
    g_object_unref(layout);
    // The height of the laid-out text, even where the clip has cut it.
    return height;
}
