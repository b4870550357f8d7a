/*
 * Converts between image, display and screen coordinates and decides which part of an overlay
 * shape a touch has hit. Each conversion takes a snapshot of the current view, maps image to
 * display by one of three rules, then multiplies by the screen scale and adds the view origin; the
 * way back reverses these steps. Integer versions truncate and pack the result into 16-bit halves,
 * while those ending in F keep fractions. The hit tests take screen coordinates and try small
 * handles before edge bands and edge bands before the body. Module state consists of the view
 * source, the ellipse outline cache with its stale flag, and the toggle behind MakeOdd().
 */
#include "gui/home/OverlayGeometry.h"

#include "datastore/inspections/OverlayItem.h"
#include "vision/geometry/Angle.h"
#include "vision/paths/LinearPath.h"
#include "vision/regions/Circle.h"
#include "vision/regions/Ellipse.h"

#include <algorithm>
#include <cmath>

namespace {

// The image pane the overview is fitted into.
constexpr int32_t kPaneWidth = 320;
// Overview coordinates are centred in this pane: whatever the scaled image leaves free is split
// evenly between the two sides.
constexpr int32_t kPaneHeight = 240;

// The angle constants of the touch screen, in single precision.
constexpr float kPiApprox = 3.1416f;
// Used where the angle is first rounded to whole degrees and for the ellipse handle offset;
// elsewhere radiansOf() converts with the coarser kPiApprox.
constexpr float kRadiansPerDegree = 0.017453292f;

constexpr int32_t kHandleHalfSize = 15;
// Masks get handles, bands and rings of about half the usual size; the hit tests select them
// through their small argument.
constexpr int32_t kMaskHandleHalfSize = 7;
constexpr float kBandSpan = 15.0f;
constexpr float kMaskBandSpan = 7.5f;
constexpr float kLineBandSpan = 13.0f;
// Pixels added on each side before the body test of rectangles and ellipses, so a touch just
// outside the edge still counts.
constexpr float kBodyGrowth = 2.0f;
constexpr float kRingHalfWidth = 7.0f;
// Half the ring's width: the touch may lie this far inside or outside the circle's box.
constexpr float kMaskRingHalfWidth = 3.5f;
// The imager window's inner side handles: how far in from the edge they
// lie and their half size across it.
constexpr int32_t kInnerHandleNear = 12;
// Near and far are distances from the window's edge, so a handle is 16 deep and centred 20 pixels
// inside.
constexpr int32_t kInnerHandleFar = 28;
constexpr int32_t kInnerHandleHalf = 8;

// Borrowed, not owned: the source has to outlive its registration or be replaced with null before
// it goes away.
const OverlayViewSource* gViewSource = nullptr;
bool gOddToggle = false;
// Starts out true so that the first reader fills the cache instead of using an empty list.
bool gOutlineStale = true;

// There is one outline for all ellipses. It is created on first use and holds whichever ellipse
// was cached last.
VC::PointList& outlineCache() {
    static VC::PointList list(kEllipseOutlinePoints, nullptr);
    return list;
}

int32_t trunc(float v) {
    return VC::truncToInt(v);
}

float radiansOf(float degrees) {
    return degrees * kPiApprox / 180.0f;
}

// M': the screen scale, 1 where it is 0.
int32_t adjustedScale(const OverlayView& v) {
    return v.screenScale == 0 ? 1 : v.screenScale;
}

// True when display pixels equal image pixels. It is tested before halvedAtZoom1(), so a display
// scale of 2 or more wins over the halving; a view that fits neither uses the overview rule.
bool displayIsImage(const OverlayView& v) {
    return v.displayScale >= 2 || (v.zoom == 1 && !v.fullResolution) || v.zoom >= 2;
}

bool halvedAtZoom1(const OverlayView& v) {
    return v.zoom == 1 && v.fullResolution;
}

// The overview's border, integer rules.
int32_t overviewLeft(const OverlayView& v) {
    // For example, 600 shown pixels at scale 0.5 take 300 of the 320 columns, which leaves a
    // border of 10 on each side.
    return (kPaneWidth - trunc(v.overviewScale * float(v.shownWidth))) / 2;
}
int32_t overviewTop(const OverlayView& v) {
    return (kPaneHeight - trunc(v.overviewScale * float(v.shownHeight))) / 2;
}

void imageToDisplay(const OverlayView& v, int32_t x, int32_t y, int32_t& outX, int32_t& outY) {
    if (displayIsImage(v)) {
        outX = x;
        outY = y;
    } else if (halvedAtZoom1(v)) {
        outX = trunc(float(x) * 0.5f);
        outY = trunc(float(y) * 0.5f);
    } else {
        const float k = v.overviewScale;
        // The half pixel taken off before the second truncation lowers a positive result by one.
        // With scale 0.5 and border 10, image x 100 scales to 50, then 49.5, then 49, and lands on
        // 59.
        outX = overviewLeft(v) + trunc(float(trunc(k * float(x))) - 0.5f);
        outY = overviewTop(v) + trunc(float(trunc(k * float(y))) - 0.5f);
    }
}

void displayToImage(const OverlayView& v, int32_t x, int32_t y, int32_t& outX, int32_t& outY) {
    if (displayIsImage(v)) {
        outX = x;
        outY = y;
    } else if (halvedAtZoom1(v)) {
        // Halving on the way out drops odd pixels, so the round trip yields even coordinates: 101
        // becomes 50 and returns as 100.
        outX = x * 2;
        outY = y * 2;
    } else {
        const float k = v.overviewScale;
        // Not an exact inverse of the integer mapping. Display x 59 with border 10 gives 49.5,
        // truncated to 49, and at scale 0.5 image x 98, where the forward example started from
        // 100. The overview scale must not be 0 here.
        outX = trunc(float(trunc(float(x) + 0.5f - float(overviewLeft(v)))) / k);
        outY = trunc(float(trunc(float(y) + 0.5f - float(overviewTop(v)))) / k);
    }
}

void imageToDisplayF(const OverlayView& v, float x, float y, float& outX, float& outY) {
    if (displayIsImage(v)) {
        outX = x;
        outY = y;
    } else if (halvedAtZoom1(v)) {
        outX = x * 0.5f;
        outY = y * 0.5f;
    } else {
        const float k = v.overviewScale;
        // The same mapping without truncation: image x 100 lands on 59.5 in the example with scale
        // 0.5 and border 10, and displayToImageF() takes it back to exactly 100. Shapes that are
        // converted back and forth should use this pair.
        outX = k * x + (float(kPaneWidth) - k * float(v.shownWidth)) * 0.5f - 0.5f;
        outY = k * y + (float(kPaneHeight) - k * float(v.shownHeight)) * 0.5f - 0.5f;
    }
}

void displayToImageF(const OverlayView& v, float x, float y, float& outX, float& outY) {
    if (displayIsImage(v)) {
        outX = x;
        outY = y;
    } else if (halvedAtZoom1(v)) {
        outX = x * 2.0f;
        outY = y * 2.0f;
    } else {
        const float k = v.overviewScale;
        outX = (x + 0.5f - (float(kPaneWidth) - k * float(v.shownWidth)) * 0.5f) / k;
        outY = (y + 0.5f - (float(kPaneHeight) - k * float(v.shownHeight)) * 0.5f) / k;
    }
}

// Gives the screen position of display point (0,0), chosen so that the view's centre falls in the
// middle of the screen. With screen width 640, scale 2 and centre x 100, the origin is 320 - 200 =
// 120, and display x 100 maps back to 2 * 100 + 120 = 320.
VC::FloatPoint viewOrigin(const OverlayView& v) {
    float m = float(v.fullResolution ? v.zoom : v.screenScale);
    // The centre for zoom 1: at full resolution the stored centre is in
    // full-size pixels, the view in half-size ones.
    VC::FloatPoint c = v.centre;
    // At zoom 0 in full resolution m is 0, so the centre isn't halved; the overview case below
    // maps it instead.
    if (m > 0.0f && v.fullResolution)
        c = VC::FloatPoint(c.x * 0.5f, c.y * 0.5f);
    if (v.zoom == 0) {
        // Passing the centre as both input and output works because the inputs are taken by value.
        imageToDisplayF(v, c.x, c.y, c.x, c.y);
        m = 1.0f;
    }
    return VC::FloatPoint(float(v.screenWidth / 2) - m * c.x, float(v.screenHeight / 2) - m * c.y);
}

PackedPoint imageToScreen(const OverlayView& v, const VC::FloatPoint& origin, int32_t x,
                          int32_t y) {
    int32_t dx = 0, dy = 0;
    imageToDisplay(v, x, y, dx, dy);
    const int32_t m = adjustedScale(v);
    // The product is formed in 64 bits so that a large coordinate times the scale can't overflow
    // before it becomes a float. PackPoint() then keeps the low 16 bits of each result.
    return PackPoint(trunc(float(int64_t(m) * dx) + origin.x),
                     trunc(float(int64_t(m) * dy) + origin.y));
}

PackedPoint screenToImage(const OverlayView& v, const VC::FloatPoint& origin, int32_t x,
                          int32_t y) {
    const float m = float(adjustedScale(v));
    // Undoes origin and scale first, then the display mapping. Truncation means several
    // neighbouring screen pixels share one image pixel once the scale is above 1.
    const int16_t dx = int16_t(trunc((float(x) - origin.x) / m));
    const int16_t dy = int16_t(trunc((float(y) - origin.y) / m));
    int32_t ix = 0, iy = 0;
    displayToImage(v, dx, dy, ix, iy);
    return PackPoint(ix, iy);
}

VC::FloatPoint imageToScreenF(const OverlayView& v, const VC::FloatPoint& origin, float x,
                              float y) {
    float dx = 0.0f, dy = 0.0f;
    imageToDisplayF(v, x, y, dx, dy);
    const float m = float(adjustedScale(v));
    return VC::FloatPoint(m * dx + origin.x, m * dy + origin.y);
}

VC::FloatPoint screenToImageF(const OverlayView& v, const VC::FloatPoint& origin, float x,
                              float y) {
    // The scale is never 0 here because adjustedScale() replaces it with 1, so the divisions are
    // defined.
    const float m = float(adjustedScale(v));
    VC::FloatPoint p;
    displayToImageF(v, (x - origin.x) / m, (y - origin.y) / m, p.x, p.y);
    return p;
}

struct ScreenBounds {
    int32_t minX, minY, maxX, maxY;
};

ScreenBounds screenBoundsOf(const PackedPoint* points, int32_t count) {
    // One snapshot of the view serves all points; reading it anew for each could mix two views in
    // a single box.
    const OverlayView v = CurrentOverlayView();
    const VC::FloatPoint origin = viewOrigin(v);
    // Starts inside out so that the first point sets all four limits. At least one point is
    // needed, otherwise these extremes come back unchanged.
    ScreenBounds b{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int32_t i = 0; i < count; ++i) {
        const PackedPoint s = imageToScreen(v, origin, PackedX(points[i]), PackedY(points[i]));
        b.minX = std::min<int32_t>(b.minX, PackedX(s));
        b.maxX = std::max<int32_t>(b.maxX, PackedX(s));
        b.minY = std::min<int32_t>(b.minY, PackedY(s));
        b.maxY = std::max<int32_t>(b.maxY, PackedY(s));
    }
    return b;
}

// Measures from the smallest to the largest coordinate, so a single point gives 0. Halving the
// size and adding it to the minimum yields the centre.
PackedPoint centreOfBounds(const ScreenBounds& b, int32_t& width, int32_t& height) {
    width = b.maxX - b.minX;
    height = b.maxY - b.minY;
    return PackPoint(b.minX + width / 2, b.minY + height / 2);
}

// The square of the half size around the point truncated toward zero.
PegRect handleSquare(const VC::FloatPoint& p, int32_t half) {
    const int32_t x = trunc(p.x);
    const int32_t y = trunc(p.y);
    return PegRect(x - half, y - half, x + half, y + half);
}

bool inBand(const VC::FloatPoint& a, const VC::FloatPoint& b, float span, const VC::FloatPoint& p) {
    // Treats the segment as a straight path of the given span and asks whether the point lies on
    // it. The edge bands of rectangles and lines, and of ellipses piece by piece, come down to
    // this test.
    return VC::LinearPath(a, b, span, 1.0f, 1.0f).contains(p);
}

// The first and opposite corner handles, in the order the flipped toggle
// gives.
int32_t hitCornerPair(const PegRect& first, const PegRect& opposite, int32_t x, int32_t y,
                      uint8_t& toggle) {
    const bool firstFirst = toggle != 0;
    // Flips on every call, hit or miss. On a shape so small that both handles cover the touch,
    // repeated touches therefore reach each corner in turn: toggle 1 tries the first corner first
    // and becomes 0, so the next call starts with the opposite one.
    toggle = firstFirst ? 0 : 1;
    if (firstFirst) {
        if (first.Contains(x, y))
            return kPartFirstCorner;
        if (opposite.Contains(x, y))
            return kPartOppositeCorner;
    } else {
        if (opposite.Contains(x, y))
            return kPartOppositeCorner;
        if (first.Contains(x, y))
            return kPartFirstCorner;
    }
    return kPartNone;
}

// Zoomed in, a shape whose corner lies off screen is only grabbed by its
// handles, so a drag on the picture pans instead.
int32_t bodyPart(float x1, float y1, float x2, float y2, float angle, const PegRect& clip) {
    // At zoom 0 and 1 the body can always be grabbed, and the corner check is skipped.
    if (CurrentOverlayView().zoom <= 1)
        return kPartBody;
    return IsShapeOnScreen(x1, y1, x2, y2, angle, clip) ? kPartBody : kPartNone;
}

// Works on the unrotated box and returns the given part unless one of its squares is hit, so an
// inner handle overrides an earlier result.
int32_t innerWindowHandle(float x1, float y1, float x2, float y2, int32_t x, int32_t y,
                          int32_t part) {
    // For a box from 100 to 200 the middle is 150; the left handle spans 112 to 128 and the right
    // one 172 to 188.
    const int32_t mx = trunc((x2 - x1 + 1.0f) * 0.5f + x1);
    const int32_t my = trunc((y2 - y1 + 1.0f) * 0.5f + y1);
    const int32_t left = trunc(x1), top = trunc(y1), right = trunc(x2), bottom = trunc(y2);
    const struct {
        PegRect square;
        int32_t part;
    } handles[] = {
        {PegRect(left + kInnerHandleNear, my - kInnerHandleHalf, left + kInnerHandleFar,
                 my + kInnerHandleHalf),
         kPartLeft},
        {PegRect(mx - kInnerHandleHalf, top + kInnerHandleNear, mx + kInnerHandleHalf,
                 top + kInnerHandleFar),
         kPartTop},
        {PegRect(right - kInnerHandleFar, my - kInnerHandleHalf, right - kInnerHandleNear,
                 my + kInnerHandleHalf),
         kPartRight},
        {PegRect(mx - kInnerHandleHalf, bottom - kInnerHandleFar, mx + kInnerHandleHalf,
                 bottom - kInnerHandleNear),
         kPartBottom},
    };
    // Runs through the whole table, so where handles overlap in a small window the later entry
    // wins: bottom over right, right over top, top over left.
    for (const auto& h : handles) {
        if (h.square.Contains(x, y))
            part = h.part;
    }
    return part;
}

VC::FloatPoint outlinePoint(int32_t i) {
    const VC::PointList& list = outlineCache();
    // An index below 0 means the last point, which lets segment 0 close the outline. The cache
    // must not be empty.
    return list[i < 0 ? list.count - 1 : i];
}

bool inOutlineSegment(int32_t i, float span, const VC::FloatPoint& p) {
    return inBand(outlinePoint(i - 1), outlinePoint(i), span, p);
}

void refillOutlineWhenStale(float x1, float y1, float x2, float y2, float angle) {
    // The arguments count only when the cache is stale; otherwise the cached outline is trusted to
    // belong to this ellipse. Code that changes or switches the ellipse has to mark it stale.
    if (gOutlineStale)
        CacheEllipseOutline(x1, y1, x2, y2, angle);
}

bool boxFloatContains(const OverlayBox& b, const VC::FloatPoint& p) {
    return p.x >= b.x1 && p.x <= b.x2 && p.y >= b.y1 && p.y <= b.y2;
}

OverlayBox squareAround(const VC::FloatPoint& c) {
    const float h = float(kHandleHalfSize);
    return OverlayBox{c.x - h, c.y - h, c.x + h, c.y + h};
}

VC::FloatPoint truncated(const VC::FloatPoint& p) {
    return VC::FloatPoint(float(trunc(p.x)), float(trunc(p.y)));
}

float snapCoordinate(float v, int32_t step) {
    int32_t i = int16_t(trunc(v));
    // The fraction is set aside and added back, so snapping moves a coordinate by whole pixels.
    // With step 10, 23.4 becomes 20.4 and 27.4 becomes 30.4; halfway, 25 goes down to 20.
    const float fraction = v - float(i);
    const int32_t r = i % step;
    if (r != 0)
        i = r <= step - r ? i - r : i + (step - r);
    return float(i) + fraction;
}

} // namespace

