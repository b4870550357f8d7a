#pragma once

#include "vision/geometry/Shape.h"

namespace VC {

// A rectangle of full extents width x height turned by `angle` (radians)
// about its centre. Made from two opposite corners the sizes are not
// reordered, so they may be negative.
class Rectangle : public Shape {
public:
    Rectangle() = default;
    Rectangle(const FloatPoint& centerPoint, float fullWidth, float fullHeight, float radians)
        : center(centerPoint), width(fullWidth), height(fullHeight), angle(radians) {}
    Rectangle(const FloatPoint& corner1, const FloatPoint& corner2, float radians);
    Rectangle(const Rectangle&) = default;
    Rectangle& operator=(const Rectangle&) = default;

    // Centre moved by the transform, its angle added and normalised.
    void transform(const Transform& t) override;
    void inverseTransform(const Transform& t) override;
    int downscale(int32_t levels) override;
    void print() const override;
    Box getBoundingBox() const override;
    IntBox getBoundingIntBox() const override;
    // One run per row, sampled on the row's centre line in 1/1024 pixel.
    int rasterize(StreakList& streaks) const override;
    int transformAndRasterize(const Transform& t, StreakList& streaks) const override;
    // UL, UR, LR, LL.
    int getOutline(PointList& outline) const override;
    bool contains(const FloatPoint& p) const override;
    FloatPoint getCenter() const override;

    // Corners turned about the centre by the angle.
    FloatPoint getULPoint() const;
    FloatPoint getURPoint() const;
    FloatPoint getLRPoint() const;
    FloatPoint getLLPoint() const;

    float area() const;

    FloatPoint center;
    float width = 0.0f;
    float height = 0.0f;
    float angle = 0.0f;

protected:
    // The same turn the corners take, about the centre.
    Transform turnAboutCenter(float radians) const;
    FloatPoint turnedOffset(float dx, float dy) const;
    // Point p in the shape's own unturned frame.
    FloatPoint toOwnFrame(const FloatPoint& p) const;
    void printAs(const char* kind) const;
};

} // namespace VC
