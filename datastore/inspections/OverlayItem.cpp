/*
 * Converts overlay items to the vision library's shapes and paths and back, and does the items'
 * copying, area and rounding. The outgoing conversions first reset the target, so an item whose
 * kind does not fit leaves it default-constructed; the incoming ones overwrite the item in place.
 * The masked variants wrap the plain ones and add only the mask flag. Angles are degrees in an
 * item and radians in a shape, and only the way out rounds them to whole degrees.
 */
#include "datastore/inspections/OverlayItem.h"

#include "vision/paths/GenericPath.h"
#include "vision/paths/LinearPath.h"
#include "vision/regions/MaskedGenericShape.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kDegreesPerRadian = 57.295776f;
// The touch screen's areas use this, not pi.
constexpr float kAreaPi = 3.14f;
constexpr float kLinePathSpan = 13.0f;
constexpr float kLinePathRate = 1.0f;

// The item's corners less the window's corner, in the vision library's frame.
struct Corners {
    VC::FloatPoint p1;
    VC::FloatPoint p2;
};

Corners cornersLess(const OverlayItem& item, float dx, float dy) {
    return {VC::FloatPoint(item.x1 - dx, item.y1 - dy), VC::FloatPoint(item.x2 - dx, item.y2 - dy)};
}

// Turns centre and size into two corners: centre x 50, width 20 and dx 100 give x1 140 and x2 160.
// The corners are those of the box before rotation; the rotation goes into the angle alone.
void setFromBox(OverlayItem& item, const VC::Rectangle& box, float dx, float dy) {
    item.x1 = box.center.x - box.width * 0.5f + dx;
    item.x2 = box.center.x + box.width * 0.5f + dx;
    item.y1 = box.center.y - box.height * 0.5f + dy;
    item.y2 = box.center.y + box.height * 0.5f + dy;
    item.angle = box.angle * kDegreesPerRadian;
}

} // namespace

// 2.499 has 49 hundredths and stays 2, 2.5 has 50 and becomes 3, -2.5 has -50 and becomes -3. The
// value must fit an int32_t, because the cast of a larger one is undefined.
int32_t RoundToInt(double x) {
    const int32_t whole = static_cast<int32_t>(x);
    const double fraction = x - whole;
    const int32_t hundredths = static_cast<int32_t>(fraction * 100.0);
    if (std::abs(hundredths) < 50)
        return whole;
    return fraction > 0.0 ? whole + 1 : whole - 1;
}

// True for exactly the kinds ToShape builds a shape from; a box and a line fall outside.
bool IsRegionShapeKind(int32_t kind) {
    return kind == kOverlayRectangle || kind == kOverlayCircle || kind == kOverlayEllipse;
}

bool IsRoundShapeKind(int32_t kind) {
    return kind == kOverlayCircle || kind == kOverlayEllipse;
}

// A box or a line comes back unchanged too, so the button cannot turn it into a region.
int32_t OverlayItem::NextShapeKind(int32_t shapeKind) {
    switch (shapeKind) {
    case kOverlayRectangle:
        return kOverlayEllipse;
    case kOverlayEllipse:
        return kOverlayCircle;
    case kOverlayCircle:
        return kOverlayRectangle;
    default:
        return shapeKind;
    }
}

OverlayItem::OverlayItem() = default;

// The copy constructor and the assignment operator both rest on this list, so a field added to the
// class must be added here or copies will miss it.
void OverlayItem::Assign(const OverlayItem& other) {
    if (&other == this)
        return;
    x1 = other.x1;
    y1 = other.y1;
    x2 = other.x2;
    y2 = other.y2;
    shapeKind = other.shapeKind;
    shown = other.shown;
    maskIndex = other.maskIndex;
    masksEnabled = other.masksEnabled;
    displayed = other.displayed;
    angle = other.angle;
    overlayKind = other.overlayKind;
    SetToolName(other.toolName);
    edgeMarkShown = other.edgeMarkShown;
    edgePoint = other.edgePoint;
    edgeAngle = other.edgeAngle;
    refPoint = other.refPoint;
    refAngle = other.refAngle;
    passed = other.passed;
    relocated = other.relocated;
    edited = other.edited;
}

// A null text gives an empty name. Units after the terminator keep their old contents, so compare
// names only up to it.
void OverlayItem::SetToolName(const char16_t* text) {
    int32_t n = 0;
    // The bound is tested before the unit is read, so a text without a terminator is read for 31
    // units at most.
    for (; text != nullptr && n < kOverlayToolNameUnits - 1 && text[n] != u'\0'; ++n)
        toolName[n] = text[n];
    toolName[n] = u'\0';
}