void SetOverlayViewSource(const OverlayViewSource* source) {
    gViewSource = source;
}

OverlayView CurrentOverlayView() {
    // With no source set, a default view is returned, so the conversions can still be called.
    return gViewSource != nullptr ? gViewSource->CurrentOverlayView() : OverlayView();
}

PackedPoint PackPoint(int32_t x, int32_t y) {
    // x occupies the low half and y the high half: (3, 5) packs to 5 * 65536 + 3 = 327683. Going
    // through uint16_t keeps the sign bits of a negative x out of the y half.
    return PackedPoint(uint16_t(x)) | (PackedPoint(uint16_t(y)) << 16);
}

VC::FloatPoint ViewOrigin() {
    return viewOrigin(CurrentOverlayView());
}

void ImageToDisplay(int32_t x, int32_t y, int32_t& outX, int32_t& outY) {
    imageToDisplay(CurrentOverlayView(), x, y, outX, outY);
}

void DisplayToImage(int32_t x, int32_t y, int32_t& outX, int32_t& outY) {
    displayToImage(CurrentOverlayView(), x, y, outX, outY);
}

void ImageToDisplayF(float x, float y, float& outX, float& outY) {
    imageToDisplayF(CurrentOverlayView(), x, y, outX, outY);
}

void DisplayToImageF(float x, float y, float& outX, float& outY) {
    displayToImageF(CurrentOverlayView(), x, y, outX, outY);
}

