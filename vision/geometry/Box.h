#pragma once

#include "vision/geometry/Shape.h"

namespace VC {

// Axis-aligned float box spanning x0..x1 and y0..y1 (p0 = (x0, y0),
// p1 = (x1, y1)); a proper box has x0 <= x1 and y0 <= y1. An inverted box has
// no pixels and contains no point.
class Box : public Shape {
public:
    Box() = default;
    Box(float x0, float y0, float x1, float y1) : p0(x0, y0), p1(x1, y1) {}
    Box(const FloatPoint& corner0, const FloatPoint& corner1) : p0(corner0), p1(corner1) {}
    Box(const Box&) = default;
    Box& operator=(const Box&) = default;

    // Moves the centre; an axis-aligned box keeps its width and height.
    void transform(const Transform& t) override;
    void inverseTransform(const Transform& t) override;
    int downscale(int32_t levels) override;
    void print() const override;
    Box getBoundingBox() const override;
    IntBox getBoundingIntBox() const override;
    int rasterize(StreakList& streaks) const override;
    int transformAndRasterize(const Transform& t, StreakList& streaks) const override;
    int getOutline(PointList& outline) const override;
    bool contains(const FloatPoint& p) const override;
    FloatPoint getCenter() const override;

    FloatPoint p0;
    FloatPoint p1;

private:
    void moveCenterTo(const FloatPoint& center);
};

} // namespace VC
