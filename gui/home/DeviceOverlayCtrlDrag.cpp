// Drag steps on the overlay's selected item: moved, resized and turned
// within the picture, the picture panned when zoomed with its navigator,
// and the item stored into its tool when the drag ends.

#include "gui/home/DeviceOverlayCtrl.h"

#include "datastore/inspections/SelectedToolRef.h"
#include "gui/home/HomeScreen.h"
#include "inspection/Tool.h"
#include "platform/peg/PegIcon.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/SliderWnd.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/AdvSliderCtrl.h"
#include "shell/widgets/ZoomSliderCtrl.h"
#include "vision/geometry/LineEquation.h"
#include "vision/regions/Rectangle.h"

#include <cmath>

namespace {

// A region side must stay above this many screen pixels.
constexpr float kMinRegionSide = 10.0f;
// Serves LayoutNavigator twice: it is added to the corner rectangle's width and kept free between
// that rectangle and the navigator frame.
constexpr int32_t kNavigatorGap = 4;
constexpr int32_t kBlemishRangeMinimum = 1;
constexpr float kDegreesPerRadianTurn = 360.0f / 6.28318530718f;
constexpr float kRadiansPerDegreeTouch = 3.1416f / 180.0f;
constexpr float kDegreesRadiansExact = 0.017453292f;

// Kinds stored as a box with an angle. A line stores two end points instead and takes its own
// branch in the move and resize steps; a kind that is neither does not move or resize.
bool isRegionKind(int32_t shapeKind) {
    return shapeKind == kOverlayRectangle || shapeKind == kOverlayCircle ||
           shapeKind == kOverlayEllipse;
}

// From zoom 2 on, resize steps skip the on-picture test, so a handle can be dragged out of view.
// MoveSelected does not ask this and keeps its test at every zoom.
bool zoomedIn() {
    return CurrentOverlayView().zoom >= 2;
}

// The four corners of the turned box, or the middles of its sides for the
// round kinds, whose outline touches only those.
void outlinePoints(const OverlayBox& box, int32_t shapeKind, float angle, VC::FloatPoint out[4]) {
    // Item angles are in degrees, the rectangle takes radians.
    const VC::Rectangle r(VC::FloatPoint(box.x1, box.y1), VC::FloatPoint(box.x2, box.y2),
                          angle * kDegreesRadiansExact);
    // Listed going round the box, so that corner i and corner (i + 1) % 4 share a side. The
    // midpoints below depend on this order.
    const VC::FloatPoint corners[4] = {r.getULPoint(), r.getURPoint(), r.getLRPoint(),
                                       r.getLLPoint()};
    for (int32_t i = 0; i < 4; ++i) {
        if (shapeKind == kOverlayRectangle) {
            out[i] = corners[i];
            continue;
        }
        const VC::FloatPoint& a = corners[i];
        const VC::FloatPoint& b = corners[(i + 1) % 4];
        // For an unturned box from (0, 0) to (100, 40) the first point is the middle of (0, 0) and
        // (100, 0), which is (50, 0).
        out[i] = VC::FloatPoint((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
    }
}

} // namespace

// Drag steps on the selected item.

PegRect DeviceOverlayCtrl::pictureRect() const {
    // Without a home screen the control's own rectangle stands in for the picture.
    HomeScreen* home = GetHomeScreen();
    const PegThing* icon = home != nullptr ? &home->ImageIcon() : nullptr;
    return icon != nullptr ? icon->Rect() : Rect();
}

// One point inside is enough, and a point exactly on the picture's edge counts as inside. The
// given points alone are tested, not the lines between them.
bool DeviceOverlayCtrl::anyOnPicture(const VC::FloatPoint points[], int32_t count) const {
    const PegRect picture = pictureRect();
    for (int32_t i = 0; i < count; ++i)
        if (points[i].x >= float(picture.left) && points[i].x <= float(picture.right) &&
            points[i].y >= float(picture.top) && points[i].y <= float(picture.bottom))
            return true;
    return false;
}

// Expects the box in screen pixels, unlike the items, which are kept in image pixels.
bool DeviceOverlayCtrl::regionOnPicture(const OverlayBox& screenBox, int32_t shapeKind,
                                        float angle) const {
    VC::FloatPoint points[4];
    outlinePoints(screenBox, shapeKind, angle, points);
    return anyOnPicture(points, 4);
}

// Shifts the box by the pointer's motion in image pixels. A step that would take the whole outline
// off the picture is dropped and the item stays where it was, so part of it can still be grabbed
// afterwards.
void DeviceOverlayCtrl::MoveSelected(int32_t x, int32_t y, int32_t lastX, int32_t lastY) {
    if (pointerDown != 1 || !enabled || !hasSelection())
        return;
    grabbedPart = kPartBody;
    OverlayItem& item = items[selectedIndex];
    const VC::FloatPoint d = ImageMotion(x, y, lastX, lastY);
    const OverlayBox moved{item.x1 + d.x, item.y1 + d.y, item.x2 + d.x, item.y2 + d.y};
    if (isRegionKind(item.shapeKind)) {
        VC::FloatPoint points[4];
        outlinePoints(moved, item.shapeKind, item.angle, points);
        // The outline was worked out in image pixels, while the picture rectangle is in screen
        // pixels.
        for (VC::FloatPoint& point : points)
            point = ImageToScreenF(point.x, point.y);
        if (!anyOnPicture(points, 4))
            return;
    } else if (item.shapeKind == kOverlayLine) {
        // A line has no outline box; one of its two ends must stay on the picture.
        const VC::FloatPoint ends[2] = {ImageToScreenF(moved.x1, moved.y1),
                                        ImageToScreenF(moved.x2, moved.y2)};
        if (!anyOnPicture(ends, 2))
            return;
    } else {
        return;
    }
    SetSelectedBox(moved.x1, moved.y1, moved.x2, moved.y2);
    // Stays set until commitItem clears it.
    itemChanged = 1;
    if (item.shapeKind == kOverlayEllipse)
        SetEllipseOutlineStale();
}

// Lines follow the motion since the last message. Regions take just the current point, because
// their growth is measured from the pointer to the side itself.
void DeviceOverlayCtrl::ResizeSelected(int32_t x, int32_t y, int32_t lastX, int32_t lastY,
                                       int32_t part) {
    if (pointerDown != 1 || !enabled || !hasSelection())
        return;
    if (items[selectedIndex].shapeKind == kOverlayLine)
        resizeLine(x, y, lastX, lastY, part);
    else if (isRegionKind(items[selectedIndex].shapeKind))
        resizeRegion(x, y, part);
}

void DeviceOverlayCtrl::resizeLine(int32_t x, int32_t y, int32_t lastX, int32_t lastY,
                                   int32_t part) {
    // A line can be resized by its two ends alone; it has no side handles.
    if (part != kPartFirstCorner && part != kPartOppositeCorner)
        return;
    const OverlayItem& item = items[selectedIndex];
    // Both points are converted before subtracting, so the difference is in image pixels like the
    // item's ends.
    const VC::FloatPoint now = ScreenToImageF(float(x), float(y));
    const VC::FloatPoint before = ScreenToImageF(float(lastX), float(lastY));
    const float dx = now.x - before.x;
    const float dy = now.y - before.y;
    OverlayBox line{item.x1, item.y1, item.x2, item.y2};
    if (part == kPartFirstCorner) {
        line.x1 += dx;
        line.y1 += dy;
    } else {
        line.x2 += dx;
        line.y2 += dy;
    }
    // Refuses a line shrunk to one whole pixel. Ends at (10.2, 5.7) and (10.9, 5.1) both cut to
    // (10, 5), so that step is dropped.
    if (int32_t(line.x1) == int32_t(line.x2) && int32_t(line.y1) == int32_t(line.y2))
        return;
    const VC::FloatPoint ends[2] = {ImageToScreenF(line.x1, line.y1),
                                    ImageToScreenF(line.x2, line.y2)};
    if (!zoomedIn() && !anyOnPicture(ends, 2))
        return;
    SetSelectedBox(line.x1, line.y1, line.x2, line.y2);
    itemChanged = 1;
}

// Works in screen pixels: the dragged side grows by its distance to the pointer and the centre
// follows by half of it, which holds the opposite side in place apart from rounding. Unturned,
// with width 100 and centre x 200, pulling the right side out by 10 gives width 110 and centre
// 205, so the left side stays at 150.
void DeviceOverlayCtrl::resizeRegion(int32_t x, int32_t y, int32_t part) {
    const OverlayItem& item = items[selectedIndex];
    const OverlayBox b = ImageBoxToScreen(item.x1, item.y1, item.x2, item.y2);
    float w = float(int32_t(b.x2 - b.x1));
    float h = float(int32_t(b.y2 - b.y1));
    float cx = float(int32_t((b.x1 + b.x2) / 2.0f));
    float cy = (b.y1 + b.y2) / 2.0f;
    const float a = item.angle * kRadiansPerDegreeTouch;
    const float c = std::cos(a);
    const float s = std::sin(a);
    if (item.shapeKind == kOverlayEllipse) {
        // The corner handles of an ellipse lie on its curve: the growth is
        // measured from where the box corner would be held.
        CacheEllipseOutline(b.x1, b.y1, b.x2, b.y2, item.angle);
        const VC::FloatPoint offset = EllipseHandleOffset(part, b.x1, b.y1, b.x2, b.y2, item.angle);
        x = int32_t(float(x) - offset.x);
        y = int32_t(float(y) - offset.y);
        // The outline cached above belongs to the box before this step.
        SetEllipseOutlineStale();
    }
    // The turned box's own axes are (c, s) to the right and (-s, c) downwards, as screen y grows
    // down. At 90 degrees, growing the right side by 10 therefore moves the centre 5 pixels down.
    // EdgeGrowth reads the stored item, not w and h, so the second call of a corner drag does not
    // measure against the first one's result.
    const auto grow = [&](int32_t side) {
        const float d = EdgeGrowth(x, y, side);
        switch (side) {
        case kPartLeft:
            w += d;
            cx -= c * d / 2.0f;
            cy -= s * d / 2.0f;
            break;
        case kPartRight:
            w += d;
            cx += c * d / 2.0f;
            cy += s * d / 2.0f;
            break;
        case kPartTop:
            h += d;
            cx += s * d / 2.0f;
            cy -= c * d / 2.0f;
            break;
        case kPartBottom:
            h += d;
            cx -= s * d / 2.0f;
            cy += c * d / 2.0f;
            break;
        default:
            break;
        }
        cx = float(int32_t(cx));
    };
    switch (part) {
    case kPartFirstCorner:
        grow(kPartLeft);
        grow(kPartTop);
        break;
    case kPartOppositeCorner:
        grow(kPartRight);
        grow(kPartBottom);
        break;
    case kPartTop:
    case kPartLeft:
    case kPartBottom:
    case kPartRight:
        grow(part);
        break;
    default:
        return;
    }
    // The box is rebuilt unturned around the new centre; the item's angle is left as it is.
    OverlayBox box{cx - w / 2.0f, cy - h / 2.0f, cx + w / 2.0f, cy + h / 2.0f};
    // Done before the checks below, so that they judge the box that will be stored.
    if (item.shapeKind == kOverlayCircle)
        box = SquareCircleBox(box.x1, box.y1, box.x2, box.y2, part);
    // Zoomed in, a side may leave the view, but the box stays a box of
    // usable size at every zoom.
    const bool valid = box.x1 < box.x2 && box.y1 < box.y2 && box.x2 - box.x1 > kMinRegionSide &&
                       box.y2 - box.y1 > kMinRegionSide;
    // A side of exactly kMinRegionSide is already too short. A refused step leaves the item
    // untouched, and no motion is lost: the next message measures from the unchanged sides to the
    // pointer again.
    if (!valid || (!zoomedIn() && !regionOnPicture(box, item.shapeKind, item.angle)))
        return;
    const OverlayBox stored = ScreenBoxToImage(box.x1, box.y1, box.x2, box.y2);
    SetSelectedBox(stored.x1, stored.y1, stored.x2, stored.y2);
    itemChanged = 1;
    if (item.shapeKind == kOverlayEllipse)
        SetEllipseOutlineStale();
}

// Measures from the line through the opposite side and takes off the box's size, which works at
// any angle. With a height of 40, a pointer 45 pixels from the bottom side gives 5 for the top,
// and one 30 pixels away gives -10. Without a selection, or for a part that is not a side, the
// result is 0.
float DeviceOverlayCtrl::EdgeGrowth(int32_t x, int32_t y, int32_t side) const {
    if (!hasSelection())
        return 0.0f;
    const OverlayItem& item = items[selectedIndex];
    const OverlayBox b = ImageBoxToScreen(item.x1, item.y1, item.x2, item.y2);
    const VC::Rectangle r(VC::FloatPoint(b.x1, b.y1), VC::FloatPoint(b.x2, b.y2),
                          item.angle * kDegreesRadiansExact);
    VC::FloatPoint from;
    VC::FloatPoint to;
    // Right for top and bottom; the left and right cases replace it with the width.
    float size = std::fabs(r.height);
    switch (side) {
    case kPartTop:
        from = r.getLLPoint();
        to = r.getLRPoint();
        break;
    case kPartBottom:
        from = r.getULPoint();
        to = r.getURPoint();
        break;
    case kPartLeft:
        from = r.getURPoint();
        to = r.getLRPoint();
        size = std::fabs(r.width);
        break;
    case kPartRight:
        from = r.getULPoint();
        to = r.getLLPoint();
        size = std::fabs(r.width);
        break;
    default:
        return 0.0f;
    }
    VC::LineEquation reference(from, to);
    return reference.distanceTo(VC::FloatPoint(float(x), float(y))) - size;
}

// Turns the item about its centre on the screen by the angle the pointer swept, leaving the box as
// it is. With the last point right of the centre and the new one straight below, turn is minus a
// quarter circle and the item's angle rises by 90 degrees.
void DeviceOverlayCtrl::RotateSelected(int32_t x, int32_t y, int32_t lastX, int32_t lastY) {
    if (!hasSelection())
        return;
    OverlayItem& item = items[selectedIndex];
    const OverlayBox b = ImageBoxToScreen(item.x1, item.y1, item.x2, item.y2);
    const float cx = (b.x1 + b.x2) / 2.0f;
    const float cy = (b.y1 + b.y2) / 2.0f;
    const float turn = std::atan2(float(lastY) - cy, float(lastX) - cx) -
                       std::atan2(float(y) - cy, float(x) - cx);
    float angle = item.angle - turn * kDegreesPerRadianTurn;
    // Keeps the angle within -180 to 180: 190 becomes -170. This also absorbs the jump of atan2 at
    // the half circle, where a sweep from 179 to -179 degrees first gives -358 and ends as 2.
    while (angle < -180.0f)
        angle += 360.0f;
    while (angle > 180.0f)
        angle -= 360.0f;
    item.angle = angle;
    itemChanged = 1;
    if (item.shapeKind == kOverlayEllipse)
        SetEllipseOutlineStale();
}

// Panning and the navigator.

void DeviceOverlayCtrl::Pan(int32_t x, int32_t y, int32_t lastX, int32_t lastY) {
    panned = 1;
    // The cached ellipse outline is in screen pixels, so it no longer fits once the picture shifts
    // under it.
    SetEllipseOutlineStale();
    if (HomeScreen* home = GetHomeScreen())
        home->ImageView().RenderImage(lastX - x, lastY - y);
    // Must follow RenderImage, since the layout reads the view's centre.
    LayoutNavigator();
}

void DeviceOverlayCtrl::LayoutNavigator() {
    HomeScreen* home = GetHomeScreen();
    if (home == nullptr)
        return;
    ImageAnnotation& view = home->Image();
    const PegRect corner = GetTopRightCornerRect();
    const int32_t width = corner.Width() + kNavigatorGap;
    const int32_t imageWidth = view.GetShownImageWidth();
    const int32_t imageHeight = view.GetShownImageHeight();
    // Keeps the image's proportions: a navigator 100 wide for a 640 by 480 image is 75 high. An
    // image width of 0 gives height 0.
    const int32_t height = imageWidth > 0 ? width * imageHeight / imageWidth : 0;
    const int32_t top = corner.bottom + kNavigatorGap;
    // The right and bottom edges belong to the rectangle, hence the - 1.
    navigatorFrame = PegRect(corner.left, top, corner.left + width - 1, top + height - 1);
    // Image pixels per navigator pixel, 6.4 for a 640 pixel image in a navigator 100 wide.
    const float scale = float(imageWidth) / float(width);
    // The view's centre and its share of the enlarged image, taken back to
    // image pixels: the enlarged image is the whole image at the zoom.
    float zoomedWidth = 0.0f;
    float zoomedHeight = 0.0f;
    view.GetZoomedImageSize(zoomedWidth, zoomedHeight);
    // Image pixels per enlarged pixel. With 640 enlarged to 1280 this is 0.5, so a centre at 640
    // lies 640 * 0.5 / 6.4 = 50 into the frame. A pane 640 wide has a half width of 25, and the
    // view spans 25 to 75.
    const float toImage = zoomedWidth > 0.0f ? float(imageWidth) / zoomedWidth : 0.0f;
    VC::FloatPoint centre;
    view.GetZoomedCentre(centre);
    float paneWidth = 0.0f;
    float paneHeight = 0.0f;
    view.GetPaneSize(paneWidth, paneHeight);
    const float halfWidth = paneWidth * toImage / scale / 2.0f;
    const float halfHeight = paneHeight * toImage / scale / 2.0f;
    const float cx = float(navigatorFrame.left) + centre.x * toImage / scale;
    const float cy = float(navigatorFrame.top) + centre.y * toImage / scale;
    navigatorView = PegRect(int32_t(cx - halfWidth), int32_t(cy - halfHeight),
                            int32_t(cx + halfWidth), int32_t(cy + halfHeight));
    // Both rectangles are laid out even when the navigator stays hidden at zoom 0.
    navigatorShown = view.GetZoom() != 0;
}

void DeviceOverlayCtrl::commitItem() {
    itemChanged = 0;
    HomeScreen* home = GetHomeScreen();
    if (hasSelection()) {
        OverlayItem& item = items[selectedIndex];
        // The grid is one of screen pixels, so the box goes to the screen, is snapped there and
        // comes back to image pixels before the item is stored.
        const OverlayBox s = ImageBoxToScreen(item.x1, item.y1, item.x2, item.y2);
        const OverlayBox snapped =
            SnapBoxToGrid(s.x1, s.y1, s.x2, s.y2, CurrentOverlayView().screenScale);
        const OverlayBox back = ScreenBoxToImage(snapped.x1, snapped.y1, snapped.x2, snapped.y2);
        SetSelectedBox(back.x1, back.y1, back.x2, back.y2);
        if (!IsSortPatternKind(item.overlayKind) && item.overlayKind != kOverlaySortRegion)
            StoreOverlayItemIntoTool(item, 0);
        updateSliderRange(item.overlayKind);
        // For these kinds the tool label is taken down, and the redraw removes it from the
        // picture.
        if (item.overlayKind == kOverlayMatchRegion || IsSortPatternKind(item.overlayKind)) {
            toolLabelShown = 0;
            Redraw();
        }
    }
    // Reached without a selection too, as is the one-shot run below.
    if (home != nullptr)
        home->SetRegionChangedSinceTeach(true);
    // Match and Sort tools get no run after a region change, and neither does a change made in
    // edit mode.
    const int32_t type = GetSelectedToolRef().type;
    if (type != Insp::kMatchTool && type != Insp::kSortTool && !editMode)
        if (MainFrame* f = GetMainFrame())
            f->runOneShot(true);
}

// The area sliders' upper bound follows the region.
void DeviceOverlayCtrl::updateSliderRange(int32_t overlayKind) {
    HomeScreen* home = GetHomeScreen();
    SliderWnd* slider = home != nullptr ? &home->SliderPanel() : nullptr;
    if (slider == nullptr)
        return;
    // The area comes from the selected tool's name, while the branches below go by the kind of the
    // item just committed.
    const int32_t area = GetRoiArea(GetSelectedToolRef().name);
    if (overlayKind == kOverlayAreaRegion && slider->Mode() == kSliderAreaRange) {
        slider->SetRange(kAreaRangeMinimum, area);
        return;
    }
    // Compares modes by order, so the slider modes this branch serves must stay contiguous between
    // these two enumerators.
    if (overlayKind != kOverlayBlemishRegion || slider->Mode() < kSliderEdgeLengthRange ||
        slider->Mode() > kSliderBlemishCountRange || slider->ZoomSlider() == nullptr)
        return;
    slider->SetRange(kBlemishRangeMinimum, area);
    AdvSliderCtrl* first = slider->ZoomSlider()->Coarse();
    // The coarse slider's labels read 0 to area although its range starts at kBlemishRangeMinimum.
    first->showEndLabels = true;
    first->displayLabels = true;
    first->displayLow = 0;
    first->displayHigh = area;
    slider->ZoomSlider()->Zoomed()->showEndLabels = true;
}