PackedPoint ImageToScreen(int32_t x, int32_t y) {
    const OverlayView v = CurrentOverlayView();
    return imageToScreen(v, viewOrigin(v), x, y);
}

PackedPoint ScreenToImage(int32_t x, int32_t y) {
    const OverlayView v = CurrentOverlayView();
    return screenToImage(v, viewOrigin(v), x, y);
}

VC::FloatPoint ImageMotion(int32_t x, int32_t y, int32_t lastX, int32_t lastY) {
    // Both positions are converted before subtracting, so the motion is in whole image pixels. A
    // drag of less than one image pixel can give 0, and a caller that advances the last position
    // each time would lose it.
    const PackedPoint now = ScreenToImage(x, y);
    const PackedPoint before = ScreenToImage(lastX, lastY);
    return VC::FloatPoint(float(PackedX(now) - PackedX(before)),
                          float(PackedY(now) - PackedY(before)));
}

VC::FloatPoint ImageToScreenF(float x, float y) {
    const OverlayView v = CurrentOverlayView();
    return imageToScreenF(v, viewOrigin(v), x, y);
}

VC::FloatPoint ScreenToImageF(float x, float y) {
    const OverlayView v = CurrentOverlayView();
    return screenToImageF(v, viewOrigin(v), x, y);
}

