/*
 * Paints the control in one pass: child windows, item shapes, marks, sort pattern labels, the
 * imager window in edit mode, the navigator and a status message. Draw picks the layers that are
 * due and calls them between BeginDraw and EndDraw; a later layer covers an earlier one, so the
 * order of the calls is the stacking order. Items and marks are held in image coordinates and
 * converted while drawing, whereas the navigator's two boxes are drawn as they stand. The layers
 * share the selection, which decides an item's line width, its pattern and its place on top.
 */
#include "gui/home/DeviceOverlayCtrl.h"

#include "gui/home/HomeScreen.h"
#include "gui/home/OverlayDrawing.h"
#include "inspection/DeviceModel.h"
#include "platform/peg/PegScreen.h"
#include "shell/frame/LayoutStates.h"
#include "shell/frame/MainFrame.h"
#include "vision/base/WideString.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr COLORVAL kPassedColor = 0x03C0;
constexpr COLORVAL kFailedColor = 0x8000;
constexpr COLORVAL kNumberedMarkColor = 0xFFE0;
constexpr COLORVAL kCrossColor = 0x001F;
constexpr int32_t kCrossWidth = 2;
// Half the diagonal of the 6 x 6 pixel square a cross spans.
const float kCrossHalfDiagonal = 3.0f * std::sqrt(2.0f);
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kQuarterTurnHalf = 0.7853982f; // 45 degrees

constexpr COLORVAL kNavigatorFrameColor = 0x0017;
constexpr COLORVAL kNavigatorViewColor = 0xB800;
constexpr int32_t kNavigatorFrameWidth = 2;

} // namespace

// Children come first, so the overlay lies over them; a control that is not enabled draws nothing
// else. On the Marq product line the shown image view marks its barcode results in place of items,
// marks and labels.
void DeviceOverlayCtrl::Draw() {
    Invalidate();
    BeginDraw();
    DrawChildren();
    if (enabled) {
        if (!IsMarqProductLine()) {
            drawItems();
            drawMarks();
            // Pattern names appear only while nothing is selected, which keeps them off the shape
            // being worked on.
            if (!hasSelection())
                DrawSortPatternLabels();
        } else if (ImageAnnotation* view = ShownImageView()) {
            view->MarkBarcodeResults();
        }
        if (editMode)
            drawImagerWindow();
        drawNavigator();
        const HomeScreen* home = GetHomeScreen();
        // The message is held back in the statistics layout and in log view. Without a home screen
        // neither state can be asked, and the message is drawn.
        if (home == nullptr || (home->LayoutState() != kHomeStatisticsState && !home->logView))
            drawStatusMessage();
    }
    EndDraw();
}

// The selected item is left out of the loop and drawn last, so its thicker outline is not covered
// by a neighbour. It needs only the shown flag, while the others need displayed as well.
void DeviceOverlayCtrl::drawItems() {
    for (int32_t i = 0; i < items.count; ++i)
        if (i != selectedIndex && items[i].shown && items[i].displayed)
            drawItem(i);
    if (hasSelection() && items[selectedIndex].shown)
        drawItem(selectedIndex);
}

// The first matching case wins, so the order matters: while item 2 is selected, item 0 is dotted
// even if it is a match region. With no selection, or for the selected item itself, the kind
// decides next, and only then the state of the last run.
uint32_t DeviceOverlayCtrl::itemPattern(int32_t index) const {
    const OverlayItem& item = items[index];
    if (hasSelection() && index != selectedIndex)
        return kPatternDotted;
    if (item.overlayKind == kOverlayMatchRegion || IsSortPatternKind(item.overlayKind))
        return kPatternDashDot;
    // A region not moved by the last run, or a result of a one-shot run.
    const MainFrame* frame = GetMainFrame();
    if (!item.relocated || (frame != nullptr && frame->resultShown))
        return kPatternDashed;
    return kPatternSolid;
}

