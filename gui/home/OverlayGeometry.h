#pragma once

// The overlay's geometry: the mapping between image, display and screen
// pixels under the image view's zoom and pan, the hit tests that turn a
// touch into a grabbed part of a shape, the looser tests that pick the item
// a tap selects, and the helpers that keep circles square and snap boxes.
// Free functions; the only state is the shared ellipse outline and the
// toggle of MakeOdd. Everything runs on the toolkit's one thread.

#include "platform/peg/PegTypes.h"
#include "vision/geometry/Point.h"

#include <cstdint>

// What the geometry reads of the image view and the main frame, at the time
// of each call.
struct OverlayView {
    int32_t zoom = 0;            // 0, 1, 2, 4, 8 or 16
    bool fullResolution = false; // a 752 x 480 image
    int32_t screenScale = 0;     // screen pixels per image pixel; 0 at zoom 0, half resolution
    float overviewScale = 0.8f;  // 0.8 at half resolution, 0.4 at full
    int32_t shownWidth = 376;
    int32_t shownHeight = 240;
    VC::FloatPoint centre{188.0f, 120.0f}; // the view's current centre as stored
    int32_t displayScale = 1;
    int32_t screenWidth = 400; // the logical screen
    int32_t screenHeight = 300;
};

class OverlayViewSource {
public:
    virtual ~OverlayViewSource() = default;
    virtual OverlayView CurrentOverlayView() const = 0;
};

// The source stays the caller's; null goes back to the start-up view.
void SetOverlayViewSource(const OverlayViewSource* source);
OverlayView CurrentOverlayView();

// Part codes of the hit tests.
constexpr int32_t kPartNone = 0;
constexpr int32_t kPartBody = 1;
constexpr int32_t kPartTop = 2;
constexpr int32_t kPartLeft = 3;
constexpr int32_t kPartBottom = 4;
constexpr int32_t kPartRight = 5;
constexpr int32_t kPartFirstCorner = 6;    // upper-left; a line's start
constexpr int32_t kPartOppositeCorner = 7; // lower-right; a line's end
constexpr int32_t kPartRotateUR = 8;
constexpr int32_t kPartRotateLL = 9;

constexpr int32_t kEllipseOutlinePoints = 64;

// A screen point in one 32-bit word: x in the low and y in the high 16
// bits, each signed on its own.
using PackedPoint = uint32_t;
PackedPoint PackPoint(int32_t x, int32_t y);
inline int16_t PackedX(PackedPoint p) {
    return int16_t(uint16_t(p & 0xFFFFu));
}
inline int16_t PackedY(PackedPoint p) {
    return int16_t(uint16_t(p >> 16));
}

// Two corners, in the order given (not sorted).
struct OverlayBox {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;

    bool operator==(const OverlayBox& o) const {
        return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
    }
};

// View transforms.
VC::FloatPoint ViewOrigin();
void ImageToDisplay(int32_t x, int32_t y, int32_t& outX, int32_t& outY);
void DisplayToImage(int32_t x, int32_t y, int32_t& outX, int32_t& outY);
void ImageToDisplayF(float x, float y, float& outX, float& outY);
void DisplayToImageF(float x, float y, float& outX, float& outY);
PackedPoint ImageToScreen(int32_t x, int32_t y);
PackedPoint ScreenToImage(int32_t x, int32_t y);
// A drag's step from (lastX, lastY) to (x, y), in image pixels.
VC::FloatPoint ImageMotion(int32_t x, int32_t y, int32_t lastX, int32_t lastY);
VC::FloatPoint ImageToScreenF(float x, float y);
VC::FloatPoint ScreenToImageF(float x, float y);
OverlayBox ImageBoxToScreen(float x1, float y1, float x2, float y2);
OverlayBox ScreenBoxToImage(float x1, float y1, float x2, float y2);
PegRect ImageRectToScreen(const PegRect& rect);
PegRect ScreenRectToImage(const PegRect& rect);
// Packed centre of the screen bounding box of packed image points.
PackedPoint ScreenBoundsOfQuad(const PackedPoint points[4], int32_t& width, int32_t& height);
PackedPoint ScreenBoundsOfSegment(PackedPoint a, PackedPoint b, int32_t& width, int32_t& height);
int32_t TopEdgeMidY(const PackedPoint points[4]);
int32_t MinScreenY(const PackedPoint points[4]);