OverlayBox ImageBoxToScreen(float x1, float y1, float x2, float y2) {
    // Both corners are mapped with the same snapshot and origin, so the box can't be distorted by
    // a view that changes in between.
    const OverlayView v = CurrentOverlayView();
    const VC::FloatPoint origin = viewOrigin(v);
    const VC::FloatPoint a = imageToScreenF(v, origin, x1, y1);
    const VC::FloatPoint b = imageToScreenF(v, origin, x2, y2);
    return OverlayBox{a.x, a.y, b.x, b.y};
}

OverlayBox ScreenBoxToImage(float x1, float y1, float x2, float y2) {
    const OverlayView v = CurrentOverlayView();
    const VC::FloatPoint origin = viewOrigin(v);
    const VC::FloatPoint a = screenToImageF(v, origin, x1, y1);
    const VC::FloatPoint b = screenToImageF(v, origin, x2, y2);
    return OverlayBox{a.x, a.y, b.x, b.y};
}

PegRect ImageRectToScreen(const PegRect& rect) {
    const OverlayView v = CurrentOverlayView();
    const VC::FloatPoint origin = viewOrigin(v);
    // Takes the truncating integer route. For shapes that keep fractions, ImageBoxToScreen() is
    // the counterpart.
    const PackedPoint a = imageToScreen(v, origin, rect.left, rect.top);
    const PackedPoint b = imageToScreen(v, origin, rect.right, rect.bottom);
    return PegRect(PackedX(a), PackedY(a), PackedX(b), PackedY(b));
}

PegRect ScreenRectToImage(const PegRect& rect) {
    const OverlayView v = CurrentOverlayView();
    const VC::FloatPoint origin = viewOrigin(v);
    const PackedPoint a = screenToImage(v, origin, rect.left, rect.top);
    const PackedPoint b = screenToImage(v, origin, rect.right, rect.bottom);
    return PegRect(PackedX(a), PackedY(a), PackedX(b), PackedY(b));
}

PackedPoint ScreenBoundsOfQuad(const PackedPoint points[4], int32_t& width, int32_t& height) {
    return centreOfBounds(screenBoundsOf(points, 4), width, height);
}

PackedPoint ScreenBoundsOfSegment(PackedPoint a, PackedPoint b, int32_t& width, int32_t& height) {
    // Two points suffice for a segment, since its bounds are those of its ends in whatever order
    // they come.
    const PackedPoint points[2] = {a, b};
    return centreOfBounds(screenBoundsOf(points, 2), width, height);
}

