// Touch editing on the overlay: the pointer state machine, the drag steps on
// the selected item and on the imager window, the commit at a release, and
// the selection's end with its pending save.

#include "gui/home/DeviceOverlayCtrl.h"

#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/system/PlatformHooks.h"
#include "datastore/texts/SidTexts.h"
#include "gui/home/HomeScreen.h"
#include "gui/home/OverlayDrawing.h"
#include "gui/setup/IntensityPick.h"
#include "inspection/DeviceModel.h"
#include "inspection/Tool.h"
#include "platform/peg/PegIcon.h"
#include "platform/peg/PegMessage.h"
#include "platform/peg/PegScreen.h"
#include "shell/frame/MainFrame.h"
#include "shell/menu/ConfigChangedMark.h"
#include "shell/menu/SliderWnd.h"
#include "shell/screen/Layout.h"
#include "shell/widgets/AdvSliderCtrl.h"
#include "shell/widgets/ZoomSliderCtrl.h"
#include "vision/base/WideString.h"
#include "vision/geometry/LineEquation.h"
#include "vision/regions/Rectangle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

uint8_t touchEditPending = 0;

namespace {

constexpr int32_t kTapTolerance = 5;
// A region side must stay above this many screen pixels.
constexpr float kMinRegionSide = 10.0f;
// The imager window is not taken at or below this many image pixels a side.
constexpr int32_t kMinWindowSide = 50;
// The imager hardware reads whole steps of the window.
constexpr int32_t kWindowMinWidth = 4;
constexpr int32_t kWindowMinHeight = 4;
constexpr int32_t kWindowHeightStep = 4;
constexpr int32_t kWindowWidthStep = 32;
// A mask is picked alone when it, and all masks of its tool, cover at most
// this share of the tool's region.
constexpr int32_t kMaskPickPercent = 75;
constexpr int32_t kNavigatorGap = 4;
constexpr int32_t kAreaRangeMinimum = 10;
constexpr int32_t kBlemishRangeMinimum = 1;
constexpr int32_t kSliderModeArea = 1;
constexpr int32_t kSliderModeBlemishFirst = 9;
constexpr int32_t kSliderModeBlemishLast = 10;
constexpr float kDegreesPerRadianTurn = 360.0f / 6.28318530718f;
constexpr float kRadiansPerDegreeTouch = 3.1416f / 180.0f;
constexpr float kDegreesRadiansExact = 0.017453292f;

constexpr COLORVAL kWindowColor = 0x07E0;
// The marks in the middle of the window's sides: a line from the side in,
// then a square further in.
constexpr int32_t kSideMarkLine = 16;
constexpr int32_t kSideMarkSquareIn = 16;
constexpr int32_t kSideMarkSquare = 8;
constexpr int32_t kSideMarkWidth = 2;

bool isRegionKind(int32_t shapeKind) {
    return shapeKind == kOverlayRectangle || shapeKind == kOverlayCircle ||
           shapeKind == kOverlayEllipse;
}

bool isSortPattern(int32_t overlayKind) {
    return overlayKind >= kOverlayFirstSortPattern && overlayKind <= kOverlayLastSortPattern;
}

bool zoomedIn() {
    return CurrentOverlayView().zoom >= 2;
}

MainFrame* frame() {
    return GetMainFrame();
}

PegRect mainFrameRect() {
    MainFrame* f = frame();
    return f != nullptr ? f->Rect() : LogicalScreenRect();
}

VC::IntBox fullImageBox() {
    VC::IntBox full;
    MakeFullFrameBox(full, InspGetResolution(nullptr));
    return full;
}

bool insideBox(const VC::IntBox& inner, const VC::IntBox& outer) {
    return inner.p0.x >= outer.p0.x && inner.p0.y >= outer.p0.y && inner.p1.x <= outer.p1.x &&
           inner.p1.y <= outer.p1.y;
}

bool sameBox(const VC::IntBox& a, const VC::IntBox& b) {
    return a.p0.x == b.p0.x && a.p0.y == b.p0.y && a.p1.x == b.p1.x && a.p1.y == b.p1.y;
}

VC::IntBox truncatedBox(const OverlayBox& b) {
    return VC::IntBox(int32_t(b.x1), int32_t(b.y1), int32_t(b.x2), int32_t(b.y2));
}

OverlayBox floatBox(const VC::IntBox& b) {
    return OverlayBox{float(b.p0.x), float(b.p0.y), float(b.p1.x), float(b.p1.y)};
}

// The four corners of the turned box, or the middles of its sides for the
// round kinds, whose outline touches only those.
void outlinePoints(const OverlayBox& box, int32_t shapeKind, float angle, VC::FloatPoint out[4]) {
    const VC::Rectangle r(VC::FloatPoint(box.x1, box.y1), VC::FloatPoint(box.x2, box.y2),
                          angle * kDegreesRadiansExact);
    const VC::FloatPoint corners[4] = {r.getULPoint(), r.getURPoint(), r.getLRPoint(),
                                       r.getLLPoint()};
    for (int32_t i = 0; i < 4; ++i) {
        if (shapeKind == kOverlayRectangle) {
            out[i] = corners[i];
            continue;
        }
        const VC::FloatPoint& a = corners[i];
        const VC::FloatPoint& b = corners[(i + 1) % 4];
        out[i] = VC::FloatPoint((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
    }
}

VC::FloatPoint imageMotion(int32_t x, int32_t y, int32_t lastX, int32_t lastY) {
    const PackedPoint now = ScreenToImage(x, y);
    const PackedPoint before = ScreenToImage(lastX, lastY);
    return VC::FloatPoint(float(PackedX(now) - PackedX(before)),
                          float(PackedY(now) - PackedY(before)));
}

} // namespace

// Messages.

int DeviceOverlayCtrl::Message(const PegMessage& message) {
    const PegPoint p = message.payload.point;
    HomeScreen* home = GetHomeScreen();
    SliderWnd* slider = home != nullptr ? &home->SliderPanel() : nullptr;
    const bool sliderShown = slider != nullptr && slider->Parent() != nullptr;
    switch (message.type) {
    case kMsgPointerMove:
        if (enabled) {
            BeginDraw();
            OnPointerMove(p.x, p.y);
            EndDraw();
        }
        // A slider drag goes on over the picture; the zoom slider moves
        // both its sliders.
        if (sliderShown && slider->ZoomSlider() != nullptr)
            slider->ZoomSlider()->PointerMove(p);
        return 0;
    case kMsgLeftDown:
        if (enabled) {
            BeginDraw();
            OnPointerDown(p.x, p.y);
            EndDraw();
        }
        return 0;
    case kMsgLeftUp:
        return onRelease(message);
    case kMsgTimer:
        if (message.datum != kUnselectTimerId)
            return PegThing::Message(message);
        unselectMessageShown = 1;
        Redraw();
        return 0;
    default:
        return PegThing::Message(message);
    }
}

int DeviceOverlayCtrl::onRelease(const PegMessage& message) {
    const PegPoint p = message.payload.point;
    HomeScreen* home = GetHomeScreen();
    if (IsAreaRangePreview() && !dragged && !panned && home != nullptr && home->SliderHidden()) {
        // A touch on the picture takes the Area tool's range from the pixels.
        PickIntensityAt(p.x, p.y);
        home->ShowSlider();
        if (enabled)
            OnPointerUp(p.x, p.y);
        selectionLocked = 0;
        SetMarkResults(true);
        return 0;
    }
    if (enabled) {
        BeginDraw();
        OnPointerUp(p.x, p.y);
        EndDraw();
    }
    SliderWnd* slider = home != nullptr ? &home->SliderPanel() : nullptr;
    if (slider == nullptr || slider->Parent() == nullptr || slider->ZoomSlider() == nullptr)
        return 0;
    ZoomSliderCtrl* zoom = slider->ZoomSlider();
    if (zoom->Coarse()->dragTarget == kDragNone && zoom->Zoomed()->dragTarget == kDragNone &&
        zoom->gestureMode == kGestureNone)
        return 0;
    zoom->PointerUp();
    zoom->Coarse()->NotifyReleased();
    zoom->Zoomed()->NotifyReleased();
    return slider->Message(message);
}

// The pointer state machine.

void DeviceOverlayCtrl::OnPointerDown(int32_t x, int32_t y) {
    if (hasSelection()) {
        unselectMessageShown = 0;
        KillTimer(kUnselectTimerId);
    }
    pointerDown = 1;
    lastPoint = downPoint = PegPoint{int16_t(x), int16_t(y)};
    if (editMode) {
        const OverlayBox w =
            ImageBoxToScreen(imagerWindow.x1, imagerWindow.y1, imagerWindow.x2, imagerWindow.y2);
        grabbedPart = HitTestRectangle(w.x1, w.y1, w.x2, w.y2, x, y, 0.0f, hitToggle, true, false,
                                       mainFrameRect());
        if (grabbedPart != kPartNone)
            setHomeControlsVisible(false);
        Redraw();
        return;
    }
    if (hasSelection() && !selectionLocked) {
        if (MainFrame* f = frame())
            f->StopTriggerTimer();
        grabbedPart = hitTestSelectedParts(x, y);
        if (HitsSelectedTool(x, y) || grabbedPart != kPartNone)
            setHomeControlsVisible(false);
        if (grabbedPart != kPartNone) {
            Redraw();
            return;
        }
    }
    if (HomeScreen* home = GetHomeScreen())
        if (home->ImageView().GetZoom() != 0)
            LayoutNavigator();
    Redraw();
}

int32_t DeviceOverlayCtrl::hitTestSelectedParts(int32_t x, int32_t y) {
    const OverlayItem& item = items[selectedIndex];
    const OverlayBox b = ImageBoxToScreen(item.x1, item.y1, item.x2, item.y2);
    const bool mask = item.maskIndex >= 0;
    const PegRect clip = mainFrameRect();
    switch (item.shapeKind) {
    case kOverlayRectangle:
        return HitTestRectangle(b.x1, b.y1, b.x2, b.y2, x, y, item.angle, hitToggle, false, mask,
                                clip);
    case kOverlayLine:
        return HitTestLine(b.x1, b.y1, b.x2, b.y2, x, y, hitToggle);
    case kOverlayEllipse:
        return HitTestEllipse(b.x1, b.y1, b.x2, b.y2, x, y, item.angle, hitToggle, mask, clip);
    case kOverlayCircle:
        return HitTestCircle(b.x1, b.y1, b.x2, b.y2, x, y, item.angle, hitToggle, mask, clip);
    default:
        return grabbedPart;
    }
}

void DeviceOverlayCtrl::OnPointerMove(int32_t x, int32_t y) {
    if (pointerDown == 1 && enabled) {
        bool handled = true;
        switch (grabbedPart) {
        case kPartBody:
            if (editMode)
                MoveImagerWindow(x, y, lastPoint.x, lastPoint.y);
            else
                MoveSelected(x, y, lastPoint.x, lastPoint.y);
            break;
        case kPartTop:
        case kPartLeft:
        case kPartBottom:
        case kPartRight:
        case kPartFirstCorner:
        case kPartOppositeCorner:
            if (editMode)
                ResizeImagerWindow(x, y, lastPoint.x, lastPoint.y, grabbedPart);
            else
                ResizeSelected(x, y, lastPoint.x, lastPoint.y, grabbedPart);
            break;
        case kPartRotateUR:
        case kPartRotateLL:
            if (editMode)
                handled = false;
            else
                RotateSelected(x, y, lastPoint.x, lastPoint.y);
            break;
        default: {
            handled = false;
            HomeScreen* home = GetHomeScreen();
            if (home != nullptr && !home->SliderHidden() && home->ImageView().GetZoom() != 0)
                Pan(x, y, lastPoint.x, lastPoint.y);
            break;
        }
        }
        if (handled) {
            Redraw();
            dragged = 1;
            panned = 0;
        }
    }
    lastPoint = PegPoint{int16_t(x), int16_t(y)};
}

void DeviceOverlayCtrl::OnPointerUp(int32_t x, int32_t y) {
    if (HitsSelectedTool(x, y) || grabbedPart != kPartNone)
        setHomeControlsVisible(true);
    grabbedPart = kPartNone;
    previousSelection = selectedIndex;
    const bool still = (!dragged && !panned) || (std::abs(x - downPoint.x) <= kTapTolerance &&
                                                 std::abs(y - downPoint.y) <= kTapTolerance);
    if (!selectionLocked && !editMode && still && !tapAt(x, y))
        return;
    ApplyEditedRoi();
    downPoint = PegPoint{-1, -1};
}

// False when the tap opened the choice dialog, which commits itself.
bool DeviceOverlayCtrl::tapAt(int32_t x, int32_t y) {
    HitTestItems(x, y);
    ResolveMaskPick();
    if (pickList.count == 0) {
        Deselect();
        return true;
    }
    if (pickList.count == 1) {
        selectedIndex = pickList[0];
        BeginTouchSelection();
        const OverlayItem& item = items[selectedIndex];
        if (isSortPattern(item.overlayKind)) {
            SelectedToolRef::Set(GetSelectedToolRef(), item.toolName, item.maskIndex, nullptr);
            if (HomeScreen* home = GetHomeScreen())
                home->ShowSortPatternName(item.overlayKind - kOverlaySortRegion);
        }
        editItem = item;
        return true;
    }
    BeginTouchSelection();
    Deselect();
    openChoiceDialog();
    return false;
}

void DeviceOverlayCtrl::openChoiceDialog() {
    // The dialog now holds the touch: moves over the picture must not pan
    // or drag while it is open.
    pointerDown = 0;
    grabbedPart = kPartNone;
    dragged = 0;
    HomeScreen* home = GetHomeScreen();
    if (home != nullptr)
        home->ShowRegionSelection(*this);
}

// Picking.

void DeviceOverlayCtrl::HitTestItems(int32_t x, int32_t y) {
    pickList.count = 0;
    if (!enabled)
        return;
    const VC::FloatPoint p(static_cast<float>(x), static_cast<float>(y));
    for (int32_t i = 0; i < items.count; ++i) {
        const OverlayItem& item = items[i];
        if (!item.displayed || !item.shown || !hitsItemForPick(item, p))
            continue;
        if (pickList.count < pickList.capacity)
            pickList.append(i);
        else
            pickList[pickList.count - 1] = i;
    }
}

bool DeviceOverlayCtrl::hitsItemForPick(const OverlayItem& item, const VC::FloatPoint& p) const {
    const OverlayBox b = ImageBoxToScreen(item.x1, item.y1, item.x2, item.y2);
    // Zoomed in on a region larger than the view, only its outline picks
    // it, so a touch inside picks what lies within.
    const int32_t zoom = CurrentOverlayView().zoom;
    const bool body =
        zoom <= 1 || IsShapeOnScreen(b.x1, b.y1, b.x2, b.y2, item.angle, mainFrameRect());
    switch (item.shapeKind) {
    case kOverlayRectangle:
        return body ? HitTestRectangleBody(p, b, item.angle)
                    : HitTestRectangleOutline(p, b, item.angle);
    case kOverlayEllipse:
        return body ? HitTestEllipseBody(p, b, item.angle)
                    : HitTestEllipseOutline(p, b, item.angle);
    case kOverlayCircle:
        return body ? HitTestCircleBody(p, b) : HitTestCircleRing(p, b, item.maskIndex >= 0);
    case kOverlayLine:
        return HitTestLineBody(p, b);
    default:
        return false;
    }
}

void DeviceOverlayCtrl::ResolveMaskPick() {
    if (pickList.count < 2)
        return;
    int32_t mask = -1;
    for (int32_t i = 0; i < pickList.count; ++i) {
        if (items[pickList[i]].maskIndex < 0)
            continue;
        if (mask >= 0)
            return;
        mask = pickList[i];
    }
    if (mask < 0)
        return;
    const char16_t* tool = items[mask].toolName;
    int32_t main = -1;
    for (int32_t i = 0; i < pickList.count; ++i) {
        const OverlayItem& item = items[pickList[i]];
        if (wideStrCmp(item.toolName, tool) != 0)
            return;
        if (item.maskIndex < 0)
            main = pickList[i];
    }
    if (main < 0)
        return;
    const float regionArea = items[main].Area();
    if (!(regionArea > 0.0f))
        return;
    const int32_t maskArea = int32_t(items[mask].Area());
    if (float(maskArea) / regionArea * 100.0f > float(kMaskPickPercent))
        return;
    int32_t allMasks = 0;
    for (int32_t i = 0; i < items.count; ++i)
        if (items[i].maskIndex >= 0 && wideStrCmp(items[i].toolName, tool) == 0)
            allMasks = int32_t(float(allMasks) + items[i].Area());
    if (float(allMasks) / regionArea * 100.0f > float(kMaskPickPercent))
        return;
    pickList[0] = mask;
    pickList.count = 1;
}

bool DeviceOverlayCtrl::HitsSelectedTool(int32_t x, int32_t y) const {
    if (!enabled)
        return false;
    const char16_t* selected = GetSelectedToolRef().name;
    const VC::FloatPoint p(static_cast<float>(x), static_cast<float>(y));
    for (int32_t i = 0; i < items.count; ++i)
        if (wideStrCmp(items[i].toolName, selected) == 0 && hitsItemBody(items[i], p))
            return true;
    return false;
}

bool DeviceOverlayCtrl::hitsItemBody(const OverlayItem& item, const VC::FloatPoint& p) const {
    const OverlayBox b = ImageBoxToScreen(item.x1, item.y1, item.x2, item.y2);
    switch (item.shapeKind) {
    case kOverlayRectangle:
        return HitTestRectangleBody(p, b, item.angle);
    case kOverlayEllipse:
        return HitTestEllipseBody(p, b, item.angle);
    case kOverlayCircle:
        return HitTestCircleBody(p, b);
    case kOverlayLine:
        return HitTestLineBody(p, b);
    default:
        return false;
    }
}

// Drag steps on the selected item.

PegRect DeviceOverlayCtrl::pictureRect() const {
    HomeScreen* home = GetHomeScreen();
    const PegThing* icon = home != nullptr ? &home->ImageIcon() : nullptr;
    return icon != nullptr ? icon->Rect() : Rect();
}

bool DeviceOverlayCtrl::anyOnPicture(const VC::FloatPoint points[], int32_t count) const {
    const PegRect picture = pictureRect();
    for (int32_t i = 0; i < count; ++i)
        if (points[i].x >= float(picture.left) && points[i].x <= float(picture.right) &&
            points[i].y >= float(picture.top) && points[i].y <= float(picture.bottom))
            return true;
    return false;
}

bool DeviceOverlayCtrl::regionOnPicture(const OverlayBox& screenBox, int32_t shapeKind,
                                        float angle) const {
    VC::FloatPoint points[4];
    outlinePoints(screenBox, shapeKind, angle, points);
    return anyOnPicture(points, 4);
}

void DeviceOverlayCtrl::MoveSelected(int32_t x, int32_t y, int32_t lastX, int32_t lastY) {
    if (pointerDown != 1 || !enabled || !hasSelection())
        return;
    grabbedPart = kPartBody;
    OverlayItem& item = items[selectedIndex];
    const VC::FloatPoint d = imageMotion(x, y, lastX, lastY);
    const OverlayBox moved{item.x1 + d.x, item.y1 + d.y, item.x2 + d.x, item.y2 + d.y};
    if (isRegionKind(item.shapeKind)) {
        VC::FloatPoint points[4];
        outlinePoints(moved, item.shapeKind, item.angle, points);
        for (VC::FloatPoint& point : points)
            point = ImageToScreenF(point.x, point.y);
        if (!anyOnPicture(points, 4))
            return;
    } else if (item.shapeKind == kOverlayLine) {
        const VC::FloatPoint ends[2] = {ImageToScreenF(moved.x1, moved.y1),
                                        ImageToScreenF(moved.x2, moved.y2)};
        if (!anyOnPicture(ends, 2))
            return;
    } else {
        return;
    }
    SetSelectedBox(moved.x1, moved.y1, moved.x2, moved.y2);
    itemChanged = 1;
    if (item.shapeKind == kOverlayEllipse)
        SetEllipseOutlineStale();
}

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
    if (part != kPartFirstCorner && part != kPartOppositeCorner)
        return;
    const OverlayItem& item = items[selectedIndex];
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
    if (int32_t(line.x1) == int32_t(line.x2) && int32_t(line.y1) == int32_t(line.y2))
        return;
    const VC::FloatPoint ends[2] = {ImageToScreenF(line.x1, line.y1),
                                    ImageToScreenF(line.x2, line.y2)};
    if (!zoomedIn() && !anyOnPicture(ends, 2))
        return;
    SetSelectedBox(line.x1, line.y1, line.x2, line.y2);
    itemChanged = 1;
}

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
        SetEllipseOutlineStale();
    }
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
    OverlayBox box{cx - w / 2.0f, cy - h / 2.0f, cx + w / 2.0f, cy + h / 2.0f};
    if (item.shapeKind == kOverlayCircle)
        box = SquareCircleBox(box.x1, box.y1, box.x2, box.y2, part);
    // Zoomed in, a side may leave the view, but the box stays a box of
    // usable size at every zoom.
    const bool valid = box.x1 < box.x2 && box.y1 < box.y2 && box.x2 - box.x1 > kMinRegionSide &&
                       box.y2 - box.y1 > kMinRegionSide;
    if (!valid || (!zoomedIn() && !regionOnPicture(box, item.shapeKind, item.angle)))
        return;
    const OverlayBox stored = ScreenBoxToImage(box.x1, box.y1, box.x2, box.y2);
    SetSelectedBox(stored.x1, stored.y1, stored.x2, stored.y2);
    itemChanged = 1;
    if (item.shapeKind == kOverlayEllipse)
        SetEllipseOutlineStale();
}

