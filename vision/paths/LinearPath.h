#pragma once

#include "vision/paths/Path.h"
#include "vision/regions/Rectangle.h"

namespace VC {

// A straight path from the start point to the end point. Its spine runs
// d + 1 pixels (d the distance of the points), so that both end pixels are
// covered whole, and the band it samples is start + [0, d + 1] along the
// spine and [-n / 2, n - n / 2] rows across it (n span samples, n / 2
// rounded down), each sample taken at its centre.
class LinearPath : public Path {
public:
    LinearPath() = default;
    LinearPath(const FloatPoint& start, const FloatPoint& end, float pathSpan, float spineRate,
               float spanRate)
        : Path(pathSpan, spineRate, spanRate), startPoint(start), endPoint(end) {}
    LinearPath(const LinearPath&) = default;
    LinearPath& operator=(const LinearPath&) = default;

    void transform(const Transform& t) override;
    void inverseTransform(const Transform& t) override;
    int downscale(int32_t levels) override;
    void print() const override;
    Box getBoundingBox() const override;
    IntBox getBoundingIntBox() const override;
    int rasterize(StreakList& streaks) const override;
    int transformAndRasterize(const Transform& t, StreakList& streaks) const override;
    bool contains(const FloatPoint& p) const override;
    FloatPoint getCenter() const override;

    FloatPoint getStartPoint() const override { return startPoint; }
    FloatPoint getEndPoint() const override { return endPoint; }
    float getSpineLength() const override;
    bool isClosed() const override { return false; }
    int32_t getSpineSampleCount() const override;
    int32_t getSpanSampleCount() const override;
    // The midpoint and the direction from start to end.
    Anchor getAnchor() const override;
    // start + x steps along + (y - n / 2) steps across, a step being the
    // direction over the spine length d + 1 and the rate: (0, 0) to
    // (d + 1, n) map to the band from the start to the end point.
    FloatPoint pointAt(const FloatPoint& position) const override;
    FloatPoint pointAt(int16_t spineIndex, int16_t spanIndex) const override;
    // The image point of the position where sampleImage sampled it: x = k +
    // 0.5 and y = r + 0.5 give the centre of sample k of row r. Unlike
    // pointAt it does not shrink toward the start by d / (d + 1). A path that
    // cannot be sampled maps every position to its start point.
    FloatPoint sampledPointAt(const FloatPoint& position) const;
    // In fixed point, each sample the 4 x 4 quarter-pixel mean at its centre.
    // kPathInvalid for coincident end points, rates outside kMinSampleRate to
    // kMaxSampleRate, or coordinates outside kMaxPathCoordinate.
    int sampleImage(const GrayImage& source, GrayImage& destination) const override;

    // Centred at the midpoint, spine length by span, turned to the direction.
    Rectangle getRectangle() const;

    FloatPoint startPoint;
    FloatPoint endPoint;

private:
    // sampleImage's fixed-point layout, in 1/1024 pixel: the centre of the
    // first sample of the first row and the steps along and across.
    struct FixedVector {
        int64_t x = 0;
        int64_t y = 0;
    };
    struct SamplingGrid {
        int64_t x0 = 0;
        int64_t y0 = 0;
        FixedVector along;
        FixedVector across;
    };

    bool canSample() const;
    SamplingGrid samplingGrid() const;
};

} // namespace VC