int32_t TopEdgeMidY(const PackedPoint points[4]) {
    const OverlayView v = CurrentOverlayView();
    const VC::FloatPoint origin = viewOrigin(v);
    int32_t ys[4];
    for (int32_t i = 0; i < 4; ++i)
        ys[i] = PackedY(imageToScreen(v, origin, PackedX(points[i]), PackedY(points[i])));
    // After sorting, the two smallest values belong to the two highest corners, whatever order the
    // corners came in. Screen y values 40, 10, 20 and 50 give 10 + 10 / 2 = 15.
    std::sort(ys, ys + 4);
    return ys[0] + (ys[1] - ys[0]) / 2;
}

int32_t MinScreenY(const PackedPoint points[4]) {
    return screenBoundsOf(points, 4).minY;
}

// Expects the box and the touch in screen coordinates and the angle in degrees. The caller keeps
// the toggle between calls, as it decides which corner is tried first.
int32_t HitTestRectangle(float x1, float y1, float x2, float y2, int32_t x, int32_t y, float angle,
                         uint8_t& toggle, bool windowHandles, bool small, const PegRect& clip) {
    const int32_t h = small ? kMaskHandleHalfSize : kHandleHalfSize;
    const float span = small ? kMaskBandSpan : kBandSpan;
    const VC::Rectangle r(VC::FloatPoint(x1, y1), VC::FloatPoint(x2, y2), radiansOf(angle));
    const VC::FloatPoint ul = r.getULPoint(), ur = r.getURPoint();
    const VC::FloatPoint lr = r.getLRPoint(), ll = r.getLLPoint();
    const VC::FloatPoint p{float(x), float(y)};
    // Handles are tested before the edge bands because the bands run into the corners; the other
    // way round, a touch on a corner would be reported as a side.
    int32_t part = hitCornerPair(handleSquare(ul, h), handleSquare(lr, h), x, y, toggle);
    if (part == kPartNone) {
        if (handleSquare(ur, h).Contains(x, y))
            part = kPartRotateUR;
        else if (handleSquare(ll, h).Contains(x, y))
            part = kPartRotateLL;
        else if (inBand(ul, ur, span, p))
            part = kPartTop;
        else if (inBand(ul, ll, span, p))
            part = kPartLeft;
        else if (inBand(ll, lr, span, p))
            part = kPartBottom;
        else if (inBand(ur, lr, span, p))
            part = kPartRight;
        else if (r.contains(p))
            part = bodyPart(x1, y1, x2, y2, angle, clip);
    }
    // The window handles are tested last and replace whatever was found, so the inner squares stay
    // reachable inside the body.
    return windowHandles ? innerWindowHandle(x1, y1, x2, y2, x, y, part) : part;
}

int32_t HitTestEllipse(float x1, float y1, float x2, float y2, int32_t x, int32_t y, float angle,
                       uint8_t& toggle, bool small, const PegRect& clip) {
    const int32_t h = small ? kMaskHandleHalfSize : kHandleHalfSize;
    // The indices below refer to the cached outline, so it has to be filled before the count is
    // read.
    refillOutlineWhenStale(x1, y1, x2, y2, angle);
    const int32_t n = outlineCache().count;
    const VC::FloatPoint p{float(x), float(y)};
    int32_t part = kPartNone;
    if (n >= VC::kOutlineCorners) {
        const int32_t l = n / 8;
        // Corner handles at the points where DrawEllipseItem() draws its boxes: 51 and 11 on an
        // outline of 80 points.
        part = hitCornerPair(handleSquare(outlinePoint(5 * l + 1), h),
                             handleSquare(outlinePoint(l + 1), h), x, y, toggle);
        // Index ranges with the last index excluded. With 80 points the top is 52 to 70, the
        // bottom 12 to 30 and the left 32 to 50; the right is split into 0 to 10 and 72 to 79
        // because the list starts there.
        const struct {
            int32_t first, last, part;
        } arcs[] = {{5 * l + 2, 7 * l + 1, kPartTop},
                    {l + 2, 3 * l + 1, kPartBottom},
                    {3 * l + 2, 5 * l + 1, kPartLeft},
                    {0, l + 1, kPartRight},
                    {7 * l + 2, n, kPartRight}};
        if (part == kPartNone && handleSquare(outlinePoint(7 * l + 1), h).Contains(x, y))
            part = kPartRotateUR;
        if (part == kPartNone && handleSquare(outlinePoint(3 * l + 1), h).Contains(x, y))
            part = kPartRotateLL;
        for (const auto& arc : arcs) {
            // The arc test runs only while nothing has been found, so handles keep their priority
            // over arcs and an earlier arc over a later one.
            if (part == kPartNone && HitTestOutlineArc(arc.first, arc.last, p, small))
                part = arc.part;
        }
    } else {
        // Keeps the rule of one flip per call even though the outline has too few points for
        // handles. The body test below still applies.
        toggle = toggle != 0 ? 0 : 1;
    }
    if (part == kPartNone &&
        VC::Ellipse(VC::FloatPoint(x1, y1), VC::FloatPoint(x2, y2), radiansOf(angle)).contains(p))
        part = bodyPart(x1, y1, x2, y2, angle, clip);
    return part;
}

