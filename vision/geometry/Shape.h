#pragma once

#include "vision/geometry/Point.h"
#include "vision/geometry/Streak.h"
#include "vision/geometry/Transform.h"

#include <cstdint>

namespace VC {

class Box;
class IntBox;

// Status codes of the shape operations.
constexpr int kShapeDone = 0;
constexpr int kShapeStreakListFull = 2; // or no storage, or no work list
constexpr int kShapeNoKind = 3;
constexpr int kShapeOutlineTooShort = 6; // the point list has fewer than 4 places
constexpr int kShapeNotSupported = 7;

constexpr int32_t kOutlineCorners = 4;

// Every region shape and path. Include "vision/geometry/Box.h" and "vision/geometry/IntBox.h"
// to use the bounding boxes.
class Shape {
public:
    virtual ~Shape() = default;

    virtual void transform(const Transform& t) = 0;
    virtual void inverseTransform(const Transform& t) = 0;
    // Halves coordinates and sizes `levels` times.
    virtual int downscale(int32_t levels) = 0;
    virtual void print() const = 0;
    virtual Box getBoundingBox() const = 0;
    virtual IntBox getBoundingIntBox() const = 0;
    // Pixel runs, rows ascending.
    virtual int rasterize(StreakList& streaks) const = 0;
    // Rasterises a transformed copy; the shape itself is unchanged.
    virtual int transformAndRasterize(const Transform& t, StreakList& streaks) const = 0;
    virtual int getOutline(PointList& outline) const = 0;
    // Inside or on the border.
    virtual bool contains(const FloatPoint& p) const = 0;
    virtual FloatPoint getCenter() const = 0;

protected:
    Shape() = default;
    Shape(const Shape&) = default;
    Shape& operator=(const Shape&) = default;
};

} // namespace VC
