// The imager window edited on the overlay: moved and resized in whole
// steps of the imager, stored with every item relative to its corner, reset
// to the full or the default window, and drawn with its side marks.

#include "gui/home/DeviceOverlayCtrl.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "gui/home/HomeScreen.h"
#include "gui/home/OverlayDrawing.h"
#include "inspection/DeviceModel.h"
#include "inspection/Inspection.h"
#include "platform/peg/PegScreen.h"
#include "shell/menu/ConfigChangedMark.h"
#include "vision/regions/Rectangle.h"

#include <algorithm>

namespace {

// The imager window is not taken at or below this many image pixels a side.
constexpr int32_t kMinWindowSide = 50;
// The imager hardware reads whole steps of the window.
constexpr int32_t kWindowMinWidth = 4;
constexpr int32_t kWindowMinHeight = 4;
constexpr int32_t kWindowHeightStep = 4;
constexpr int32_t kWindowWidthStep = 32;
constexpr COLORVAL kWindowColor = 0x07E0;
// The marks in the middle of the window's sides: a line from the side in,
// then a square further in.
constexpr int32_t kSideMarkLine = 16;
// The line and the square use the same distance of 16, so the square begins where the line ends
// and covers the pixels 16 to 23 in from the side.
constexpr int32_t kSideMarkSquareIn = 16;
constexpr int32_t kSideMarkSquare = 8;
constexpr int32_t kSideMarkWidth = 2;

VC::IntBox fullImageBox() {
    VC::IntBox full;
    MakeFullFrameBox(full, InspGetResolution(nullptr));
    return full;
}

// Shared edges count as inside, so a window as large as the full image passes.
bool insideBox(const VC::IntBox& inner, const VC::IntBox& outer) {
    return inner.p0.x >= outer.p0.x && inner.p0.y >= outer.p0.y && inner.p1.x <= outer.p1.x &&
           inner.p1.y <= outer.p1.y;
}

bool sameBox(const VC::IntBox& a, const VC::IntBox& b) {
    return a.p0.x == b.p0.x && a.p0.y == b.p0.y && a.p1.x == b.p1.x && a.p1.y == b.p1.y;
}

// The casts drop the fraction, so 100.9 becomes 100. The window is kept in floats while it is
// dragged and cut to whole pixels only for tests, for resizing and for storing.
VC::IntBox truncatedBox(const OverlayBox& b) {
    return VC::IntBox(int32_t(b.x1), int32_t(b.y1), int32_t(b.x2), int32_t(b.y2));
}

OverlayBox floatBox(const VC::IntBox& b) {
    return OverlayBox{float(b.p0.x), float(b.p0.y), float(b.p1.x), float(b.p1.y)};
}

} // namespace

// Drag steps on the imager window.

void DeviceOverlayCtrl::MoveImagerWindow(int32_t x, int32_t y, int32_t lastX, int32_t lastY) {
    // A drag step counts only while pointerDown is 1 and the enabled control is in edit mode;
    // otherwise the window and the grabbed part stay as they are.
    if (pointerDown != 1 || !enabled || !editMode)
        return;
    grabbedPart = kPartBody;
    const VC::FloatPoint d = ImageMotion(x, y, lastX, lastY);
    // Both corners take the same motion, so a move keeps the window's size. Fractions are kept, so
    // steps of 0.4 pixels add up over a slow drag.
    const OverlayBox moved{imagerWindow.x1 + d.x, imagerWindow.y1 + d.y, imagerWindow.x2 + d.x,
                           imagerWindow.y2 + d.y};
    // A step that would leave the full image is dropped whole. Pulling back a single edge instead,
    // as ResizeImagerWindow does, would shrink the window during a move.
    if (moved == imagerWindow || !insideBox(truncatedBox(moved), fullImageBox()))
        return;
    imagerWindow = moved;
    itemChanged = 1;
}

