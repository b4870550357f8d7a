#pragma once

// Draws one overlay item on the overlay control: a rectangle, ellipse or
// circle region, or the band of a Locate path, in the control's line style
// and colour; masks in blue with a hatch; and for the selected item (width
// 2) its handles, rotation marks and the yellow highlight of the grabbed
// part. The region drawers take image coordinates, the rest screen
// coordinates. The region drawers, the line item, the arrowhead, the edge
// mark and the arcs draw inside the caller's drawing pass; the highlights,
// handle boxes and square markers invalidate the control and open their
// own.

#include "gui/home/OverlayGeometry.h"
#include "platform/peg/PegColor.h"

#include <cstdint>

class PegThing;
struct PegFont;

namespace VC {
class Rectangle;
}

// Line patterns of the overlay, restarted at every line.
constexpr uint32_t kPatternSolid = 0;
constexpr uint32_t kPatternDashed = 0xF0F0F0F0u;
constexpr uint32_t kPatternDotted = 0x33333333u;
constexpr uint32_t kPatternDashDot = 0xFF33FF33u;

// The width that marks the selected item.
constexpr int32_t kSelectedWidth = 2;

constexpr COLORVAL kOverlayYellow = 0xFFE0;
constexpr COLORVAL kOverlayMaskBlue = 0x001F;

// The font of the angle texts beside the rotation handles.
const PegFont* OverlayAngleFont();

struct ArrowStyle {
    float size = 0.0f;   // the head's width
    float angle = 0.0f;  // radians between the shaft and a barb
    bool filled = false;
};

void DrawRectangleItem(PegThing& control, float x1, float y1, float x2, float y2, float angle,
                       PegColor colour, int32_t width, uint32_t pattern, int32_t part,
                       bool isMask);
void DrawEllipseItem(PegThing& control, float x1, float y1, float x2, float y2, float angle,
                     PegColor colour, int32_t width, uint32_t pattern, int32_t part, bool isMask);
void DrawCircleItem(PegThing& control, float x1, float y1, float x2, float y2, float angle,
                    PegColor colour, int32_t width, uint32_t pattern, int32_t part, bool isMask);
void DrawLineItem(PegThing& control, float x1, float y1, float x2, float y2, bool isLocate1Path,
                  PegColor colour, int32_t width, uint32_t pattern, int32_t part);

void DrawRectangleHighlight(PegThing& control, int32_t part, float x1, float y1, float x2,
                            float y2, float angle, bool noText);
void DrawEllipseHighlight(PegThing& control, int32_t part, float x1, float y1, float x2, float y2,
                          float angle);
void DrawCircleHighlight(PegThing& control, int32_t part, float x1, float y1, float x2, float y2,
                         float angle);
void DrawLineHighlight(PegThing& control, float x1, float y1, float x2, float y2, int32_t part);
void DrawEllipseAngleText(PegThing& control, float angle);

void DrawRotationMarks(PegThing& control, float x1, float y1, float x2, float y2, float angle,
                       PegColor colour, int32_t radius);
void DrawArcPair(PegThing& control, const VC::FloatPoint& a, const VC::FloatPoint& b,
                 int32_t radius, PegColor colour);
void DrawHandleBox(PegThing& control, float x, float y, PegColor colour);
void DrawCircleHandles(PegThing& control, float x1, float y1, float x2, float y2, PegColor colour);
void DrawSquareMarker(PegThing& control, float x, float y, PegColor colour, int32_t halfSize);
void DrawArc(PegThing& control, const VC::FloatPoint& centre, int32_t radius, int32_t start,
             int32_t end, PegColor colour, int32_t width);
// The shaft from start to end with a head at the end; nothing for a path
// shorter than a pixel, which has no direction.
void DrawArrowHead(PegThing& control, const VC::FloatPoint& start, const VC::FloatPoint& end,
                   const ArrowStyle& arrow, PegColor colour, int32_t width, uint32_t pattern);
// The mark of a Locate result point: two arms along the edge angle.
void DrawEdgeMark(PegThing& control, float radians, const VC::FloatPoint& point, bool withCircle);

// Points spaced evenly along the perimeter, from the upper-left corner on;
// false when the list holds fewer than 4 or the step comes below 1.
bool SampleRectanglePerimeter(const VC::Rectangle& rectangle, VC::PointList& list);