// The added 1 counts both end pixels: x1 10 and x2 19 give a width of 10. A line answers its
// length instead of an area, so (0, 0) to (2, 3) gives sides 3 and 4 and the result 5. The angle
// plays no part.
float OverlayItem::Area() const {
    const float w = x2 - x1 + 1.0f;
    const float h = y2 - y1 + 1.0f;
    switch (shapeKind) {
    case kOverlayRectangle:
    case kOverlayBox:
        return w * h;
    case kOverlayCircle:
        return (w * 0.5f) * (w * 0.5f) * kAreaPi;
    case kOverlayEllipse:
        return (h * 0.5f) * (w * 0.5f) * kAreaPi;
    case kOverlayLine:
        return std::sqrt(w * w + h * h);
    default:
        return 0.0f;
    }
}

// A Sort region depends on displayed alone, a Sort pattern is never marked, and the other kinds
// need both flags.
bool OverlayItem::IsResultMarked() const {
    if (overlayKind == kOverlaySortRegion)
        return displayed != 0;
    if (overlayKind >= kOverlayFirstSortPattern && overlayKind <= kOverlayLastSortPattern)
        return false;
    return shown != 0 && displayed != 0;
}

VC::GenericShape& OverlayItem::ToShape(VC::GenericShape& out, float dx, float dy) const {
    out = VC::GenericShape();
    const Corners c = cornersLess(*this, dx, dy);
    const float radians = static_cast<float>(RoundToInt(angle)) * kRadiansPerDegree;
    switch (shapeKind) {
    case kOverlayRectangle:
        out.setRectangle(VC::Rectangle(c.p1, c.p2, radians));
        break;
    case kOverlayEllipse:
        out.setEllipse(VC::Ellipse(c.p1, c.p2, radians));
        break;
    case kOverlayCircle: {
        const VC::FloatPoint centre((c.p1.x + c.p2.x) * 0.5f, (c.p1.y + c.p2.y) * 0.5f);
        // The circle fits the shorter side, with both end pixels counted: x 10 to 19 and y 10 to
        // 29 give radius 5.
        const float radius = std::min(c.p2.x - c.p1.x + 1.0f, c.p2.y - c.p1.y + 1.0f) * 0.5f;
        out.setCircle(VC::Circle(centre, radius));
        break;
    }
    default:
        break;
    }
    return out;
}

VC::MaskedGenericShape& OverlayItem::ToMaskedShape(VC::MaskedGenericShape& out, float dx,
                                                   float dy) const {
    out = VC::MaskedGenericShape();
    out.masksEnabled = masksEnabled != 0;
    ToShape(out.primary, dx, dy);
    return out;
}

VC::GenericPath& OverlayItem::ToPath(VC::GenericPath& out, float dx, float dy) const {
    out = VC::GenericPath();
    if (shapeKind == kOverlayLine) {
        const Corners c = cornersLess(*this, dx, dy);
        out.setLinearPath(VC::LinearPath(c.p1, c.p2, kLinePathSpan, kLinePathRate, kLinePathRate));
    }
    return out;
}

void OverlayItem::FromShape(const VC::GenericShape& shape, float dx, float dy) {
    switch (shape.getTypeId()) {
    case VC::kShapeTypeCircle: {
        const VC::Circle circle = shape.getCircle();
        shapeKind = kOverlayCircle;
        // The half pixel undoes the counting of both ends in ToShape: centre 14.5 and radius 5
        // give back 10 and 19. The angle stays as it was, since ToShape does not use it for a
        // circle.
        x1 = circle.center.x - circle.radius + 0.5f + dx;
        y1 = circle.center.y - circle.radius + 0.5f + dy;
        x2 = circle.center.x + circle.radius - 0.5f + dx;
        y2 = circle.center.y + circle.radius - 0.5f + dy;
        break;
    }
    case VC::kShapeTypeEllipse:
        shapeKind = kOverlayEllipse;
        setFromBox(*this, shape.getEllipse(), dx, dy);
        break;
    case VC::kShapeTypeRectangle:
        shapeKind = kOverlayRectangle;
        setFromBox(*this, shape.getRectangle(), dx, dy);
        break;
    default:
        // Tools' regions are only rectangles, circles and ellipses; any other
        // shape has no geometry an item could show.
        shapeKind = kOverlayRectangle;
        break;
    }
}

void OverlayItem::FromMaskedShape(const VC::MaskedGenericShape& shape, float dx, float dy) {
    masksEnabled = shape.masksEnabled ? 1 : 0;
    FromShape(shape.primary, dx, dy);
}

void OverlayItem::FromPath(const VC::GenericPath& path, float dx, float dy) {
    if (path.getTypeId() != VC::GenericPath::kLinearPath)
        return;
    const VC::LinearPath line = path.getLinearPath();
    shapeKind = kOverlayLine;
    angle = 0.0f;
    x1 = line.startPoint.x + dx;
    y1 = line.startPoint.y + dy;
    x2 = line.endPoint.x + dx;
    y2 = line.endPoint.y + dy;
}

// Constructs in place over the whole capacity, not just the used count. After a failed allocation
// the capacity is 0 and nothing is written.
void OverlayMarkList::fillDefaults() {
    for (int32_t i = 0; i < capacity; ++i)
        new (&elements[i]) OverlayMark();
}
