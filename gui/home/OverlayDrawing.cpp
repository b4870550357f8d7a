/*
 * Turns overlay items into line, circle, arc, rectangle, polygon and text calls on the PEG screen.
 * A region drawer maps its image box to the screen, draws the outline and, for a mask, the hatch;
 * for the selected item it then adds handles, rotation marks and the highlight, in that order, so
 * the yellow lands on top. Coordinates stay floating point until kit() narrows them at the screen
 * call. Ellipses share one cached outline with the geometry functions, and the highlight and angle
 * text find their places in it by index. The remaining point lists are reused from drawing to
 * drawing, so one drawing must finish with a list before another fills it.
 */
#include "gui/home/OverlayDrawing.h"

#include "datastore/inspections/OverlayItem.h"
#include "platform/peg/PegFont.h"
#include "platform/peg/PegScreen.h"
#include "platform/peg/PegThing.h"
#include "vision/geometry/Angle.h"
#include "vision/paths/LinearPath.h"
#include "vision/regions/Ellipse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr float kPiApprox = 3.1416f;
// Used for the rectangle outline, whose angle is first rounded to whole degrees; the other
// drawings convert through kPiApprox in radiansOf(). The two differ slightly: 90 degrees gives
// about 1.570796 here and 1.5708 there.
constexpr float kRadiansPerDegree = 0.017453292f;

// Capacities of the drawing's point lists.
constexpr int32_t kEllipseHatchPoints = 14;
// An even count matters for the dashed styles, which alternate by index: 40 points give 20 odd and
// 20 even segments, so the pattern also alternates across the closing segment.
constexpr int32_t kCircleOutlinePoints = 40;
constexpr int32_t kCircleHatchPoints = 12;
// drawHatch() joins samples in pairs, so 16 points give 8 hatch lines, as 14 give 7 for an ellipse
// and 12 give 6 for a circle.
constexpr int32_t kRectangleHatchPoints = 16;

constexpr int32_t kHandleBoxHalf = 4;
constexpr int32_t kHandleBoxWidth = 2;
constexpr int32_t kRotationMarkRadius = 5;
constexpr int32_t kHighlightMarkRadius = 12;
constexpr int32_t kMarkArcWidth = 3;
constexpr int32_t kMarkArcSweep = 260;
constexpr int32_t kHighlightWidth = 2;
constexpr int32_t kCircleHighlightWidth = 3;
constexpr int32_t kLineHighlightWidth = 3;
// Half sizes: the end markers of a selected line reach 4 pixels from the end point, the yellow one
// of a grabbed end 8, so the larger square covers the smaller.
constexpr int32_t kLineEndMarkerHalf = 4;
constexpr int32_t kLineGrabMarkerHalf = 8;
constexpr float kPathSpan = 13.0f;
constexpr float kArrowSize = 8.0f;
// Radians, close to 30 degrees. Its tangent sets how long the head is for a given width; see
// DrawArrowHead().
constexpr float kArrowAngle = 0.5236f;
constexpr int32_t kLocate1CircleRadius = 6;
constexpr int32_t kEdgeMarkArm = 20;
constexpr int32_t kEdgeMarkWidth = 2;

// The third member holds the flags. With 0 there, rectangle() draws only a border, so handles
// drawn in these colours stay hollow.
const PegColor kYellow{kOverlayYellow, kOverlayYellow, 0};
const PegColor kMaskBlue{kOverlayMaskBlue, kOverlayMaskBlue, 0};

// Made once and filled anew by each drawing that needs one.
struct DrawingLists {
    VC::PointList ellipseHatch{kEllipseHatchPoints, nullptr};
    VC::PointList circleOutline{kCircleOutlinePoints, nullptr};
    VC::PointList circleHatch{kCircleHatchPoints, nullptr};
    VC::PointList rectangleHatch{kRectangleHatchPoints, nullptr};
};

// The lists are built on the first call, not during program start-up, and live until the program
// ends. Callers get references into them, so the points last only until the next drawing refills
// the same list.
DrawingLists& lists() {
    static DrawingLists made;
    return made;
}