void DeviceOverlayCtrl::ResizeImagerWindow(int32_t x, int32_t y, int32_t lastX, int32_t lastY,
                                           int32_t part) {
    if (pointerDown != 1 || !enabled || !editMode)
        return;
    const VC::FloatPoint d = ImageMotion(x, y, lastX, lastY);
    // The new edges are worked out on a copy, so each early return below leaves imagerWindow
    // untouched.
    VC::IntBox w = truncatedBox(imagerWindow);
    const int32_t dx = int32_t(d.x);
    const int32_t dy = int32_t(d.y);
    switch (part) {
    case kPartFirstCorner:
        w.p0.x += dx;
        w.p0.y += dy;
        break;
    case kPartOppositeCorner:
        w.p1.x += dx;
        w.p1.y += dy;
        break;
    case kPartLeft:
        w.p0.x += dx;
        break;
    case kPartRight:
        w.p1.x += dx;
        break;
    case kPartTop:
        w.p0.y += dy;
        break;
    case kPartBottom:
        w.p1.y += dy;
        break;
    default:
        return;
    }
    // A side of exactly 50 is refused and 51 is taken: edges at 100 and 150 end the step here, 100
    // and 151 go on.
    if (w.p0.x >= w.p1.x || w.p0.y >= w.p1.y || w.p1.x - w.p0.x <= kMinWindowSide ||
        w.p1.y - w.p0.y <= kMinWindowSide)
        return;
    const VC::IntBox full = fullImageBox();
    // Edges dragged past the picture stop at its border, so the rest of the motion still counts.
    w.p0.x = std::max(w.p0.x, full.p0.x);
    w.p0.y = std::max(w.p0.y, full.p0.y);
    w.p1.x = std::min(w.p1.x, full.p1.x);
    w.p1.y = std::min(w.p1.y, full.p1.y);
    // Compared in whole pixels, so a step that moves no edge by a full pixel does not raise
    // itemChanged, and imagerWindow keeps its fractions.
    if (sameBox(w, truncatedBox(imagerWindow)))
        return;
    imagerWindow = floatBox(w);
    itemChanged = 1;
}

// Turns the dragged window into one the imager accepts and stores it. ValidateImagerWindow gets
// the box to change in place and reports whether it was usable, adjusted or invalid; only an
// invalid one ends without marking the configuration as changed.
void DeviceOverlayCtrl::commitImagerWindow() {
    VC::IntBox box = truncatedBox(imagerWindow);
    const int32_t fit = ValidateImagerWindow(box, kWindowMinWidth, kWindowMinHeight,
                                             kWindowHeightStep, kWindowWidthStep);
    if (fit == kImagerWindowInvalid) {
        // Nothing the imager could read: the stored window stays.
        LoadImagerWindow();
        return;
    }
    // The overlay takes over the adjusted edges, so that the window drawn is the one stored.
    if (fit == kImagerWindowAdjusted)
        imagerWindow = floatBox(box);
    // The window is stored before the items, because their stored positions depend on its corner.
    // If the corner moves from x 100 to 132, an item at image x 300 goes from 200 to 168 relative
    // to it.
    InspSetImagerWindow(box, 0, nullptr, 0);
    // Tools keep their shapes relative to the window's corner; the items
    // hold the full image's coordinates.
    StoreAllItems();
    // On this product line the button is offered only while the window is smaller than the full
    // image.
    if (IsMarqProductLine())
        showSetMaxButton(!IsFullImageBox(box));
    ConfigChangedMark = 1;
}

void DeviceOverlayCtrl::showSetMaxButton(bool shown) {
    if (HomeScreen* home = GetHomeScreen())
        home->ShowSetMaxButton(shown);
}

// The imager window.

void DeviceOverlayCtrl::ResetImagerWindow() {
    // The comparison uses the window GetImagerWindow reports, not the one being dragged. When it
    // is already the full image nothing is stored, so the configuration is not marked as changed
    // for no reason.
    const VC::IntBox full = fullImageBox();
    VC::IntBox current;
    GetImagerWindow(current);
    if (sameBox(current, full))
        return;
    storeImagerWindow(full);
}