int32_t HitTestCircle(float x1, float y1, float x2, float y2, int32_t x, int32_t y, float angle,
                      uint8_t& /*toggle*/, bool small, const PegRect& clip) {
    const int32_t h = small ? kMaskHandleHalfSize : kHandleHalfSize;
    // The handle centres are truncated to whole pixels first. The four handles are fixed in order,
    // top, bottom, right and left, so the toggle isn't needed and stays unchanged.
    const float mx = float(trunc((x2 - x1) * 0.5f + x1));
    const float my = float(trunc((y2 - y1) * 0.5f + y1));
    const struct {
        VC::FloatPoint at;
        int32_t part;
    } sides[] = {{VC::FloatPoint(mx, float(trunc(y1))), kPartTop},
                 {VC::FloatPoint(mx, float(trunc(y2))), kPartBottom},
                 {VC::FloatPoint(float(trunc(x2)), my), kPartRight},
                 {VC::FloatPoint(float(trunc(x1)), my), kPartLeft}};
    for (const auto& side : sides) {
        if (handleSquare(side.at, h).Contains(x, y))
            return side.part;
    }
    float radius = 0.0f;
    const VC::FloatPoint centre = CircleFromBox(x1, y1, x2, y2, radius);
    // The radius is 0 when the shorter side, counted with both end pixels, is 0, as with x2 one
    // below x1; there is no body to hit then.
    if (radius == 0.0f)
        return kPartNone;
    if (!VC::Circle(centre, radius).contains(VC::FloatPoint(float(x), float(y))))
        return kPartNone;
    return bodyPart(x1, y1, x2, y2, angle, clip);
}

int32_t HitTestLine(float x1, float y1, float x2, float y2, int32_t x, int32_t y, uint8_t& toggle) {
    const VC::FloatPoint p{float(x), float(y)};
    const OverlayBox start = LineHandleBox(kPartFirstCorner, x1, y1, x2, y2, kOverlayLine, 0.0f);
    const OverlayBox end = LineHandleBox(kPartOppositeCorner, x1, y1, x2, y2, kOverlayLine, 0.0f);
    const bool startFirst = toggle != 0;
    toggle = startFirst ? 0 : 1;
    const bool inStart = boxFloatContains(start, p);
    const bool inEnd = boxFloatContains(end, p);
    // Where both end squares cover the touch, the toggle decides: the start wins only on its turn,
    // otherwise the end does. This lets either end of a very short line be grabbed by touching
    // again.
    if (inStart && (startFirst || !inEnd))
        return kPartFirstCorner;
    if (inEnd)
        return kPartOppositeCorner;
    return inBand(VC::FloatPoint(x1, y1), VC::FloatPoint(x2, y2), kLineBandSpan, p) ? kPartBody
                                                                                    : kPartNone;
}

bool HitTestOutlineArc(int32_t first, int32_t last, const VC::FloatPoint& p, bool small) {
    // Accepts the ends in either order, tests from the smaller up to but not including the larger,
    // and clamps to the cached list. It doesn't refill a stale cache, so the caller has to do that
    // first.
    if (last < first)
        std::swap(first, last);
    const int32_t n = outlineCache().count;
    const float span = small ? kMaskBandSpan : kBandSpan;
    for (int32_t i = std::max(first, 0); i < std::min(last, n); ++i) {
        if (inOutlineSegment(i, span, p))
            return true;
    }
    return false;
}

bool IsShapeOnScreen(float x1, float y1, float x2, float y2, float angle, const PegRect& clip) {
    // Rounds the angle to whole degrees as DrawRectangleItem() does, so the corners tested are the
    // corners drawn.
    const VC::Rectangle r(VC::FloatPoint(x1, y1), VC::FloatPoint(x2, y2),
                          float(RoundToInt(angle)) * kRadiansPerDegree);
    const VC::FloatPoint corners[] = {r.getULPoint(), r.getURPoint(), r.getLRPoint(),
                                      r.getLLPoint()};
    for (const VC::FloatPoint& c : corners) {
        // One corner outside the clip is enough for false. Adding 0.5 before truncating picks the
        // pixel on which the corner is drawn.
        if (!clip.Contains(trunc(c.x + 0.5f), trunc(c.y + 0.5f)))
            return false;
    }
    return true;
}

bool HitTestRectangleBody(const VC::FloatPoint& p, const OverlayBox& box, float angle) {
    return VC::Rectangle(VC::FloatPoint(box.x1 - kBodyGrowth, box.y1 - kBodyGrowth),
                         VC::FloatPoint(box.x2 + kBodyGrowth, box.y2 + kBodyGrowth),
                         radiansOf(angle))
        .contains(p);
}

bool HitTestEllipseBody(const VC::FloatPoint& p, const OverlayBox& box, float angle) {
    return VC::Ellipse(VC::FloatPoint(box.x1 - kBodyGrowth, box.y1 - kBodyGrowth),
                       VC::FloatPoint(box.x2 + kBodyGrowth, box.y2 + kBodyGrowth), radiansOf(angle))
        .contains(p);
}

bool HitTestCircleBody(const VC::FloatPoint& p, const OverlayBox& box) {
    float radius = 0.0f;
    const VC::FloatPoint centre = CircleFromBox(box.x1, box.y1, box.x2, box.y2, radius);
    // Unlike the rectangle and ellipse versions, this one doesn't grow the box.
    return radius != 0.0f && VC::Circle(centre, radius).contains(p);
}

bool HitTestRectangleOutline(const VC::FloatPoint& p, const OverlayBox& box, float angle) {
    const VC::Rectangle r(VC::FloatPoint(box.x1, box.y1), VC::FloatPoint(box.x2, box.y2),
                          radiansOf(angle));
    const VC::FloatPoint ul = r.getULPoint(), ur = r.getURPoint();
    const VC::FloatPoint lr = r.getLRPoint(), ll = r.getLLPoint();
    // The four sides share one result, so their order doesn't matter here; HitTestRectangle() is
    // the version that tells them apart.
    return inBand(ul, ll, kBandSpan, p) || inBand(ul, ur, kBandSpan, p) ||
           inBand(ur, lr, kBandSpan, p) || inBand(ll, lr, kBandSpan, p);
}

