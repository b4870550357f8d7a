#pragma once

// The plain types, constants and records of the dialog library that the
// wizard uses: colours, rectangles, fonts, bitmaps as pixels, and the
// numbers of commands, show states and control-colour requests.

#include <cstdint>
#include <string>
#include <vector>

using UINT = unsigned int;
using COLORREF = uint32_t; // 0x00BBGGRR

constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<COLORREF>(r) | static_cast<COLORREF>(g) << 8 | static_cast<COLORREF>(b) << 16;
}
constexpr uint8_t GetRValue(COLORREF c) { return c & 0xFF; }
constexpr uint8_t GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr uint8_t GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }

struct CRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;
constexpr UINT MB_OK = 0;

// Notification codes of a control's command.
constexpr UINT BN_CLICKED = 0;
constexpr UINT CBN_SELCHANGE = 1;
constexpr int CB_ERR = -1;

// Control-colour requests.
enum CtlColor : UINT {
    CTLCOLOR_MSGBOX = 0,
    CTLCOLOR_EDIT = 1,
    CTLCOLOR_LISTBOX = 2,
    CTLCOLOR_BTN = 3,
    CTLCOLOR_DLG = 4,
    CTLCOLOR_SCROLLBAR = 5,
    CTLCOLOR_STATIC = 6,
};

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// States of an owner-drawn item.
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_FOCUS = 0x0010;

constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_SINGLELINE = 0x0020;

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_SEPARATOR = 0x0800;

constexpr int LOGPIXELSY = 90;

struct LOGFONT {
    long lfHeight = 0; // negative: the character height in pixels
    int lfWeight = 400;
    std::string lfFaceName;
};

// A bitmap resource: rows top down, each pixel 0x00RRGGBB.
struct AfxPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};