void DeviceOverlayCtrl::ResetImagerWindowDefault() {
    VC::IntBox window;
    MakeDefaultImagerWindow(window, InspGetResolution(nullptr) == kFullResolution);
    VC::IntBox current;
    GetImagerWindow(current);
    if (sameBox(current, window))
        return;
    storeImagerWindow(window);
}

// Same order as commitImagerWindow, window first and items after it, but without validation: a
// caller must pass a box that already suits the imager.
void DeviceOverlayCtrl::storeImagerWindow(const VC::IntBox& box) {
    imagerWindow = floatBox(box);
    InspSetImagerWindow(box, 0, nullptr, 0);
    StoreAllItems();
    ConfigChangedMark = 1;
}

void DeviceOverlayCtrl::StoreAllItems() {
    // Kinds from kOverlaySortRegion upwards are skipped; DrawSortPatternLabels numbers the sort
    // pattern regions from that value.
    for (int32_t i = 0; i < items.count; ++i)
        if (items[i].overlayKind < kOverlaySortRegion)
            StoreOverlayItemIntoTool(items[i], 0);
}

// Drawing in edit mode.

void DeviceOverlayCtrl::drawImagerWindow() {
    const OverlayBox w =
        ImageBoxToScreen(imagerWindow.x1, imagerWindow.y1, imagerWindow.x2, imagerWindow.y2);
    const PegColor colour{kWindowColor, kWindowColor, 0};
    PegScreen& screen = *Screen();
    const int32_t x1 = int32_t(w.x1);
    const int32_t y1 = int32_t(w.y1);
    const int32_t x2 = int32_t(w.x2);
    const int32_t y2 = int32_t(w.y2);
    screen.Rectangle(PegRect(x1, y1, x2, y2), kWindowColor, 1);
    // Handles stand on the first and the opposite corner only, the two corners ResizeImagerWindow
    // can drag; the side marks below stand for the four sides.
    DrawHandleBox(*this, w.x1, w.y1, colour);
    DrawHandleBox(*this, w.x2, w.y2, colour);
    // The midpoint rounds up for an even number of pixels: x1 = 100 and x2 = 199 give 100 + 100 /
    // 2 = 150.
    const int32_t mx = x1 + (x2 - x1 + 1) / 2;
    const int32_t my = y1 + (y2 - y1 + 1) / 2;
    const int32_t q = kSideMarkSquare;
    const int32_t in = kSideMarkSquareIn;
    screen.Line(mx, y1, mx, y1 + kSideMarkLine, mReal, kWindowColor, 1);
    // With y1 = 40 the line runs from row 40 to 56 and the square covers rows 56 to 63 and columns
    // mx - 4 to mx + 3. The other three marks mirror this, hence the + 1 on the far sides, where a
    // box is still given by its smaller coordinate first.
    screen.Rectangle(PegRect(mx - q / 2, y1 + in, mx + q / 2 - 1, y1 + in + q - 1), kWindowColor,
                     kSideMarkWidth);
    screen.Line(mx, y2, mx, y2 - kSideMarkLine, mReal, kWindowColor, 1);
    screen.Rectangle(PegRect(mx - q / 2, y2 - in - q + 1, mx + q / 2 - 1, y2 - in), kWindowColor,
                     kSideMarkWidth);
    screen.Line(x1, my, x1 + kSideMarkLine, my, mReal, kWindowColor, 1);
    screen.Rectangle(PegRect(x1 + in, my - q / 2, x1 + in + q - 1, my + q / 2 - 1), kWindowColor,
                     kSideMarkWidth);
    screen.Line(x2, my, x2 - kSideMarkLine, my, mReal, kWindowColor, 1);
    screen.Rectangle(PegRect(x2 - in - q + 1, my - q / 2, x2 - in, my + q / 2 - 1), kWindowColor,
                     kSideMarkWidth);
    // Drawn last, so the highlight of the grabbed part lies over the outline, the handles and the
    // side marks.
    DrawRectangleHighlight(*this, grabbedPart, w.x1, w.y1, w.x2, w.y2, 0.0f, true);
}
