#pragma once

#include "vision/regions/Rectangle.h"

namespace VC {

// An ellipse of full extents width x height turned by `angle`: the semi-axes
// are width / 2 along its own x axis and height / 2 along its y axis. It moves
// and scales as the rectangle of the same values does.
class Ellipse : public Rectangle {
public:
    Ellipse() = default;
    Ellipse(const FloatPoint& centerPoint, float fullWidth, float fullHeight, float radians)
        : Rectangle(centerPoint, fullWidth, fullHeight, radians) {}
    Ellipse(const FloatPoint& corner1, const FloatPoint& corner2, float radians)
        : Rectangle(corner1, corner2, radians) {}
    Ellipse(const Ellipse&) = default;
    Ellipse& operator=(const Ellipse&) = default;

    void print() const override;
    Box getBoundingBox() const override;
    // One run per row, sampled on the line y = row.
    int rasterize(StreakList& streaks) const override;
    int transformAndRasterize(const Transform& t, StreakList& streaks) const override;
    // As many points as the list has places; the list is emptied first.
    int getOutline(PointList& outline) const override;
    bool contains(const FloatPoint& p) const override;

    // width x pi x height: it only sizes result arrays, which it oversizes.
    float area() const;
};

} // namespace VC
