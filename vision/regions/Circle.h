#pragma once

#include "vision/geometry/Shape.h"

namespace VC {

class Circle : public Shape {
public:
    Circle() = default;
    Circle(const FloatPoint& centerPoint, float circleRadius)
        : center(centerPoint), radius(circleRadius) {}
    Circle(const Circle&) = default;
    Circle& operator=(const Circle&) = default;

    void transform(const Transform& t) override;
    void inverseTransform(const Transform& t) override;
    int downscale(int32_t levels) override;
    void print() const override;
    Box getBoundingBox() const override;
    IntBox getBoundingIntBox() const override;
    // One run per row, sampled on the row's centre line.
    int rasterize(StreakList& streaks) const override;
    int transformAndRasterize(const Transform& t, StreakList& streaks) const override;
    // As many points as the list has places, from angle 0 on.
    int getOutline(PointList& outline) const override;
    bool contains(const FloatPoint& p) const override;
    FloatPoint getCenter() const override;

    float area() const;

    FloatPoint center;
    float radius = 0.0f;
};

} // namespace VC
