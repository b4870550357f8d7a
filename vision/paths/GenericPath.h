#pragma once

#include "vision/paths/CircularPath.h"
#include "vision/paths/LinearPath.h"

#include <cstdint>

namespace VC {

// How a tool stores its path: a type id and the held path's values, linear
// (start x, start y, end x, end y, span, spine rate, span rate) or circular
// (centre x, centre y, spine radius, start angle, end angle, span, spine
// rate, span rate, then the direction). Every operation is dispatched to the
// held path; a Nil path (or an unknown id) has no geometry.
class GenericPath : public Path {
public:
    static constexpr int32_t kNilPath = 0;
    static constexpr int32_t kLinearPath = 1;
    static constexpr int32_t kCircularPath = 2;
    static constexpr int kValueCount = 8;

    GenericPath() = default;
    explicit GenericPath(const LinearPath& path) { setLinearPath(path); }
    GenericPath(const GenericPath&) = default;
    GenericPath& operator=(const GenericPath&) = default;

    int32_t getTypeId() const { return typeId; }

    void setLinearPath(const LinearPath& path);
    void setCircularPath(const CircularPath& path);
    // The values read in that kind's layout, whatever the type id.
    LinearPath getLinearPath() const;
    CircularPath getCircularPath() const;

    // Both Nil, or the same kind with all values equal as floats.
    bool isEqual(const GenericPath& other) const;
    // Becomes the linear path between the held path's end points times the
    // factor, span 13 (26 for a factor of exactly 2), rates 1. A Nil path
    // stays Nil.
    void scalePath(float factor);

    // transform, inverseTransform and downscale store the moved path back.
    void transform(const Transform& t) override;
    void inverseTransform(const Transform& t) override;
    int downscale(int32_t levels) override;
    void print() const override;
    Box getBoundingBox() const override;
    IntBox getBoundingIntBox() const override;
    // kPathInvalid without a held path.
    int rasterize(StreakList& streaks) const override;
    int transformAndRasterize(const Transform& t, StreakList& streaks) const override;
    bool contains(const FloatPoint& p) const override;
    FloatPoint getCenter() const override;

    FloatPoint getStartPoint() const override;
    FloatPoint getEndPoint() const override;
    float getSpineLength() const override;
    float getSpan() const override;
    bool isClosed() const override;
    int32_t getSpineSampleCount() const override;
    int32_t getSpanSampleCount() const override;
    Anchor getAnchor() const override;
    FloatPoint pointAt(const FloatPoint& position) const override;
    FloatPoint pointAt(int16_t spineIndex, int16_t spanIndex) const override;
    // kPathInvalid without a held path.
    int sampleImage(const GrayImage& source, GrayImage& destination) const override;

private:
    // The held path built from the values, or no path.
    struct Held {
        explicit Held(const GenericPath& generic);
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        LinearPath linear;
        CircularPath circular;
        Path* path = nullptr;
    };

    void store(const Held& held);
    int32_t valueCountOfType() const;

    int32_t typeId = kNilPath;
    float values[kValueCount] = {};
    uint8_t positiveDirection = 0;
};

} // namespace VC
