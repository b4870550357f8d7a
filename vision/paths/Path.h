#pragma once

#include "vision/geometry/Shape.h"

#include <cstdint>

namespace VC {

class GrayImage;

// A path that cannot be sampled answers the shape family's "no kind".
constexpr int kPathInvalid = kShapeNoKind;

// Paths beyond this many pixels from the origin (or spans wider) lie outside
// every image, and rates beyond these limits sample nothing of use; refusing
// them keeps the fixed-point sampling steps within 64 bits.
constexpr float kMaxPathCoordinate = 1048576.0f;
constexpr float kMinSampleRate = 1.0f / 1024.0f;
constexpr float kMaxSampleRate = 1024.0f;

// A spine with a width across it (the span), sampled at a number of samples
// per pixel along and across. Path positions count samples along the spine
// (x) and rows across it (y); sample k covers the positions k to k + 1.
class Path : public Shape {
public:
    ~Path() override = default;

    virtual FloatPoint getStartPoint() const = 0;
    virtual FloatPoint getEndPoint() const = 0;
    virtual float getSpineLength() const = 0;
    virtual float getSpan() const { return span; }
    virtual bool isClosed() const = 0;
    virtual int32_t getSpineSampleCount() const = 0;
    virtual int32_t getSpanSampleCount() const = 0;
    virtual Anchor getAnchor() const = 0;
    // Image point of a path position.
    virtual FloatPoint pointAt(const FloatPoint& position) const = 0;
    virtual FloatPoint pointAt(int16_t spineIndex, int16_t spanIndex) const = 0;
    // Samples the source along the path into the destination (row: across,
    // column: along); samples outside the source are 0. 0, or kPathInvalid.
    virtual int sampleImage(const GrayImage& source, GrayImage& destination) const = 0;

    // Paths have no outline: kShapeNotSupported.
    int getOutline(PointList& outline) const override;

    float span = 1.0f;
    float spineSampleRate = 1.0f;
    float spanSampleRate = 1.0f;

protected:
    Path() = default;
    Path(float pathSpan, float spineRate, float spanRate)
        : span(pathSpan), spineSampleRate(spineRate), spanSampleRate(spanRate) {}
    Path(const Path&) = default;
    Path& operator=(const Path&) = default;

    // Both rates within kMinSampleRate to kMaxSampleRate.
    bool hasUsableRates() const;
};

// trunc(length x rate) as a count: 0 for a NaN or negative product, saturated
// at the 32-bit limit.
int32_t sampleCount(float length, float rate);

// A value within kMaxPathCoordinate of 0 (so finite).
bool isWithinPathRange(float value);

} // namespace VC
