/*
 * Carries window operations over to the GTK widgets of the control a CWnd is bound to: showing,
 * enabling and redrawing act on the outer widget, text on the inner one. Attach sets the binding
 * on both sides and Detach undoes it; while unbound, operations do nothing and queries answer zero
 * or an empty string. Fonts are applied as CSS, and the pointer shape is one value shared by all
 * windows.
 */
#include "platform/mfc/CWnd.h"

#include "platform/mfc/AfxGtk.h"
#include "platform/mfc/CDialog.h"

#include <cstdio>

namespace {

HCURSOR gCursor = nullptr; // null: the default arrow

// Drops a carriage return only when a line feed follows: "a\r\nb" becomes "a\nb", while a lone or
// final one stays.
std::string withoutCarriageReturns(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            plain += text[i];
    }
    return plain;
}

// A provider added to a style context styles that widget alone, so it is added to each descendant
// as well. Children put in later do not get it.
void applyRecursively(GtkWidget* widget, GtkCssProvider* provider) {
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget),
                                   GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data) {
                applyRecursively(child, static_cast<GtkCssProvider*>(data));
            },
            provider);
}

} // namespace

void AfxApplyCss(GtkWidget* widget, const std::string& css) {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    applyRecursively(widget, provider);
    // The style contexts hold their own references, so the provider lives on with the widgets.
    g_object_unref(provider);
}

std::string AfxCssColour(COLORREF colour) {
    // Room for the hash sign, six hex digits and the closing null: red 255, green 128, blue 0
    // gives "#ff8000".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(colour), GetGValue(colour),
                  GetBValue(colour));
    return text;
}

int CWnd::GetDlgCtrlID() const {
    return boundControl != nullptr ? boundControl->id : 0;
}

bool CWnd::ShowWindow(int show) {
    if (boundControl == nullptr)
        return false;
    // Read before the change, because the answer is the earlier state, as in EnableWindow.
    const bool wasVisible = gtk_widget_get_visible(boundControl->outer);
    gtk_widget_set_visible(boundControl->outer, show != SW_HIDE);
    return wasVisible;
}

bool CWnd::EnableWindow(bool enable) {
    if (boundControl == nullptr)
        return false;
    const bool wasDisabled = !gtk_widget_get_sensitive(boundControl->outer);
    gtk_widget_set_sensitive(boundControl->outer, enable);
    return wasDisabled;
}

void CWnd::SetWindowText(const std::string& text) {
    if (boundControl == nullptr)
        return;
    // Kept as given, carriage returns included, so GetWindowText answers the same string whatever
    // the widget is handed.
    boundControl->text = text;
    GtkWidget* inner = boundControl->inner;
    switch (boundControl->kind) {
    case ControlKind::Window:
        gtk_window_set_title(GTK_WINDOW(inner), text.c_str());
        break;
    case ControlKind::ReadOnlyEdit:
        gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(inner)),
                                 withoutCarriageReturns(text).c_str(), -1);
        break;
    case ControlKind::GroupBox:
        gtk_frame_set_label(GTK_FRAME(inner), text.c_str());
        break;
    case ControlKind::Static:
    case ControlKind::CentredStatic:
        gtk_label_set_text(GTK_LABEL(inner), text.c_str());
        break;
    case ControlKind::PushButton:
        gtk_button_set_label(GTK_BUTTON(inner), text.c_str());
        break;
    case ControlKind::DropDownList:
    case ControlKind::OwnerDrawButton:
        gtk_widget_queue_draw(inner);
        break;
    }
}

std::string CWnd::GetWindowText() const {
    return boundControl != nullptr ? boundControl->text : std::string();
}

void CWnd::SetFont(CFont* font) {
    if (boundControl == nullptr || font == nullptr || !font->IsMade())
        return;
    // The pointer is kept, not a copy, so the font must outlive its use through the control.
    boundControl->font = font;
    AfxApplyCss(boundControl->outer, AfxFontCss(font->LogFont()));
}

void CWnd::Invalidate() {
    if (boundControl != nullptr)
        gtk_widget_queue_draw(boundControl->outer);
}

void CWnd::SetCapture() {
    if (boundControl != nullptr)
        gtk_grab_add(boundControl->outer);
}

void CWnd::Attach(AfxControl* c) {
    boundControl = c;
    if (c != nullptr)
        c->bound = this;
}

void CWnd::Detach() {
    // The control may have been bound to another CWnd since; that binding must stay.
    if (boundControl != nullptr && boundControl->bound == this)
        boundControl->bound = nullptr;
    boundControl = nullptr;
}

void ReleaseCapture() {
    // Takes away the current grab, whichever widget holds it.
    if (GtkWidget* grabbed = gtk_grab_get_current())
        gtk_grab_remove(grabbed);
}

HCURSOR GetCursor() {
    return gCursor;
}

HCURSOR SetCursor(HCURSOR cursor) {
    const HCURSOR previous = gCursor;
    gCursor = cursor;
    if (GtkWindow* window = CDialog::ActiveWindow()) {
        if (GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(window))) {
            gdk_window_set_cursor(shown, cursor);
            // Sends the change out at once, since a caller starting long work may not get back to
            // the main loop soon.
            gdk_display_flush(gdk_window_get_display(shown));
        }
    }
    return previous;
}

// Made once and kept, as the system's shared cursors are.
HCURSOR LoadWaitCursor() {
    // The first call needs an open display; whatever it yields is kept for later calls.
    static HCURSOR wait = gdk_cursor_new_from_name(gdk_display_get_default(), "wait");
    return wait;
}
