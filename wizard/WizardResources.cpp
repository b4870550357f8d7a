/*
 * Supplies dialog layouts, a menu string and pictures by resource id, all built into the program.
 * Layouts are constant tables found by a linear search. Pictures are computed afresh on each
 * request: a blank bitmap is filled with one colour, then a bevel, a glow or the mark is painted
 * over it pixel by pixel. An unknown id yields null, an empty string or false.
 */
#include "wizard/WizardResources.h"

#include "wizard/Resource.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// The extern declaration in the included header gives this const array external linkage; without
// it the name would be local to this file.
const char kLegalNotice[] = "Copyright (C) Tarvek. All rights reserved.";

namespace {

constexpr char kTemplateFont[] = "MS Sans Serif";
constexpr int kTemplatePoints = 8;

// Each row ends with x, y, width and height in dialog units. Some rectangles overlap, so not all
// controls can be visible together: Continue covers x 100 to 188, while Refresh starts at 177 in
// the same rows.
constexpr DialogControl kWizardControls[] = {
    {IDC_INSTRUCTIONS, ControlKind::ReadOnlyEdit, "", 7, 4, 276, 97},
    {IDC_FIRMWARE_GROUP, ControlKind::GroupBox, "", 11, 107, 266, 88},
    {IDC_SELECT_DRIVE, ControlKind::Static, "Select USB flash drive", 43, 118, 126, 8},
    {IDC_DRIVE_LIST, ControlKind::DropDownList, "", 42, 134, 121, 81},
    {IDC_REFRESH, ControlKind::OwnerDrawButton, "Refresh", 177, 131, 63, 21},
    {IDC_COPY, ControlKind::OwnerDrawButton, "Copy firmware to selected USB drive", 42, 164, 198, 21},
    {IDC_CONTINUE, ControlKind::OwnerDrawButton, "Continue", 100, 131, 88, 20},
    {IDC_COPY_ANOTHER, ControlKind::OwnerDrawButton, "Continue", 61, 127, 88, 20},
    {IDC_EXIT, ControlKind::OwnerDrawButton, "Close", 160, 127, 63, 20},
    {IDC_HELP, ControlKind::OwnerDrawButton, "Help", 16, 171, 63, 21},
    {IDC_NEXT, ControlKind::OwnerDrawButton, "Next", 229, 197, 32, 14},
    {IDC_LOGO, ControlKind::OwnerDrawButton, "", 93, 164, 97, 31},
    {IDC_LEGAL_NOTICE, ControlKind::CentredStatic, kLegalNotice, 69, 201, 148, 8},
};

constexpr DialogControl kAboutControls[] = {
    {-1, ControlKind::Static, "Norvane Version 1.0.2", 11, 10, 160, 8},
    {-1, ControlKind::Static, kLegalNotice, 11, 25, 160, 8},
    {IDOK, ControlKind::PushButton, "OK", 178, 7, 50, 16},
};

// The templates point into the tables above, and std::size keeps the counts right when a row is
// added or removed.
constexpr DialogTemplate kTemplates[] = {
    {IDD_FIRMWAREWIZARD_DIALOG, "Quelo Firmware Update Wizard (v1.0.2)", 289, 218, kTemplatePoints,
     kTemplateFont, kWizardControls, std::size(kWizardControls)},
    {IDD_ABOUTBOX, "About Norvane", 235, 55, kTemplatePoints, kTemplateFont, kAboutControls,
     std::size(kAboutControls)},
};

// Colours are 0xRRGGBB, so kYellow has full red and green and a little blue.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kBevelLight = 0xA0A0A0;
constexpr uint32_t kBevelDark = 0x505050;
constexpr uint32_t kDarkFace = 0x202020;
constexpr uint32_t kDarkBevel = 0x383838;
constexpr uint32_t kYellow = 0xFFFF32;
constexpr int kBevel = 3;
constexpr int kGlow = 6;

// The cast comes before the multiplication, so the product is computed in size_t rather than int.
AfxPixels blank(int width, int height, uint32_t colour) {
    return {width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, colour)};
}

// Pixels are stored row by row: in a bitmap 95 wide, (2, 1) is index 97. Nothing checks the range,
// so callers must keep x and y inside the bitmap.
uint32_t& at(AfxPixels& b, int x, int y) {
    return b.pixels[static_cast<size_t>(y) * b.width + x];
}

// Zero on the outermost pixels, growing by one per pixel inwards.
int edgeDistance(const AfxPixels& b, int x, int y) {
    return std::min({x, y, b.width - 1 - x, b.height - 1 - y});
}

