#pragma once

#include "vision/base/HeapArray.h"
#include "vision/base/Heapable.h"
#include "vision/geometry/Point.h"

#include <cstdint>

namespace VC {
class GenericPath;
class GenericShape;
class MaskedGenericShape;
} // namespace VC

// Shape kinds of an overlay item.
constexpr int32_t kOverlayNoShape = 0;
constexpr int32_t kOverlayRectangle = 1;
constexpr int32_t kOverlayCircle = 2;
constexpr int32_t kOverlayEllipse = 3;
constexpr int32_t kOverlayBox = 4; // only its area is counted
constexpr int32_t kOverlayLine = 5;

// What an item stands for.
constexpr int32_t kOverlayAreaRegion = 1;
constexpr int32_t kOverlayLocate1Path = 2;
constexpr int32_t kOverlayLocate2Path = 3;
constexpr int32_t kOverlayMatchRegion = 4;
constexpr int32_t kOverlayBlemishRegion = 6;
constexpr int32_t kOverlaySortRegion = 7;
constexpr int32_t kOverlayFirstSortPattern = 8; // pattern slot + 7
constexpr int32_t kOverlayLastSortPattern = 17;

constexpr int32_t kOverlayOwnRegion = -1; // maskIndex of the tool's region or path
constexpr int32_t kOverlayToolNameUnits = 32;

// The rounding of angles and sizes on the touch screen: halves away from
// zero, judged on the first two decimals of the fraction only.
int32_t RoundToInt(double x);
bool IsRegionShapeKind(int32_t kind);
bool IsRoundShapeKind(int32_t kind);

// One region, mask or line path as the touch screen shows and edits it, in
// image coordinates. A tool's shapes are relative to the imager window, so
// each conversion takes the window's top-left corner as (dx, dy): added when
// an item is made from a shape, subtracted when a shape is made from an item.
// The corners are kept in the order they were given, not sorted.
class OverlayItem : public VC::Heapable {
public:
    OverlayItem();
    OverlayItem(const OverlayItem& other) : VC::Heapable() { Assign(other); }
    OverlayItem& operator=(const OverlayItem& other) {
        Assign(other);
        return *this;
    }

    // The shape button's step: rectangle, ellipse, circle, rectangle; an
    // item without a shape keeps none.
    static int32_t NextShapeKind(int32_t shapeKind);

    // Every field; the name bounded to 31 units and terminated.
    void Assign(const OverlayItem& other);
    void SetToolName(const char16_t* text);
    // In pixels, both corners counted; 0 for an item without a shape.
    float Area() const;
    bool IsResultMarked() const;

    VC::GenericShape& ToShape(VC::GenericShape& out, float dx, float dy) const;
    // The masks are items of their own: only the primary and the flag.
    VC::MaskedGenericShape& ToMaskedShape(VC::MaskedGenericShape& out, float dx, float dy) const;
    // Empty unless the item is a line.
    VC::GenericPath& ToPath(VC::GenericPath& out, float dx, float dy) const;
    // Geometry, kind and angle only.
    void FromShape(const VC::GenericShape& shape, float dx, float dy);
    void FromMaskedShape(const VC::MaskedGenericShape& shape, float dx, float dy);
    // Only a linear path; any other leaves the item as it is.
    void FromPath(const VC::GenericPath& path, float dx, float dy);

    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    int32_t shapeKind = kOverlayNoShape;
    uint8_t shown = 1;
    int32_t maskIndex = kOverlayOwnRegion;
    uint8_t masksEnabled = 1;
    uint8_t displayed = 1;
    float angle = 0.0f; // degrees
    int32_t overlayKind = 0;
    char16_t toolName[kOverlayToolNameUnits] = {};
    uint8_t edgeMarkShown = 0;
    VC::FloatPoint edgePoint;
    float edgeAngle = 0.0f; // radians
    VC::FloatPoint refPoint;
    float refAngle = 0.0f;
    uint8_t passed = 1;
    uint8_t relocated = 0;
    uint8_t edited = 0;
};

// The overlay control's result marks.
struct OverlayMark {
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f; // degrees
    uint8_t numbered = 0;
    int32_t number = 0;
    uint8_t valid = 1;
};

// Bounded lists: allocation gives every element or none (then the failed
// flag is set and capacity and count are 0); appending to a full list
// overwrites its last element.
class OverlayItemList : public HeapArray<OverlayItem> {
public:
    OverlayItemList(int32_t places, BlockHeap* storageHeap) : HeapArray(places, storageHeap) {}

    void Allocate() { reset(capacity); }
    void Append(const OverlayItem& item) { append(item); }
    void Release() { release(); }
};

class OverlayMarkList : public HeapArray<OverlayMark> {
public:
    OverlayMarkList(int32_t places, BlockHeap* storageHeap) : HeapArray(places, storageHeap) {
        fillDefaults();
    }

    void Allocate() {
        reset(capacity);
        fillDefaults();
    }
    void Append(const OverlayMark& mark) { append(mark); }
    void Release() { release(); }

private:
    void fillDefaults();
};
