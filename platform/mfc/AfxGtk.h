#pragma once

// Inside the dialog library only: GTK helpers its files share.

#include "platform/mfc/AfxTypes.h"

#include <gtk/gtk.h>
#include <string>

// Gives the widget and everything inside it the style rules, above the theme's.
void AfxApplyCss(GtkWidget* widget, const std::string& css);

// "#rrggbb" of a colour.
std::string AfxCssColour(COLORREF colour);

// The font a control draws with, for Pango (freed by the caller) and as a
// style rule. Every face is drawn in one stand-in face.
PangoFontDescription* AfxFontDescription(const LOGFONT& font);
std::string AfxFontCss(const LOGFONT& font);
