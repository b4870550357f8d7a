#pragma once

#include "vision/regions/GenericShape.h"

#include <cstdint>

namespace VC {

constexpr int32_t kMaskCount = 10;

// setRoiFromParameters with a kind other than rectangle, circle or ellipse.
constexpr int kRoiUnknownKind = 21001;

// A region with up to ten areas cut out of it; a Nil mask is unused. The
// shape's own operations cut every mask whatever `masksEnabled` says: the flag
// is kept for the tools and the setup screens and is not part of equality.
class MaskedGenericShape : public Shape {
public:
    MaskedGenericShape() = default;
    MaskedGenericShape(const MaskedGenericShape&) = default;
    MaskedGenericShape& operator=(const MaskedGenericShape&) = default;

    // Applied to the primary and every mask.
    void transform(const Transform& t) override;
    void inverseTransform(const Transform& t) override;
    int downscale(int32_t levels) override;
    void print() const override;
    // From the pixel box of the rasterised runs (an empty box when there are
    // none, or when the heap has no room for them). The runs and the masks'
    // work lists come from the heap; without one, from the ordinary allocator.
    Box getBoundingBox(BlockHeap* heap) const;
    IntBox getBoundingIntBox(BlockHeap* heap) const;
    Box getBoundingBox() const override;
    IntBox getBoundingIntBox() const override;
    int rasterize(StreakList& streaks) const override;
    // The primary's runs minus every mask's, sorted by row, then start. 0, or
    // the first failure: the primary's own status with the runs it wrote, or,
    // with an empty list, a mask's status or kShapeStreakListFull when a work
    // list could not be had or the result does not fit.
    int transformAndRasterize(const Transform& t, StreakList& streaks) const override;
    // Always kShapeNotSupported.
    int getOutline(PointList& outline) const override;
    bool contains(const FloatPoint& p) const override;
    FloatPoint getCenter() const override;

    // Primary and all ten masks equal; the flag is not compared.
    bool isEqual(const MaskedGenericShape& other) const;

    void clearMasks();
    // False for an index outside 0..9.
    bool removeMask(int32_t index);
    // First unused mask, or -1.
    int32_t findFreeMask() const;
    bool hasMasks() const;
    int32_t countMasks() const;
    void scaleROI(float factor);
    // Mask `index` becomes a shape of `kind` (3, 4 or 5; another kind means
    // the primary's) at the primary's centre, half its size unless that falls
    // to the minimum. False for a bad index or a kind without geometry.
    bool SetDefaultMaskBaseOnROI(int32_t index, int32_t kind);

    GenericShape primary;
    GenericShape masks[kMaskCount];
    bool masksEnabled = false;
};

// Replaces the primary by the shape of `kind` (3 rectangle a x b, 4 circle of
// radius min(a, b), 5 ellipse a x b) centred at (x, y); the masks are cleared
// first, the flag kept. 0, or kRoiUnknownKind.
int setRoiFromParameters(MaskedGenericShape& shape, int32_t kind, float x, float y, float a,
                         float b, float angle);
// The same on an emptied shape: no primary (for an unknown kind), no masks,
// the flag cleared.
int RoiShapeFromParameters(MaskedGenericShape& shape, int32_t kind, float x, float y, float a,
                           float b, float angle);

} // namespace VC