bool HitTestEllipseOutline(const VC::FloatPoint& p, const OverlayBox& box, float angle) {
    refillOutlineWhenStale(box.x1, box.y1, box.x2, box.y2, angle);
    // Walks the whole closed outline, including the segment from the last point to the first. An
    // empty outline gives false.
    for (int32_t i = 0; i < outlineCache().count; ++i) {
        if (inOutlineSegment(i, kBandSpan, p))
            return true;
    }
    return false;
}

bool HitTestCircleRing(const VC::FloatPoint& p, const OverlayBox& box, bool small) {
    // A hit lies inside the grown circle and outside the shrunken one. For a box from 100 to 140
    // the radius is 20.5; with a half width of 7 the ring reaches from 13.5 to 27.5.
    const float a = small ? kMaskRingHalfWidth : kRingHalfWidth;
    float outerRadius = 0.0f;
    const VC::FloatPoint outer =
        CircleFromBox(box.x1 - a, box.y1 - a, box.x2 + a, box.y2 + a, outerRadius);
    if (outerRadius == 0.0f || !VC::Circle(outer, outerRadius).contains(p))
        return false;
    float innerRadius = 0.0f;
    const VC::FloatPoint inner =
        CircleFromBox(box.x1 + a, box.y1 + a, box.x2 - a, box.y2 - a, innerRadius);
    return !VC::Circle(inner, innerRadius).contains(p);
}

bool HitTestLineBody(const VC::FloatPoint& p, const OverlayBox& box) {
    // Widens the band with the screen scale, as DrawLineItem() does for the drawn band, while
    // HitTestLine() uses a fixed span.
    const float span = kBandSpan * float(adjustedScale(CurrentOverlayView()));
    return inBand(VC::FloatPoint(box.x1, box.y1), VC::FloatPoint(box.x2, box.y2), span, p);
}

VC::FloatPoint CircleFromBox(float x1, float y1, float x2, float y2, float& radius) {
    // Both edge pixels count, hence the added 1: a side from 10 to 30 is 21 pixels and gives
    // radius 10.5 around 20. The shorter side decides, so the circle fits into a box that isn't
    // square.
    radius = std::min(x2 - x1 + 1.0f, y2 - y1 + 1.0f) * 0.5f;
    return VC::FloatPoint((x1 + x2) * 0.5f, (y1 + y2) * 0.5f);
}

OverlayBox SquareCircleBox(float x1, float y1, float x2, float y2, int32_t handle) {
    const OverlayBox unchanged{x1, y1, x2, y2};
    const float w = x2 - x1 + 1.0f;
    const float h = y2 - y1 + 1.0f;
    // Leaving early for a square box also leaves the MakeOdd() toggle alone, so asking again for
    // the same box doesn't disturb its alternation.
    if (w == h)
        return unchanged;
    float radius = 0.0f;
    const VC::FloatPoint c = CircleFromBox(x1, y1, x2, y2, radius);
    switch (handle) {
    case kPartNone: {
        // With no handle the box shrinks around its centre to the shorter side. A box 10 to 30 by
        // 10 to 40 has sides 21 and 31; half is 10, and the result is 10 to 30 by 15 to 35.
        const int32_t half = MakeOdd(RoundToInt(std::min(w, h))) / 2;
        return OverlayBox{c.x - float(half), c.y - float(half), c.x + float(half),
                          c.y + float(half)};
    }
    case kPartTop:
    case kPartBottom: {
        // The dragged direction sets the diameter, and the edge opposite the handle holds its
        // place. For the box 10 to 30 by 10 to 40, d is 31: dragging the bottom keeps the top at
        // 10, dragging the top keeps the bottom at 40. In both cases the width is centred anew.
        const int32_t d = MakeOdd(RoundToInt(h));
        const float top = handle == kPartTop ? float(RoundToInt(y2) - d) : float(RoundToInt(y1));
        const float left = c.x - 0.5f - float(d / 2);
        return OverlayBox{left, top, left + float(d), top + float(d)};
    }
    case kPartLeft:
    case kPartRight: {
        // The same rule turned sideways: the width sets the diameter, the side opposite the handle
        // holds, and the height is centred anew.
        const int32_t d = MakeOdd(RoundToInt(w));
        const float left = handle == kPartLeft ? float(RoundToInt(x2) - d) : float(RoundToInt(x1));
        const float top = c.y - 0.5f - float(d / 2);
        return OverlayBox{left, top, left + float(d), top + float(d)};
    }
    default:
        return unchanged;
    }
}

int32_t MakeOdd(int32_t n) {
    if (n % 2 != 0)
        return n;
    // Even sizes go alternately down and up, so repeated calls don't drift one way: the first 10
    // gives 9, the next 10 gives 11. The toggle is shared by all callers, and odd input doesn't
    // touch it.
    if (gOddToggle) {
        gOddToggle = false;
        return n + 1;
    }
    gOddToggle = true;
    // Sizes of 1 or less aren't lowered further, so 0 becomes 1.
    return n > 1 ? n - 1 : n + 1;
}

int32_t EllipseHandleIndex(int32_t handle) {
    // Depends on the current length of the cached outline; with 80 points the handles are 51, 11,
    // 71 and 31. Other handles yield 0, which is also a valid index, so the result alone doesn't
    // show that a handle was unknown.
    const int32_t l = outlineCache().count / 8;
    switch (handle) {
    case kPartFirstCorner:
        return 5 * l + 1;
    case kPartOppositeCorner:
        return l + 1;
    case kPartRotateUR:
        return 7 * l + 1;
    case kPartRotateLL:
        return 3 * l + 1;
    default:
        return 0;
    }
}