void DeviceOverlayCtrl::drawItem(int32_t index) {
    const OverlayItem& item = items[index];
    const PegColor colour{item.passed ? kPassedColor : kFailedColor,
                          item.passed ? kPassedColor : kFailedColor, 0};
    const int32_t width = index == selectedIndex ? kSelectedWidth : 1;
    const uint32_t pattern = itemPattern(index);
    const bool isMask = item.maskIndex >= 0;
    switch (item.shapeKind) {
    case kOverlayRectangle:
        DrawRectangleItem(*this, item.x1, item.y1, item.x2, item.y2, item.angle, colour, width,
                          pattern, grabbedPart, isMask);
        break;
    case kOverlayCircle:
        DrawCircleItem(*this, item.x1, item.y1, item.x2, item.y2, item.angle, colour, width,
                       pattern, grabbedPart, isMask);
        break;
    case kOverlayEllipse:
        DrawEllipseItem(*this, item.x1, item.y1, item.x2, item.y2, item.angle, colour, width,
                        pattern, grabbedPart, isMask);
        break;
    // A line's ends are converted to screen coordinates here, before the call; the three shapes
    // above hand over the item's own coordinates.
    case kOverlayLine: {
        const bool locate1 = item.overlayKind == kOverlayLocate1Path;
        const VC::FloatPoint start = ImageToScreenF(item.x1, item.y1);
        const VC::FloatPoint end = ImageToScreenF(item.x2, item.y2);
        DrawLineItem(*this, start.x, start.y, end.x, end.y, locate1, colour, width, pattern,
                     grabbedPart);
        if (item.edgeMarkShown)
            DrawEdgeMark(*this, item.edgeAngle, ImageToScreenF(item.edgePoint.x, item.edgePoint.y),
                         locate1 && item.angle == 0.0f);
        break;
    }
    default:
        break;
    }
}

void DeviceOverlayCtrl::drawMarks() {
    PegScreen& screen = *Screen();
    for (int32_t i = 0; i < marks.count; ++i) {
        const OverlayMark& mark = marks[i];
        if (!mark.valid)
            continue;
        if (mark.numbered) {
            const VC::FloatPoint at = ImageToScreenF(mark.x, mark.y);
            char digits[16];
            // Sixteen bytes hold every 32-bit number: the longest, -2147483648, takes 11
            // characters and the terminator.
            std::snprintf(digits, sizeof digits, "%d", mark.number);
            char16_t text[16] = {};
            wideStrFromAscii(text, digits);
            screen.DrawText(PegPoint{int16_t(at.x), int16_t(at.y)}, text, smallMessageFont(),
                            kNumberedMarkColor, 0, false);
            continue;
        }
        // The square's diagonals, turned by the mark's angle and 45 degrees.
        for (int32_t diagonal = 0; diagonal < 2; ++diagonal) {
            // For a mark at angle 0 the two passes give 45 + 45 = 90 and 45 + 135 = 180 degrees,
            // one upright and one level line, so the cross looks like a plus. At angle 45 they
            // give 135 and 225 degrees, a slanted cross.
            const float radians = (mark.angle + 45.0f) * kRadiansPerDegree +
                                  float(diagonal * 2 + 1) * kQuarterTurnHalf;
            const float dx = kCrossHalfDiagonal * std::cos(radians);
            const float dy = kCrossHalfDiagonal * std::sin(radians);
            // The ends are worked out around the mark in image pixels and converted afterwards, so
            // the cross takes part in the picture's scaling, while its line stays kCrossWidth
            // wide.
            const VC::FloatPoint a = ImageToScreenF(mark.x - dx, mark.y - dy);
            const VC::FloatPoint b = ImageToScreenF(mark.x + dx, mark.y + dy);
            screen.Line(int32_t(a.x), int32_t(a.y), int32_t(b.x), int32_t(b.y), mReal, kCrossColor,
                        kCrossWidth);
        }
    }
}

void DeviceOverlayCtrl::drawNavigator() {
    HomeScreen* home = GetHomeScreen();
    // A zoom of 0 counts as nothing to navigate, so the boxes are left out just as when the
    // navigator is hidden.
    if (!navigatorShown || home == nullptr || home->ImageView().GetZoom() == 0)
        return;
    // The frame goes first, so the view's thinner outline stays visible where the two meet.
    Screen()->Rectangle(navigatorFrame, kNavigatorFrameColor, kNavigatorFrameWidth);
    Screen()->Rectangle(navigatorView, kNavigatorViewColor, 1);
}
