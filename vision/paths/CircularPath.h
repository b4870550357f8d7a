#pragma once

#include "vision/paths/Path.h"

namespace VC {

// An arc of the circle of spine radius around the centre, from the start
// angle to the end angle (radians), running towards growing angles when
// positiveDirection is set. Row 0 of its span is the outer rim.
class CircularPath : public Path {
public:
    CircularPath() = default;
    CircularPath(const FloatPoint& centerPoint, float radius, float startAngle, float endAngle,
                 bool positive, float pathSpan, float spineRate, float spanRate)
        : Path(pathSpan, spineRate, spanRate), center(centerPoint), spineRadius(radius),
          startAngleRadians(startAngle), endAngleRadians(endAngle), positiveDirection(positive) {}
    CircularPath(const CircularPath&) = default;
    CircularPath& operator=(const CircularPath&) = default;

    // The centre moves; the transform's angle is added to (taken from) both
    // angles, which are not normalised.
    void transform(const Transform& t) override;
    void inverseTransform(const Transform& t) override;
    int downscale(int32_t levels) override;
    void print() const override;
    // Those of the circle of radius spine radius + span / 2.
    Box getBoundingBox() const override;
    IntBox getBoundingIntBox() const override;
    // The whole ring between the outer and the inner circle, whatever the angles.
    int rasterize(StreakList& streaks) const override;
    int transformAndRasterize(const Transform& t, StreakList& streaks) const override;
    bool contains(const FloatPoint& p) const override;
    FloatPoint getCenter() const override { return center; }

    FloatPoint getStartPoint() const override;
    FloatPoint getEndPoint() const override;
    float getSpineLength() const override;
    bool isClosed() const override { return startAngleRadians == endAngleRadians; }
    int32_t getSpineSampleCount() const override;
    int32_t getSpanSampleCount() const override;
    // Not worked out for arcs: prints a notice and answers (0, 0), angle 0.
    Anchor getAnchor() const override;
    FloatPoint pointAt(const FloatPoint& position) const override;
    FloatPoint pointAt(int16_t spineIndex, int16_t spanIndex) const override;
    // Every destination pixel from the quarter-pixel sampler at pointAt of its
    // column and row. kPathInvalid when the arc has no samples (a closed arc
    // or a tiny radius), for rates outside kMinSampleRate to kMaxSampleRate or
    // values outside kMaxPathCoordinate.
    int sampleImage(const GrayImage& source, GrayImage& destination) const override;

    // The turn from the start angle to the end angle in the path's direction,
    // in [0, 2 pi); equal angles give 0.
    float arcAngle() const;

    FloatPoint center;
    float spineRadius = 0.0f;
    float startAngleRadians = 0.0f;
    float endAngleRadians = 0.0f;
    bool positiveDirection = true;

private:
    FloatPoint pointAtAngle(float radians) const;
    bool canSample() const;
};

} // namespace VC