VC::FloatPoint EllipseHandlePoint(int32_t handle) {
    const int32_t i = EllipseHandleIndex(handle);
    // The bounds check covers an outline that is empty or too short, which then gives a default
    // point.
    return i < outlineCache().count ? outlineCache()[i] : VC::FloatPoint();
}

VC::FloatPoint EllipseHandleOffset(int32_t handle, float x1, float y1, float x2, float y2,
                                   float angle) {
    if (handle != kPartFirstCorner && handle != kPartOppositeCorner)
        return VC::FloatPoint();
    const VC::FloatPoint p = EllipseHandlePoint(handle);
    const VC::Rectangle r(VC::FloatPoint(x1, y1), VC::FloatPoint(x2, y2),
                          angle * kRadiansPerDegree);
    const VC::FloatPoint corner = handle == kPartFirstCorner ? r.getULPoint() : r.getLRPoint();
    // The distance from the corner of the turned bounding rectangle to the handle on the curve,
    // which lies inside that corner. The added 0.5 matches the shift used when drawing corners.
    // The outline must already be cached for this same ellipse.
    return VC::FloatPoint(p.x - (corner.x + 0.5f), p.y - (corner.y + 0.5f));
}

OverlayBox LineHandleBox(int32_t handle, float x1, float y1, float x2, float y2, int32_t shapeKind,
                         float angle) {
    if (handle != kPartFirstCorner && handle != kPartOppositeCorner)
        return OverlayBox();
    const bool first = handle == kPartFirstCorner;
    // A line's end is used with its fraction, while a rectangle's corner is truncated to whole
    // pixels first. Other shape kinds and handles get a default box.
    if (shapeKind == kOverlayLine)
        return squareAround(first ? VC::FloatPoint(x1, y1) : VC::FloatPoint(x2, y2));
    if (shapeKind == kOverlayRectangle) {
        const VC::Rectangle r(VC::FloatPoint(x1, y1), VC::FloatPoint(x2, y2), radiansOf(angle));
        return squareAround(truncated(first ? r.getULPoint() : r.getLRPoint()));
    }
    return OverlayBox();
}

VC::FloatPoint CircleHandlePoint(int32_t side, float x1, float y1, float x2, float y2) {
    // Uses the same midpoints as DrawCircleHandles(), so the point returned is where the handle
    // box is drawn.
    const float mx = (x2 - x1) * 0.5f + x1;
    const float my = (y2 - y1) * 0.5f + y1;
    switch (side) {
    case kPartTop:
        return VC::FloatPoint(mx, y1);
    case kPartLeft:
        return VC::FloatPoint(x1, my);
    case kPartBottom:
        return VC::FloatPoint(mx, y2);
    case kPartRight:
        return VC::FloatPoint(x2, my);
    default:
        return VC::FloatPoint();
    }
}

OverlayBox SnapBoxToGrid(float x1, float y1, float x2, float y2, int32_t step) {
    // A step of 0 would divide by zero in snapCoordinate(); with 1, every coordinate stays as it
    // is.
    if (step == 0)
        step = 1;
    // Each coordinate snaps on its own, so the size can change: with step 10, 14 and 26 become 10
    // and 30, and a width of 12 grows to 20.
    return OverlayBox{snapCoordinate(x1, step), snapCoordinate(y1, step), snapCoordinate(x2, step),
                      snapCoordinate(y2, step)};
}

VC::FloatPoint PolarPoint(double radians, int32_t radius, const VC::FloatPoint& centre) {
    // Screen y grows downward, so a positive angle turns clockwise on screen. Angle 0 with radius
    // 20 around (50,50) gives (70,50).
    return VC::FloatPoint(centre.x + float(radius * std::cos(radians)),
                          centre.y + float(radius * std::sin(radians)));
}

bool StepAlongSegment(const VC::FloatPoint& start, const VC::FloatPoint& end, float distance,
                      VC::FloatPoint& out, float& leftover) {
    // A segment without length has no direction; both outputs keep their earlier values.
    if (start == end)
        return false;
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (distance > length) {
        // When the distance overshoots, leftover receives the segment's length, the part of the
        // distance used up here: 12 on a segment of 10 gives 10. A caller walking on subtracts it,
        // and out stays untouched.
        leftover = length;
        return false;
    }
    leftover = 0.0f;
    if (distance == length) {
        // Returns the end point itself, so that arriving exactly at the end adds no rounding from
        // the interpolation.
        out = end;
        return true;
    }
    const float t = distance / length;
    out = VC::FloatPoint((1.0f - t) * start.x + t * end.x, (1.0f - t) * start.y + t * end.y);
    return true;
}

void CacheEllipseOutline(float x1, float y1, float x2, float y2, float angle) {
    VC::Ellipse(VC::FloatPoint(x1, y1), VC::FloatPoint(x2, y2), radiansOf(angle))
        .getOutline(outlineCache());
    // Cleared only after the list has been filled; from here on readers take the outline as
    // current, whatever box they pass.
    gOutlineStale = false;
}

void SetEllipseOutlineStale() {
    // Only sets the flag. The points stay in place until the next drawing or hit test that needs
    // them fills the cache again.
    gOutlineStale = true;
}

bool EllipseOutlineStale() {
    return gOutlineStale;
}

const VC::PointList& EllipseOutline() {
    // The reference always refers to the same list, whose points are replaced by the next
    // CacheEllipseOutline(). It doesn't check the stale flag, so callers either refill first or
    // test EllipseOutlineStale().
    return outlineCache();
}