float DeviceOverlayCtrl::EdgeGrowth(int32_t x, int32_t y, int32_t side) const {
    if (!hasSelection())
        return 0.0f;
    const OverlayItem& item = items[selectedIndex];
    const OverlayBox b = ImageBoxToScreen(item.x1, item.y1, item.x2, item.y2);
    const VC::Rectangle r(VC::FloatPoint(b.x1, b.y1), VC::FloatPoint(b.x2, b.y2),
                          item.angle * kDegreesRadiansExact);
    VC::FloatPoint from;
    VC::FloatPoint to;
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

void DeviceOverlayCtrl::RotateSelected(int32_t x, int32_t y, int32_t lastX, int32_t lastY) {
    if (!hasSelection())
        return;
    OverlayItem& item = items[selectedIndex];
    const OverlayBox b = ImageBoxToScreen(item.x1, item.y1, item.x2, item.y2);
    const float cx = (b.x1 + b.x2) / 2.0f;
    const float cy = (b.y1 + b.y2) / 2.0f;
    const float turn =
        std::atan2(float(lastY) - cy, float(lastX) - cx) - std::atan2(float(y) - cy, float(x) - cx);
    float angle = item.angle - turn * kDegreesPerRadianTurn;
    while (angle < -180.0f)
        angle += 360.0f;
    while (angle > 180.0f)
        angle -= 360.0f;
    item.angle = angle;
    itemChanged = 1;
    if (item.shapeKind == kOverlayEllipse)
        SetEllipseOutlineStale();
}

// Drag steps on the imager window.

void DeviceOverlayCtrl::MoveImagerWindow(int32_t x, int32_t y, int32_t lastX, int32_t lastY) {
    if (pointerDown != 1 || !enabled || !editMode)
        return;
    grabbedPart = kPartBody;
    const VC::FloatPoint d = imageMotion(x, y, lastX, lastY);
    const OverlayBox moved{imagerWindow.x1 + d.x, imagerWindow.y1 + d.y, imagerWindow.x2 + d.x,
                           imagerWindow.y2 + d.y};
    if (moved == imagerWindow || !insideBox(truncatedBox(moved), fullImageBox()))
        return;
    imagerWindow = moved;
    itemChanged = 1;
}

void DeviceOverlayCtrl::ResizeImagerWindow(int32_t x, int32_t y, int32_t lastX, int32_t lastY,
                                           int32_t part) {
    if (pointerDown != 1 || !enabled || !editMode)
        return;
    const VC::FloatPoint d = imageMotion(x, y, lastX, lastY);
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
    if (w.p0.x >= w.p1.x || w.p0.y >= w.p1.y || w.p1.x - w.p0.x <= kMinWindowSide ||
        w.p1.y - w.p0.y <= kMinWindowSide)
        return;
    const VC::IntBox full = fullImageBox();
    w.p0.x = std::max(w.p0.x, full.p0.x);
    w.p0.y = std::max(w.p0.y, full.p0.y);
    w.p1.x = std::min(w.p1.x, full.p1.x);
    w.p1.y = std::min(w.p1.y, full.p1.y);
    if (sameBox(w, truncatedBox(imagerWindow)))
        return;
    imagerWindow = floatBox(w);
    itemChanged = 1;
}

// Panning and the navigator.

void DeviceOverlayCtrl::Pan(int32_t x, int32_t y, int32_t lastX, int32_t lastY) {
    panned = 1;
    SetEllipseOutlineStale();
    if (HomeScreen* home = GetHomeScreen())
        home->ImageView().RenderImage(lastX - x, lastY - y);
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
    const int32_t height = imageWidth > 0 ? width * imageHeight / imageWidth : 0;
    const int32_t top = corner.bottom + kNavigatorGap;
    navigatorFrame = PegRect(corner.left, top, corner.left + width - 1, top + height - 1);
    const float scale = float(imageWidth) / float(width);
    VC::FloatPoint centre;
    view.GetZoomedCentre(centre);
    float zoomedWidth = 0.0f;
    float zoomedHeight = 0.0f;
    view.GetZoomedImageSize(zoomedWidth, zoomedHeight);
    float paneWidth = 0.0f;
    float paneHeight = 0.0f;
    view.GetPaneSize(paneWidth, paneHeight);
    // The pane's share of the enlarged image, drawn at the frame's size.
    const float viewWidth = zoomedWidth > 0.0f ? float(width) * paneWidth / zoomedWidth : 0.0f;
    const float viewHeight = zoomedHeight > 0.0f ? float(height) * paneHeight / zoomedHeight : 0.0f;
    const float cx = float(navigatorFrame.left) + centre.x / scale;
    const float cy = float(navigatorFrame.top) + centre.y / scale;
    navigatorView = PegRect(int32_t(cx - viewWidth / 2.0f), int32_t(cy - viewHeight / 2.0f),
                            int32_t(cx + viewWidth / 2.0f), int32_t(cy + viewHeight / 2.0f));
    navigatorShown = view.GetZoom() != 0;
}

// The commit.

void DeviceOverlayCtrl::ApplyEditedRoi() {
    if (dragged && editMode && itemChanged)
        commitImagerWindow();
    navigatorShown = 0;
    panned = 0;
    Redraw();
    dragged = 0;
    lastPoint = PegPoint{0, 0};
    pointerDown = 0;
    if (selectionLocked)
        return;
    if (itemChanged)
        commitItem();
    if (hasSelection())
        restartUnselectTimer();
    if (selectedIndex == previousSelection)
        return;
    if (hasSelection()) {
        const OverlayItem& item = items[selectedIndex];
        SelectedToolRef::Set(GetSelectedToolRef(), item.toolName, item.maskIndex, nullptr);
        notifyParent(kMsgRegionSelected);
        MainFrame* f = frame();
        HomeScreen* home = GetHomeScreen();
        if (f != nullptr && home != nullptr && f->GetActiveInspBuf() != nullptr)
            home->ImageView().ShowFrame(f->GetActiveInspBuf(), false, false);
        if (hasSelection())
            editItem = items[selectedIndex];
    } else {
        notifyParent(kMsgSelectionCleared);
    }
}

void DeviceOverlayCtrl::commitImagerWindow() {
    VC::IntBox box = truncatedBox(imagerWindow);
    const int32_t fit = ValidateImagerWindow(box, kWindowMinWidth, kWindowMinHeight,
                                             kWindowHeightStep, kWindowWidthStep);
    if (fit == kImagerWindowInvalid) {
        // Nothing the imager could read: the stored window stays.
        LoadImagerWindow();
        return;
    }
    if (fit == kImagerWindowAdjusted)
        imagerWindow = floatBox(box);
    InspSetImagerWindow(box, 0, nullptr, 0);
    // Tools keep their shapes relative to the window's corner; the items
    // hold the full image's coordinates.
    StoreAllItems();
    if (IsMarqProductLine())
        showSetMaxButton(!IsFullImageBox(box));
    ConfigChangedMark = 1;
}

void DeviceOverlayCtrl::showSetMaxButton(bool shown) {
    if (HomeScreen* home = GetHomeScreen())
        home->ShowSetMaxButton(shown);
}

void DeviceOverlayCtrl::commitItem() {
    itemChanged = 0;
    HomeScreen* home = GetHomeScreen();
    if (hasSelection()) {
        OverlayItem& item = items[selectedIndex];
        const OverlayBox s = ImageBoxToScreen(item.x1, item.y1, item.x2, item.y2);
        const OverlayBox snapped =
            SnapBoxToGrid(s.x1, s.y1, s.x2, s.y2, CurrentOverlayView().screenScale);
        const OverlayBox back = ScreenBoxToImage(snapped.x1, snapped.y1, snapped.x2, snapped.y2);
        SetSelectedBox(back.x1, back.y1, back.x2, back.y2);
        if (!isSortPattern(item.overlayKind) && item.overlayKind != kOverlaySortRegion)
            StoreOverlayItemIntoTool(item, 0);
        updateSliderRange(item.overlayKind);
        if (item.overlayKind == kOverlayMatchRegion || isSortPattern(item.overlayKind)) {
            toolLabelShown = 0;
            Redraw();
        }
    }
    if (home != nullptr)
        home->SetRegionChangedSinceTeach(true);
    const int32_t type = GetSelectedToolRef().type;
    if (type != Insp::kMatchTool && type != Insp::kSortTool && !editMode)
        if (MainFrame* f = frame())
            f->runOneShot(true);
}

// The area sliders' upper bound follows the region.
void DeviceOverlayCtrl::updateSliderRange(int32_t overlayKind) {
    HomeScreen* home = GetHomeScreen();
    SliderWnd* slider = home != nullptr ? &home->SliderPanel() : nullptr;
    if (slider == nullptr)
        return;
    const int32_t area = GetRoiArea(GetSelectedToolRef().name);
    if (overlayKind == kOverlayAreaRegion && slider->Mode() == kSliderModeArea) {
        slider->SetRange(kAreaRangeMinimum, area);
        return;
    }
    if (overlayKind != kOverlayBlemishRegion || slider->Mode() < kSliderModeBlemishFirst ||
        slider->Mode() > kSliderModeBlemishLast || slider->ZoomSlider() == nullptr)
        return;
    slider->SetRange(kBlemishRangeMinimum, area);
    AdvSliderCtrl* first = slider->ZoomSlider()->Coarse();
    first->showEndLabels = true;
    first->displayLabels = true;
    first->displayLow = 0;
    first->displayHigh = area;
    slider->ZoomSlider()->Zoomed()->showEndLabels = true;
}

void DeviceOverlayCtrl::restartUnselectTimer() {
    unselectMessageShown = 0;
    KillTimer(kUnselectTimerId);
    SetTimer(kUnselectTimerId, kUnselectTicks, 0);
}

void DeviceOverlayCtrl::notifyParent(uint16_t type) {
    PegThing* parent = Parent();
    if (parent == nullptr)
        return;
    PegMessage message(type, Id(), parent);
    message.source = this;
    message.payload.value = 0;
    parent->Message(message);
}

void DeviceOverlayCtrl::setHomeControlsVisible(bool visible) {
    if (HomeScreen* home = GetHomeScreen())
        home->SetHomeControlsVisible(visible);
}

// The selection's start and end.

void DeviceOverlayCtrl::BeginTouchSelection() {
    if (MainFrame* f = frame())
        f->StopTriggerTimer();
    touchEditPending = 1;
}

void DeviceOverlayCtrl::EndEdit() {
    Deselect();
    endSelection();
}

void DeviceOverlayCtrl::endSelection() {
    if (MainFrame* f = frame())
        f->StartTriggerTimer();
    if (!touchEditPending)
        return;
    touchEditPending = 0;
    SaveSystemConfig();
}

void DeviceOverlayCtrl::EndEditAndNotify() {
    StopMessageTimer();
    EndEdit();
    setHomeControlsVisible(true);
}

void DeviceOverlayCtrl::SetEditMode(bool on) {
    editMode = on ? 1 : 0;
    grabbedPart = kPartNone;
    if (!on || !hasSelection())
        return;
    Deselect();
    endSelection();
}

// The imager window.

void DeviceOverlayCtrl::ResetImagerWindow() {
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

void DeviceOverlayCtrl::storeImagerWindow(const VC::IntBox& box) {
    imagerWindow = floatBox(box);
    InspSetImagerWindow(box, 0, nullptr, 0);
    StoreAllItems();
    ConfigChangedMark = 1;
}

void DeviceOverlayCtrl::StoreAllItems() {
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
    DrawHandleBox(*this, w.x1, w.y1, colour);
    DrawHandleBox(*this, w.x2, w.y2, colour);
    const int32_t mx = x1 + (x2 - x1 + 1) / 2;
    const int32_t my = y1 + (y2 - y1 + 1) / 2;
    const int32_t q = kSideMarkSquare;
    const int32_t in = kSideMarkSquareIn;
    screen.Line(mx, y1, mx, y1 + kSideMarkLine, mReal, kWindowColor, 1);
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
    DrawRectangleHighlight(*this, grabbedPart, w.x1, w.y1, w.x2, w.y2, 0.0f, true);
}
