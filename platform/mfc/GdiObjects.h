#pragma once

// Brushes, fonts, bitmaps and the drawing context, as far as the wizard
// draws and colours its controls. A drawing context either records the
// colours a control-colour handler chooses, or draws on a cairo surface
// (an owner-drawn button's face and caption).

#include "platform/mfc/AfxTypes.h"

#include <memory>
#include <optional>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class CBrush {
public:
    bool CreateSolidBrush(COLORREF colour);
    COLORREF Colour() const { return colour; }

private:
    COLORREF colour = 0;
};
using HBRUSH = CBrush*;

class CFont {
public:
    bool CreateFontIndirect(const LOGFONT& font);
    const LOGFONT& LogFont() const { return font; }
    bool IsMade() const { return made; }

private:
    LOGFONT font;
    bool made = false;
};

// Fills the record with the system's default font for dialog controls.
void GetDefaultGuiFont(LOGFONT& font);

class CBitmap {
public:
    CBitmap();
    ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // From the program's bitmap resources; false when the id has none.
    bool LoadBitmap(UINT id);
    bool IsLoaded() const { return surface != nullptr; }
    cairo_surface_t* Surface() const { return surface; }

private:
    cairo_surface_t* surface = nullptr;
};

class CDC {
public:
    CDC() = default;
    explicit CDC(cairo_t* surface) : cairo(surface) {}

    COLORREF SetTextColor(COLORREF colour);
    COLORREF SetBkColor(COLORREF colour);
    int SetBkMode(int mode);
    CFont* SelectObject(CFont* font);
    int GetDeviceCaps(int index) const;

    // Stretches the whole bitmap over the rectangle, pixel for pixel.
    bool StretchBlt(const CRect& to, const CBitmap& bitmap);
    int DrawText(const std::string& text, const CRect& rect, UINT format);

    std::optional<COLORREF> TextColour() const { return textColour; }
    std::optional<COLORREF> BackColour() const {
        return bkMode == TRANSPARENT ? std::nullopt : bkColour;
    }

private:
    cairo_t* cairo = nullptr;
    std::optional<COLORREF> textColour;
    std::optional<COLORREF> bkColour;
    int bkMode = OPAQUE;
    CFont* font = nullptr;
};

// An owner-drawn item's drawing record.
struct DRAWITEMSTRUCT {
    UINT CtlID = 0;
    UINT itemState = 0;
    CDC* pDC = nullptr;
    CRect rcItem;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;