// A face with a bevel: light on the top and left, dark on the bottom and right.
AfxPixels bevelled(int width, int height, uint32_t face, uint32_t light, uint32_t dark) {
    AfxPixels b = blank(width, height, face);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The test against width - y slants the join at the top right: at width 95, row 2 is
            // light up to x = 92 and dark at 93 and 94.
            if (edgeDistance(b, x, y) < kBevel)
                at(b, x, y) = (x < kBevel || y < kBevel) && x < width - y ? light : dark;
        }
    }
    return b;
}

uint32_t faded(uint32_t colour, double strength) {
    // Scales one channel in isolation and drops the fraction, so strength must stay within 0 to 1
    // or a channel spills into its neighbour. Half of kYellow gives 0x7F7F19.
    const auto part = [&](int shift) {
        return static_cast<uint32_t>(((colour >> shift) & 0xFF) * strength) << shift;
    };
    return part(16) | part(8) | part(0);
}

// Black, with yellow light along the edges fading inwards.
AfxPixels glowing(int width, int height) {
    AfxPixels b = blank(width, height, kBlack);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int d = edgeDistance(b, x, y);
            // Strength is 1 at the edge, 0.5 at d = 3 and 1/6 at d = 5; the cast prevents integer
            // division.
            if (d < kGlow)
                at(b, x, y) = faded(kYellow, 1.0 - static_cast<double>(d) / kGlow);
        }
    }
    return b;
}

// A yellow ring on black, with the ring's tail: the product's mark.
void drawMark(AfxPixels& b, double cx, double cy, double radius, double thickness) {
    // Visiting every pixel of the bitmap, rather than tracing the shape, clips whatever would fall
    // outside it.
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            const bool ring = std::fabs(d - radius) < thickness / 2;
            // The tail is a diagonal band towards the lower right, since y grows downwards. With
            // radius 15 it runs from distance 7.5 to 22.5, crossing the ring.
            const bool tail = x > cx && y > cy && std::fabs((x - cx) - (y - cy)) < thickness / 2 &&
                              d > radius * 0.5 && d < radius * 1.5;
            if (ring || tail)
                at(b, x, y) = kYellow;
        }
    }
}

AfxPixels logo() {
    AfxPixels b = blank(134, 47, kBlack);
    drawMark(b, 23, 22, 15, 5);
    // Three bars beside the mark, like lines of text.
    for (int bar = 0; bar < 3; ++bar) {
        // Bars are four rows high and nine apart, starting at rows 12, 21 and 30; their last
        // columns are 123, 105 and 87, all within the 134 by 47 bitmap.
        for (int y = 12 + bar * 9; y < 16 + bar * 9; ++y) {
            for (int x = 48; x < 124 - bar * 18; ++x)
                at(b, x, y) = bar == 0 ? kYellow : kBevelLight;
        }
    }
    return b;
}

AfxPixels icon() {
    AfxPixels b = blank(32, 32, kBlack);
    drawMark(b, 14, 14, 9, 4);
    return b;
}

} // namespace

// The result points into a static table, so it stays valid for the whole run and must not be
// freed.
const DialogTemplate* FindWizardDialogTemplate(UINT id) {
    for (const DialogTemplate& t : kTemplates) {
        if (t.id == id)
            return &t;
    }
    return nullptr;
}

std::string LoadWizardString(UINT id) {
    return id == IDS_ABOUTBOX ? "&About Norvane..." : "";
}

// On false the bitmap is left untouched. The plain and glow faces of a button share one size, so
// one can replace the other without a change of layout.
bool LoadWizardBitmap(UINT id, AfxPixels& bitmap) {
    switch (id) {
    case IDB_LOGO:
        bitmap = logo();
        return true;
    case IDB_BUTTON:
        bitmap = bevelled(95, 35, kBlack, kBevelLight, kBevelDark);
        return true;
    case IDB_BUTTON_GLOW:
        bitmap = glowing(95, 35);
        return true;
    case IDB_WIDE_BUTTON:
        bitmap = bevelled(188, 35, kBlack, kBevelLight, kBevelDark);
        return true;
    case IDB_WIDE_BUTTON_GLOW:
        bitmap = glowing(188, 35);
        return true;
    case IDB_WIDE_BUTTON_DARK:
        bitmap = bevelled(188, 35, kDarkFace, kDarkBevel, kBlack);
        return true;
    case IDR_MAINFRAME:
        bitmap = icon();
        return true;
    default:
        return false;
    }
}