// The kit's coordinates are 16 bits; beyond them a line would be walked
// for billions of pixels.
int32_t kit(float v) {
    // The clamp also makes the later casts to int16_t lossless: 40000.0 becomes 32767 where a bare
    // cast would wrap to a negative coordinate.
    return std::clamp(VC::truncToInt(v), int32_t(INT16_MIN), int32_t(INT16_MAX));
}

float radiansOf(float degrees) {
    return degrees * kPiApprox / 180.0f;
}

// Scale 0 counts as 1, so that spans, arrowheads and circle radii multiplied by it don't shrink to
// nothing.
int32_t adjustedScale() {
    const int32_t m = CurrentOverlayView().screenScale;
    return m == 0 ? 1 : m;
}

VC::FloatPoint midpoint(const VC::FloatPoint& a, const VC::FloatPoint& b) {
    return VC::FloatPoint((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
}

// Uses only the foreground of the colour; the fill flag has no effect on a line. The control's
// rectangle goes along with the end points.
void line(PegThing& control, const VC::FloatPoint& a, const VC::FloatPoint& b, PegColor colour,
          int32_t width) {
    PegThing::Screen()->Line(kit(a.x), kit(a.y), kit(b.x), kit(b.y), control.Rect(),
                             colour.foreground, width);
}

void patternLine(PegThing& control, const VC::FloatPoint& a, const VC::FloatPoint& b,
                 PegColor colour, int32_t width, uint32_t pattern) {
    PegThing::Screen()->PatternLine(kit(a.x), kit(a.y), kit(b.x), kit(b.y), control.Rect(),
                                    colour.foreground, width, pattern);
}

// Plain for pattern 0, patterned otherwise.
void styledLine(PegThing& control, const VC::FloatPoint& a, const VC::FloatPoint& b,
                PegColor colour, int32_t width, uint32_t pattern) {
    if (pattern == kPatternSolid)
        line(control, a, b, colour, width);
    else
        patternLine(control, a, b, colour, width, pattern);
}

void rectangle(const PegRect& rect, PegColor colour, int32_t width) {
    PegScreen* screen = PegThing::Screen();
    // The fill comes first because the border is drawn on the same rectangle; the other way round
    // the fill would paint over it.
    if (colour.flags & kColorFill)
        screen->RectFill(rect, colour.background);
    screen->Rectangle(rect, colour.foreground, width);
}

void circle(const VC::FloatPoint& centre, int32_t radius, PegColor colour, int32_t width) {
    PegThing::Screen()->Circle(kit(centre.x), kit(centre.y), radius, colour.foreground, width);
}

void text(const VC::FloatPoint& at, int32_t value) {
    // Large enough for a 32-bit value: the longest, -2147483648, takes 11 characters and the
    // terminator.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", int(value));
    // Widens digit by digit to 16-bit characters, which is correct because snprintf with %d yields
    // nothing but ASCII digits and a minus sign.
    const std::u16string t(digits, digits + std::char_traits<char>::length(digits));
    PegThing::Screen()->DrawText(PegPoint{int16_t(kit(at.x)), int16_t(kit(at.y))}, t.c_str(),
                                 OverlayAngleFont(), kOverlayYellow, 0, false);
}

// Segment i runs from P(i - 1) to P(i), P(-1) being the last point.
VC::FloatPoint pointBefore(const VC::PointList& list, int32_t i) {
    // Needs a list with at least one point; on an empty one index 0 would ask for element -1. The
    // loops here call it only for indices below the count.
    return list[i == 0 ? list.count - 1 : i - 1];
}

// An outline in the item's line style: dashes are every other segment,
// dots the points themselves.
void drawOutline(PegThing& control, const VC::PointList& list, PegColor colour, int32_t width,
                 uint32_t pattern) {
    // Starting at 0 closes the outline, since segment 0 joins the last point to the first. A
    // pattern other than the four named ones draws nothing.
    for (int32_t i = 0; i < list.count; ++i) {
        const VC::FloatPoint a = pointBefore(list, i);
        const VC::FloatPoint& b = list[i];
        const bool odd = i % 2 != 0;
        switch (pattern) {
        case kPatternSolid:
            line(control, a, b, colour, width);
            break;
        case kPatternDashed:
            if (odd)
                line(control, a, b, colour, width);
            break;
        case kPatternDotted:
            // A line from a point to itself leaves a dot of the line's width. Neighbouring
            // segments share their points, so each dot is drawn twice, which changes nothing on
            // screen.
            line(control, a, a, colour, width);
            line(control, b, b, colour, width);
            break;
        case kPatternDashDot:
            if (odd) {
                // Odd segments shrink to a dot at their middle while even ones are drawn whole,
                // which gives dash, dot, dash, dot around the shape.
                const VC::FloatPoint m = midpoint(a, b);
                line(control, m, m, colour, width);
            } else {
                line(control, a, b, colour, width);
            }
            break;
        default:
            break;
        }
    }
}

// Lines across the shape between opposite samples of its outline.
void drawHatch(PegThing& control, const VC::PointList& list, PegColor colour, int32_t width,
               uint32_t pattern) {
    const int32_t n = list.count;
    // Counts inward from both ends of the list: with 14 samples the pairs are 0 and 13, 1 and 12,
    // down to 6 and 7. With an odd count the middle sample stays unused.
    for (int32_t i = 0; i < n / 2; ++i)
        patternLine(control, list[i], list[n - 1 - i], colour, width, pattern);
}

void drawSegments(PegThing& control, const VC::PointList& list, int32_t first, int32_t last) {
    // Both ends are inclusive and clamped to the list, so an empty list or a range with last below
    // first draws nothing.
    for (int32_t i = std::max(first, 0); i <= std::min(last, list.count - 1); ++i)
        line(control, pointBefore(list, i), list[i], kYellow, kHighlightWidth);
}

struct Corners {
    VC::FloatPoint ul, ur, lr, ll;
};

Corners cornersOf(const VC::Rectangle& r, float shift) {
    const VC::FloatPoint s(shift, shift);
    auto moved = [&](const VC::FloatPoint& p) { return VC::FloatPoint(p.x + s.x, p.y + s.y); };
    return Corners{moved(r.getULPoint()), moved(r.getURPoint()), moved(r.getLRPoint()),
                   moved(r.getLLPoint())};
}

VC::Rectangle screenRectangle(const OverlayBox& box, float radians) {
    return VC::Rectangle(VC::FloatPoint(box.x1, box.y1), VC::FloatPoint(box.x2, box.y2), radians);
}

// Drawing that opens its own pass after asking the whole control to be
// refreshed.
template <typename Draw> void ownPass(PegThing& control, Draw draw) {
    // The refresh is requested before the pass opens. Passes can nest: the item drawers call
    // handle and highlight functions from inside the caller's pass, so BeginDraw and EndDraw must
    // stay paired on every path through the lambda.
    control.Invalidate();
    control.BeginDraw();
    draw();
    control.EndDraw();
}

} // namespace

const PegFont* OverlayAngleFont() {
    return &kLatinFont18;
}

void DrawRectangleItem(PegThing& control, float x1, float y1, float x2, float y2, float angle,
                       PegColor colour, int32_t width, uint32_t pattern, int32_t part,
                       bool isMask) {
    // The shape arrives in image coordinates and everything below works on the mapped box. Callees
    // such as DrawRectangleHighlight() expect screen coordinates, so passing x1 to y2 on to them
    // would misplace the marks.
    const OverlayBox box = ImageBoxToScreen(x1, y1, x2, y2);
    if (isMask)
        colour = kMaskBlue;
    // Drawn at the whole degrees the user sees.
    const VC::Rectangle r = screenRectangle(box, float(RoundToInt(angle)) * kRadiansPerDegree);
    const Corners c = cornersOf(r, 0.5f);
    styledLine(control, c.ul, c.ur, colour, width, pattern);
    styledLine(control, c.ur, c.lr, colour, width, pattern);
    styledLine(control, c.lr, c.ll, colour, width, pattern);
    styledLine(control, c.ll, c.ul, colour, width, pattern);
    if (isMask) {
        VC::PointList& samples = lists().rectangleHatch;
        // A rectangle too small to sample keeps its border but gets no hatch. Sampling starts at
        // the upper-left corner, so the pairs run diagonally: on a 40 by 40 square with step 10,
        // the sample 10 along the top is joined to the one 20 down the left side.
        if (SampleRectanglePerimeter(r, samples))
            drawHatch(control, samples, colour, width, pattern);
    }
    // The width doubles as the selection flag, compared for equality. An unselected item drawn 3
    // wide would still get no handles, and its part argument is ignored.
    if (width != kSelectedWidth)
        return;
    DrawHandleBox(control, c.ul.x, c.ul.y, colour);
    DrawHandleBox(control, c.lr.x, c.lr.y, colour);
    DrawRotationMarks(control, box.x1, box.y1, box.x2, box.y2, angle, colour, kRotationMarkRadius);
    DrawRectangleHighlight(control, part, box.x1, box.y1, box.x2, box.y2, angle, false);
}

void DrawEllipseItem(PegThing& control, float x1, float y1, float x2, float y2, float angle,
                     PegColor colour, int32_t width, uint32_t pattern, int32_t part, bool isMask) {
    const OverlayBox box = ImageBoxToScreen(x1, y1, x2, y2);
    if (isMask)
        colour = kMaskBlue;
    // Refills the shared cache even when it isn't stale, so that it holds this ellipse. The
    // highlight below then finds it current, and later calls that read the cache see the ellipse
    // drawn last.
    CacheEllipseOutline(box.x1, box.y1, box.x2, box.y2, angle);
    const VC::PointList& outline = EllipseOutline();
    drawOutline(control, outline, colour, width, pattern);
    if (isMask) {
        // The hatch has its own short list because the cached outline is still needed at full
        // resolution for the handles below and for hit testing.
        VC::PointList& hatch = lists().ellipseHatch;
        VC::Ellipse(VC::FloatPoint(box.x1, box.y1), VC::FloatPoint(box.x2, box.y2),
                    radiansOf(angle))
            .getOutline(hatch);
        drawHatch(control, hatch, colour, width, pattern);
    }
    // The handle places are index fractions of the outline, so with fewer points than
    // VC::kOutlineCorners handles and highlight are left out.
    if (width != kSelectedWidth || outline.count < VC::kOutlineCorners)
        return;
    // One eighth of the outline. With 80 points l is 10, and the handles sit at point 51 (first
    // corner) and 11 (opposite corner), the rotation arcs at 71 and 31. HitTestEllipse() and
    // EllipseHandleIndex() use the same indices, so all of them have to change together.
    const int32_t l = outline.count / 8;
    DrawHandleBox(control, outline[5 * l + 1].x, outline[5 * l + 1].y, colour);
    DrawHandleBox(control, outline[l + 1].x, outline[l + 1].y, colour);
    DrawArc(control, outline[7 * l + 1], kRotationMarkRadius, 0, kMarkArcSweep, colour,
            kMarkArcWidth);
    DrawArc(control, outline[3 * l + 1], kRotationMarkRadius, 0, kMarkArcSweep, colour,
            kMarkArcWidth);
    DrawEllipseHighlight(control, part, box.x1, box.y1, box.x2, box.y2, angle);
}

void DrawCircleItem(PegThing& control, float x1, float y1, float x2, float y2, float /*angle*/,
                    PegColor colour, int32_t width, uint32_t pattern, int32_t part, bool isMask) {
    const OverlayBox box = ImageBoxToScreen(x1, y1, x2, y2);
    if (isMask)
        colour = kMaskBlue;
    const VC::Ellipse inscribed(VC::FloatPoint(box.x1, box.y1), VC::FloatPoint(box.x2, box.y2),
                                0.0f);
    // The kit's circle call takes no line pattern, so a solid circle goes straight to it while the
    // other styles are built from outline segments.
    if (pattern == kPatternSolid) {
        float radius = 0.0f;
        const VC::FloatPoint centre = CircleFromBox(box.x1, box.y1, box.x2, box.y2, radius);
        circle(centre, VC::truncToInt(radius), colour, width);
    } else {
        VC::PointList& outline = lists().circleOutline;
        inscribed.getOutline(outline);
        drawOutline(control, outline, colour, width, pattern);
    }
    if (isMask) {
        VC::PointList& hatch = lists().circleHatch;
        inscribed.getOutline(hatch);
        drawHatch(control, hatch, colour, width, pattern);
    }
    if (width != kSelectedWidth)
        return;
    DrawCircleHandles(control, box.x1, box.y1, box.x2, box.y2, colour);
    // A circle has no rotation to show, so the angle is ignored on entry and passed on as zero.
    DrawCircleHighlight(control, part, box.x1, box.y1, box.x2, box.y2, 0.0f);
}

void DrawLineItem(PegThing& control, float x1, float y1, float x2, float y2, bool isLocate1Path,
                  PegColor colour, int32_t width, uint32_t pattern, int32_t part) {
    const float m = float(adjustedScale());
    const VC::FloatPoint start(x1, y1), end(x2, y2);
    // The band is 13 pixels wide at scale 1 and grows with the screen scale, 26 at scale 2, so it
    // keeps its proportion to the picture.
    const VC::LinearPath path(start, end, kPathSpan * m, 1.0f, 1.0f);
    const int16_t u = int16_t(kit(path.getSpineLength()));
    const int16_t v = int16_t(kit(path.span));
    // The two long edges of the band, at the near and far side of its span. They are always 1
    // wide; only the arrow's shaft takes the item's width.
    styledLine(control, path.pointAt(0, 0), path.pointAt(u, 0), colour, 1, pattern);
    styledLine(control, path.pointAt(0, v), path.pointAt(u, v), colour, 1, pattern);
    DrawArrowHead(control, start, end, ArrowStyle{kArrowSize * m, kArrowAngle, false}, colour,
                  width, pattern);
    const bool selected = width == kSelectedWidth;
    if (selected) {
        DrawSquareMarker(control, x1, y1, colour, kLineEndMarkerHalf);
        DrawSquareMarker(control, x2, y2, colour, kLineEndMarkerHalf);
    }
    // Tells the two kinds of path apart by a circle halfway along, with radius 6 times the screen
    // scale.
    if (isLocate1Path)
        circle(midpoint(start, end), kLocate1CircleRadius * int32_t(m), colour, width);
    if (selected)
        DrawLineHighlight(control, x1, y1, x2, y2, part);
}

void DrawRectangleHighlight(PegThing& control, int32_t part, float x1, float y1, float x2, float y2,
                            float angle, bool noText) {
    // Returning here also avoids invalidating the control when no part is grabbed.
    if (part == kPartNone)
        return;
    // Takes screen coordinates and an angle in degrees, and rebuilds the corners instead of
    // receiving them, so it can be called without drawing the item first.
    const Corners c =
        cornersOf(screenRectangle(OverlayBox{x1, y1, x2, y2}, radiansOf(angle)), 0.5f);
    ownPass(control, [&] {
        auto side = [&](const VC::FloatPoint& a, const VC::FloatPoint& b) {
            line(control, a, b, kYellow, kHighlightWidth);
        };
        switch (part) {
        case kPartBody:
            side(c.ul, c.ur);
            side(c.ur, c.lr);
            side(c.lr, c.ll);
            side(c.ll, c.ul);
            break;
        case kPartTop:
            side(c.ul, c.ur);
            break;
        case kPartLeft:
            side(c.ll, c.ul);
            break;
        case kPartBottom:
            side(c.lr, c.ll);
            break;
        case kPartRight:
            side(c.ur, c.lr);
            break;
        // A corner drag moves the two sides that meet there, so both light up: top and left for
        // the first corner, right and bottom for the opposite one.
        case kPartFirstCorner:
            side(c.ul, c.ur);
            side(c.ll, c.ul);
            break;
        case kPartOppositeCorner:
            side(c.ur, c.lr);
            side(c.lr, c.ll);
            break;
        case kPartRotateUR:
        case kPartRotateLL:
            // noText suppresses the enlarged rotation marks as well as the angle text. Both
            // rotation handles show the same picture.
            if (noText)
                break;
            // The text drops the fraction: 44.9 degrees reads 44.
            text(c.ur, VC::truncToInt(angle));
            text(c.ll, VC::truncToInt(angle));
            DrawRotationMarks(control, x1, y1, x2, y2, angle, kYellow, kHighlightMarkRadius);
            break;
        default:
            break;
        }
    });
}

void DrawEllipseHighlight(PegThing& control, int32_t part, float x1, float y1, float x2, float y2,
                          float angle) {
    if (part == kPartNone)
        return;
    // The box and angle matter only when the cache is stale; otherwise the cached outline is
    // highlighted as it is. After moving or turning the ellipse, SetEllipseOutlineStale() has to
    // be called first, or the highlight shows the old shape.
    if (EllipseOutlineStale())
        CacheEllipseOutline(x1, y1, x2, y2, angle);
    const VC::PointList& outline = EllipseOutline();
    const int32_t n = outline.count;
    const int32_t l = n / 8;
    ownPass(control, [&] {
        switch (part) {
        case kPartBody:
            drawSegments(control, outline, 0, n - 1);
            break;
        case kPartTop:
            // With 80 points the top covers segments 52 to 70, the left 31 to 50 and the bottom 11
            // to 30. The segments in between, such as 51 and 71, end at handle points and belong
            // to neither neighbour.
            drawSegments(control, outline, 5 * l + 2, 7 * l);
            break;
        case kPartLeft:
            drawSegments(control, outline, 3 * l + 1, 5 * l);
            break;
        case kPartBottom:
            drawSegments(control, outline, l + 1, 3 * l);
            break;
        case kPartRight:
            // The right side contains the start of the list, so it takes two ranges: 0 to 10 and
            // 72 to 79 with 80 points.
            drawSegments(control, outline, 0, l);
            drawSegments(control, outline, 7 * l + 2, n - 1);
            break;
        case kPartFirstCorner:
            // Left and top in one run, 32 to 70 with 80 points. The opposite corner takes the rest
            // in two runs, again because it passes index 0.
            drawSegments(control, outline, 3 * l + 2, 7 * l);
            break;
        case kPartOppositeCorner:
            drawSegments(control, outline, 7 * l + 2, n - 1);
            drawSegments(control, outline, 0, 3 * l);
            break;
        case kPartRotateUR:
        case kPartRotateLL:
            // Opens a further pass inside this one.
            DrawEllipseAngleText(control, angle);
            break;
        default:
            break;
        }
    });
}

void DrawEllipseAngleText(PegThing& control, float angle) {
    // Takes its places from the cached outline alone and doesn't test whether it is stale, so the
    // cache has to hold the right ellipse before the call.
    const VC::PointList& outline = EllipseOutline();
    if (outline.count < VC::kOutlineCorners)
        return;
    const int32_t l = outline.count / 8;
    const VC::FloatPoint ur = outline[7 * l + 1], ll = outline[3 * l + 1];
    // Opens a pass without invalidating the control, unlike ownPass(); a direct caller that needs
    // a refresh has to request it.
    control.BeginDraw();
    text(ur, RoundToInt(angle));
    text(ll, RoundToInt(angle));
    DrawArcPair(control, ll, ur, kHighlightMarkRadius, kYellow);
    control.EndDraw();
}

void DrawCircleHighlight(PegThing& control, int32_t part, float x1, float y1, float x2, float y2,
                         float /*angle*/) {
    // Start and end angles in degrees of the half circle lit for each side handle. The body isn't
    // listed because it gets a full circle, and a part found in neither place draws nothing.
    static const struct {
        int32_t part, start, end;
    } halves[] = {
        {kPartTop, 0, 180}, {kPartLeft, 270, 90}, {kPartBottom, 180, 360}, {kPartRight, -90, 90}};
    if (part == kPartNone)
        return;
    float radius = 0.0f;
    // The same centre and truncated radius as the solid outline in DrawCircleItem(), so the yellow
    // falls exactly on it.
    const VC::FloatPoint centre = CircleFromBox(x1, y1, x2, y2, radius);
    const int32_t r = VC::truncToInt(radius);
    ownPass(control, [&] {
        if (part == kPartBody)
            circle(centre, r, kYellow, kCircleHighlightWidth);
        for (const auto& half : halves) {
            if (half.part == part)
                DrawArc(control, centre, r, half.start, half.end, kYellow, kCircleHighlightWidth);
        }
    });
}

void DrawLineHighlight(PegThing& control, float x1, float y1, float x2, float y2, int32_t part) {
    // The fill flag takes effect only in the square markers, which go through rectangle(); the
    // body line ignores it.
    const PegColor filledYellow{kOverlayYellow, kOverlayYellow, kColorFill};
    if (part == kPartBody)
        ownPass(control, [&] {
            line(control, VC::FloatPoint(x1, y1), VC::FloatPoint(x2, y2), filledYellow,
                 kLineHighlightWidth);
        });
    else if (part == kPartFirstCorner)
        DrawSquareMarker(control, x1, y1, filledYellow, kLineGrabMarkerHalf);
    else if (part == kPartOppositeCorner)
        DrawSquareMarker(control, x2, y2, filledYellow, kLineGrabMarkerHalf);
}

void DrawRotationMarks(PegThing& control, float x1, float y1, float x2, float y2, float angle,
                       PegColor colour, int32_t radius) {
    // The marks are centred on the upper-right and lower-left corners without the half-pixel shift
    // that the outline uses. The angle is in degrees and the box in screen coordinates.
    const Corners c =
        cornersOf(screenRectangle(OverlayBox{x1, y1, x2, y2}, radiansOf(angle)), 0.0f);
    DrawArcPair(control, c.ur, c.ll, radius, colour);
}

void DrawArcPair(PegThing& control, const VC::FloatPoint& a, const VC::FloatPoint& b,
                 int32_t radius, PegColor colour) {
    DrawArc(control, a, radius, 0, kMarkArcSweep, colour, kMarkArcWidth);
    // The second arc swaps start and end, so the order in which the two points are passed decides
    // which one gets which arc.
    DrawArc(control, b, radius, kMarkArcSweep, 0, colour, kMarkArcWidth);
}

void DrawHandleBox(PegThing& control, float x, float y, PegColor colour) {
    // Narrowed to whole pixels before the offsets are added, so the box keeps its size at any
    // fraction: 100.7 gives 96 to 104, just as 100.0 does.
    const int32_t cx = kit(x), cy = kit(y);
    ownPass(control, [&] {
        rectangle(PegRect(cx - kHandleBoxHalf, cy - kHandleBoxHalf, cx + kHandleBoxHalf,
                          cy + kHandleBoxHalf),
                  colour, kHandleBoxWidth);
    });
}

void DrawCircleHandles(PegThing& control, float x1, float y1, float x2, float y2, PegColor colour) {
    // The handles lie in the middle of the box's sides, where the inscribed circle of a square box
    // touches them. Each one opens its own pass.
    const float mx = (x2 - x1) * 0.5f + x1;
    const float my = (y2 - y1) * 0.5f + y1;
    DrawHandleBox(control, x1, my, colour);
    DrawHandleBox(control, x2, my, colour);
    DrawHandleBox(control, mx, y1, colour);
    DrawHandleBox(control, mx, y2, colour);
}

void DrawSquareMarker(PegThing& control, float x, float y, PegColor colour, int32_t halfSize) {
    const int32_t cx = kit(x), cy = kit(y);
    ownPass(control, [&] {
        rectangle(PegRect(cx - halfSize, cy - halfSize, cx + halfSize, cy + halfSize), colour, 1);
    });
}

// Opens no pass and doesn't use the control, so it must be called between BeginDraw and EndDraw.
// Angles are in degrees.
void DrawArc(PegThing& /*control*/, const VC::FloatPoint& centre, int32_t radius, int32_t start,
             int32_t end, PegColor colour, int32_t width) {
    PegThing::Screen()->Arc(kit(centre.x), kit(centre.y), radius, start, end, colour.foreground,
                            width);
}

void DrawArrowHead(PegThing& control, const VC::FloatPoint& start, const VC::FloatPoint& end,
                   const ArrowStyle& arrow, PegColor colour, int32_t width, uint32_t pattern) {
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Below a pixel the path has no direction to point the head in.
    if (!(length >= 1.0f))
        return;
    // The fraction of the path covered by the head. With size 8, angle 0.5236 and a path from
    // (0,0) to (100,0), the head is 13.86 long, back is 0.1386 and the base lies at (86.14,0). An
    // angle of 0 has no tangent to divide by, so callers have to set one.
    const float back = arrow.size / (std::tan(arrow.angle) * length);
    const VC::FloatPoint base(end.x - dx * back, end.y - dy * back);
    // Half the head's width along the perpendicular (-dy,dx). In the same example across is 0.04,
    // which puts the barbs at (86.14,4) and (86.14,-4). On a path shorter than the head, the base
    // falls behind the start.
    const float across = arrow.size / (2.0f * length);
    const VC::FloatPoint q1(base.x - dy * across, base.y + dx * across);
    const VC::FloatPoint q2(base.x + dy * across, base.y - dx * across);
    if (arrow.filled) {
        // The shaft may run to the tip because the polygon is painted over it. This form draws the
        // shaft solid and ignores the pattern.
        line(control, start, end, colour, width);
        const PegPoint head[3] = {PegPoint{int16_t(kit(end.x)), int16_t(kit(end.y))},
                                  PegPoint{int16_t(kit(q1.x)), int16_t(kit(q1.y))},
                                  PegPoint{int16_t(kit(q2.x)), int16_t(kit(q2.y))}};
        PegThing::Screen()->Polygon(head, 3, colour.foreground);
        return;
    }
    // Here the shaft stops at the base so that it doesn't show inside the open head, whose four
    // edges stay 1 wide whatever the item's width.
    styledLine(control, start, base, colour, width, pattern);
    styledLine(control, base, q1, colour, 1, pattern);
    styledLine(control, q1, end, colour, 1, pattern);
    styledLine(control, end, q2, colour, 1, pattern);
    styledLine(control, q2, base, colour, 1, pattern);
}

void DrawEdgeMark(PegThing& control, float radians, const VC::FloatPoint& point, bool withCircle) {
    const int32_t m = adjustedScale();
    const int32_t arm = kEdgeMarkArm * m;
    line(control, PolarPoint(radians, arm, point), point, kYellow, kEdgeMarkWidth);
    // Half a turn further on, so the two arms form one straight line through the point, 40 pixels
    // long at scale 1 and 80 at scale 2.
    line(control, PolarPoint(radians + kPiApprox, arm, point), point, kYellow, kEdgeMarkWidth);
    if (withCircle)
        circle(point, kLocate1CircleRadius * m, kYellow, kEdgeMarkWidth);
}

bool SampleRectanglePerimeter(const VC::Rectangle& rectangle, VC::PointList& list) {
    // Emptied before the checks, so a false return never leaves samples of an earlier rectangle
    // behind.
    list.count = 0;
    const int32_t capacity = list.capacity;
    if (capacity <= 3)
        return false;
    const float step = (2.0f * rectangle.height + 2.0f * rectangle.width) / float(capacity);
    // Below one pixel the samples would crowd together. The negated form also rejects a step that
    // is not a number.
    if (!(step >= 1.0f))
        return false;
    const VC::FloatPoint corners[] = {rectangle.getULPoint(), rectangle.getURPoint(),
                                      rectangle.getLRPoint(), rectangle.getLLPoint()};
    list.append(corners[0]);
    // The distance to the next sample. It stays above 0 and at most step, so the walk along a side
    // always advances and ends.
    float move = step;
    for (int32_t side = 0; side < 4; ++side) {
        const VC::FloatPoint& a = corners[side];
        const VC::FloatPoint& b = corners[(side + 1) % 4];
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        float walked = 0.0f;
        for (;;) {
            const float left = length - walked;
            if (move > left) {
                // Carries the spacing around the corner: with step 8 and 6 left on this side, the
                // first sample of the next side lies 2 past the corner.
                move = step - left;
                break;
            }
            walked += move;
            // The walk can come back to the first corner and would then add it twice. Sides of 40
            // and 24 give step 8 with 16 places; the start and the walk make 17 points, and this
            // test drops the last.
            if (list.count < capacity) {
                const float t = length > 0.0f ? walked / length : 0.0f;
                // A sample that falls exactly on the corner takes the corner itself, free of
                // interpolation rounding. The side ends there, and the next starts with a full
                // step.
                list.append(walked == length
                                ? b
                                : VC::FloatPoint(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t));
            }
            move = step;
            if (walked == length)
                break;
        }
    }
    return true;
}
