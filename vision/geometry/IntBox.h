#pragma once

#include "vision/geometry/Shape.h"

namespace VC {

// Pixel box: covers the pixels x0..x1 and y0..y1, both corners included, that
// is the real area from (x0, y0) to (x1 + 1, y1 + 1).
class IntBox : public Shape {
public:
    IntBox() = default;
    IntBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1) : p0(x0, y0), p1(x1, y1) {}
    IntBox(const IntPoint& corner0, const IntPoint& corner1) : p0(corner0), p1(corner1) {}
    IntBox(const IntBox&) = default;
    IntBox& operator=(const IntBox&) = default;

    // Moves the centre; the size in pixels is kept, the new corner truncated
    // toward zero.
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

    IntPoint p0;
    IntPoint p1;

private:
    void moveCenterTo(const FloatPoint& center);
};

} // namespace VC
