#pragma once

// Dialog units: templates place controls in quarters of the dialog font's
// average character width across and eighths of its height down, so a
// dialog grows with its font and its texts keep fitting their boxes.

#include "platform/mfc/AfxTypes.h"

#include <string>

// Pixels per horizontal and vertical dialog-unit base (4 and 8 units).
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};

// A template's font at the screen's resolution: its height in pixels is
// the points times the pixels per inch / 72, rounded.
LOGFONT AfxDialogFont(int points, const std::string& face);

// The average width of the 52 Latin letters, rounded, and the line height
// of the font, as the fonts are drawn on the screen. Needs the display.
DialogBaseUnits AfxDialogBaseUnits(const LOGFONT& font);

CRect MapDialogRect(const DialogBaseUnits& units, int left, int top, int width, int height);