// Hit tests in screen space; each answers a part code. The toggle is the
// caller's and is flipped by every call, so that two corner handles that
// both cover the touch are grabbed by turns.
int32_t HitTestRectangle(float x1, float y1, float x2, float y2, int32_t x, int32_t y, float angle,
                         uint8_t& toggle, bool windowHandles, bool small, const PegRect& clip);
int32_t HitTestEllipse(float x1, float y1, float x2, float y2, int32_t x, int32_t y, float angle,
                       uint8_t& toggle, bool small, const PegRect& clip);
int32_t HitTestCircle(float x1, float y1, float x2, float y2, int32_t x, int32_t y, float angle,
                      uint8_t& toggle, bool small, const PegRect& clip);
// 0, 1, 6 or 7.
int32_t HitTestLine(float x1, float y1, float x2, float y2, int32_t x, int32_t y, uint8_t& toggle);
// Whether a segment of the cached outline from first up to last is hit.
bool HitTestOutlineArc(int32_t first, int32_t last, const VC::FloatPoint& p, bool small);
bool IsShapeOnScreen(float x1, float y1, float x2, float y2, float angle, const PegRect& clip);

// Selection tests: which item a tap picks.
bool HitTestRectangleBody(const VC::FloatPoint& p, const OverlayBox& box, float angle);
bool HitTestEllipseBody(const VC::FloatPoint& p, const OverlayBox& box, float angle);
bool HitTestCircleBody(const VC::FloatPoint& p, const OverlayBox& box);
bool HitTestRectangleOutline(const VC::FloatPoint& p, const OverlayBox& box, float angle);
bool HitTestEllipseOutline(const VC::FloatPoint& p, const OverlayBox& box, float angle);
bool HitTestCircleRing(const VC::FloatPoint& p, const OverlayBox& box, bool small);
bool HitTestLineBody(const VC::FloatPoint& p, const OverlayBox& box);

// Resize and construction helpers.
VC::FloatPoint CircleFromBox(float x1, float y1, float x2, float y2, float& radius);
OverlayBox SquareCircleBox(float x1, float y1, float x2, float y2, int32_t handle);
// n when odd, else n - 1 and n + 1 by turns.
int32_t MakeOdd(int32_t n);
int32_t EllipseHandleIndex(int32_t handle);
VC::FloatPoint EllipseHandlePoint(int32_t handle);
VC::FloatPoint EllipseHandleOffset(int32_t handle, float x1, float y1, float x2, float y2,
                                   float angle);
OverlayBox LineHandleBox(int32_t handle, float x1, float y1, float x2, float y2, int32_t shapeKind,
                         float angle);
VC::FloatPoint CircleHandlePoint(int32_t side, float x1, float y1, float x2, float y2);
OverlayBox SnapBoxToGrid(float x1, float y1, float x2, float y2, int32_t step);
VC::FloatPoint PolarPoint(double radians, int32_t radius, const VC::FloatPoint& centre);
// False when the segment is empty, or shorter than the distance (then the
// leftover is its length).
bool StepAlongSegment(const VC::FloatPoint& start, const VC::FloatPoint& end, float distance,
                      VC::FloatPoint& out, float& leftover);

// The shared outline of the last ellipse built (64 points) and its dirty
// flag. Whoever may have changed the ellipse to be tested marks it stale;
// the ellipse drawing refills it every time, the tests only when stale.
void CacheEllipseOutline(float x1, float y1, float x2, float y2, float angle);
void SetEllipseOutlineStale();
bool EllipseOutlineStale();
const VC::PointList& EllipseOutline();
