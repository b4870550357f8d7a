/*
 * Builds a region as pixel runs by rasterising a primary shape and subtracting up to ten masks
 * from it. Plain rasterising and the bounding boxes all go through transformAndRasterize, which
 * moves the primary and each mask by the same transform and hands the masks one by one to cutMask.
 * Point tests and the centre skip the runs and ask the shapes directly. The rest keeps the mask
 * slots: a slot is free while its type id is Nil, and setting or removing a mask leaves the other
 * slots where they are.
 */
#include "vision/regions/MaskedGenericShape.h"

#include "vision/regions/StreakOps.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace VC {

namespace {

// A default mask is half the region unless that would be smaller than these.
constexpr float kMinDefaultMaskHalfSide = 8.0f;
// The comparison is strict: a radius of 10 becomes 5, while 8 stays 8 because its half only
// reaches the limit.
constexpr float kMinDefaultMaskRadius = 4.0f;

// Every id but Nil counts as used, even a polygon; such a mask has no runs to give, so rasterising
// the region ends with kShapeNoKind.
bool isUsed(const GenericShape& mask) {
    return mask.getTypeId() != kShapeTypeNil;
}

bool isMaskIndex(int32_t index) {
    return index >= 0 && index < kMaskCount;
}

// Both sides are halved or neither, which keeps the proportions: 40 x 30 becomes 20 x 15, but 40 x
// 16 stays whole because 16 / 2 is not above 8. An ellipse is passed through the same function.
void halveWhenLarge(Rectangle& shape) {
    if (shape.width / 2 > kMinDefaultMaskHalfSide && shape.height / 2 > kMinDefaultMaskHalfSide) {
        shape.width /= 2;
        shape.height /= 2;
    }
}

// Cuts the moved mask's runs out of the list through two work lists on the
// list's heap, as large as the list when it is larger than the usual work
// list. On failure the caller empties the list.
int cutMask(const GenericShape& mask, const Transform& t, StreakList& streaks) {
    // Subtracting can yield more runs than it was given, since a mask inside a run splits it:
    // 10..50 without 20..30 leaves 10..19 and 31..50.
    const int32_t capacity = std::max(kStreakWorkListCapacity, streaks.capacity);
    StreakList maskRuns(capacity, streaks.heap);
    StreakList difference(capacity, streaks.heap);
    if (maskRuns.elements == nullptr || difference.elements == nullptr)
        return kShapeStreakListFull;
    int status = mask.transformAndRasterize(t, maskRuns);
    if (status != kShapeDone)
        return status;
    status = subtractStreaks(streaks, maskRuns, difference);
    // The old runs have been read by now, so the list is emptied both for a failure and for the
    // refill below.
    streaks.count = 0;
    if (status != kShapeDone)
        return status;
    // Checked before copying, so the appends below have room for each run.
    if (difference.count > streaks.capacity)
        return kShapeStreakListFull;
    for (int32_t i = 0; i < difference.count; ++i)
        streaks.append(difference[i]);
    return kShapeDone;
}

} // namespace

void MaskedGenericShape::transform(const Transform& t) {
    primary.transform(t);
    for (GenericShape& mask : masks)
        mask.transform(t);
}

void MaskedGenericShape::inverseTransform(const Transform& t) {
    primary.inverseTransform(t);
    for (GenericShape& mask : masks)
        mask.inverseTransform(t);
}

int MaskedGenericShape::downscale(int32_t levels) {
    // A failure does not stop the loop: the remaining masks are still downscaled, so that they
    // keep matching the primary, and the first failing status is the one returned.
    int status = primary.downscale(levels);
    for (GenericShape& mask : masks) {
        const int maskStatus = mask.downscale(levels);
        if (status == kShapeDone)
            status = maskStatus;
    }
    return status;
}

void MaskedGenericShape::print() const {
    std::printf("MaskedGenericShape:\n");
    std::printf("    primary shape: ");
    primary.print();
    for (int32_t i = 0; i < kMaskCount; ++i) {
        std::printf("    mask %d: ", i);
        masks[i].print();
    }
}

IntBox MaskedGenericShape::getBoundingIntBox(BlockHeap* heap) const {
    // Measured on the runs left after cutting, so a mask over an edge of the primary makes the box
    // smaller.
    StreakList runs(kStreakWorkListCapacity, heap);
    rasterize(runs);
    IntBox box;
    streakBoundingBox(runs, box);
    return box;
}

IntBox MaskedGenericShape::getBoundingIntBox() const {
    return getBoundingIntBox(nullptr);
}

Box MaskedGenericShape::getBoundingBox(BlockHeap* heap) const {
    return getBoundingIntBox(heap).getBoundingBox();
}

Box MaskedGenericShape::getBoundingBox() const {
    return getBoundingBox(nullptr);
}

int MaskedGenericShape::rasterize(StreakList& streaks) const {
    return transformAndRasterize(Transform(), streaks);
}

int MaskedGenericShape::transformAndRasterize(const Transform& t, StreakList& streaks) const {
    // Emptied first: a primary of no kind leaves the list alone.
    streaks.count = 0;
    const int status = primary.transformAndRasterize(t, streaks);
    if (status != kShapeDone)
        return status;
    // Each mask is cut from what the earlier ones left, so masks may overlap. Unused slots must be
    // skipped, because a Nil shape answers kShapeNoKind and would fail the whole call.
    for (const GenericShape& mask : masks) {
        if (!isUsed(mask))
            continue;
        const int cut = cutMask(mask, t, streaks);
        if (cut != kShapeDone) {
            // Earlier masks may already be cut here; emptying the list keeps a partly masked
            // region from reaching the caller.
            streaks.count = 0;
            return cut;
        }
    }
    return kShapeDone;
}

int MaskedGenericShape::getOutline(PointList&) const {
    return kShapeNotSupported;
}

bool MaskedGenericShape::contains(const FloatPoint& p) const {
    if (!primary.contains(p))
        return false;
    return std::none_of(std::begin(masks), std::end(masks), [&p](const GenericShape& mask) {
        return isUsed(mask) && mask.contains(p);
    });
}

FloatPoint MaskedGenericShape::getCenter() const {
    return primary.getCenter();
}

// Masks are compared slot by slot, so their order matters.
bool MaskedGenericShape::isEqual(const MaskedGenericShape& other) const {
    if (!primary.isEqual(other.primary))
        return false;
    for (int32_t i = 0; i < kMaskCount; ++i)
        if (!masks[i].isEqual(other.masks[i]))
            return false;
    return true;
}

void MaskedGenericShape::clearMasks() {
    // Assigning a fresh shape zeroes the data words as well as the type id; setting the id alone
    // would leave old values behind.
    for (GenericShape& mask : masks)
        mask = GenericShape();
}

bool MaskedGenericShape::removeMask(int32_t index) {
    if (!isMaskIndex(index))
        return false;
    masks[index] = GenericShape();
    return true;
}

// The lowest free slot wins, so a gap is filled first: with 0, 1 and 2 used and 1 removed, the
// answer is 1.
int32_t MaskedGenericShape::findFreeMask() const {
    for (int32_t i = 0; i < kMaskCount; ++i)
        if (!isUsed(masks[i]))
            return i;
    return -1;
}

bool MaskedGenericShape::hasMasks() const {
    return countMasks() > 0;
}

int32_t MaskedGenericShape::countMasks() const {
    return static_cast<int32_t>(std::count_if(std::begin(masks), std::end(masks), isUsed));
}

void MaskedGenericShape::scaleROI(float factor) {
    primary.scaleROI(factor);
    // Unused slots are skipped since scaleROI prints a message for kinds it cannot scale.
    for (GenericShape& mask : masks)
        if (isUsed(mask))
            mask.scaleROI(factor);
}

bool MaskedGenericShape::SetDefaultMaskBaseOnROI(int32_t index, int32_t kind) {
    if (!isMaskIndex(index))
        return false;
    // A primary that is itself none of these three, such as a box, ends in the default branch, and
    // the mask keeps its old shape.
    if (kind != kShapeTypeRectangle && kind != kShapeTypeCircle && kind != kShapeTypeEllipse)
        kind = primary.getTypeId();
    switch (kind) {
    case kShapeTypeRectangle: {
        Rectangle shape = primary.getRectangle();
        halveWhenLarge(shape);
        masks[index].setRectangle(shape);
        return true;
    }
    case kShapeTypeEllipse: {
        Ellipse shape = primary.getEllipse();
        halveWhenLarge(shape);
        masks[index].setEllipse(shape);
        return true;
    }
    case kShapeTypeCircle: {
        Circle shape = primary.getCircle();
        if (shape.radius / 2 > kMinDefaultMaskRadius)
            shape.radius /= 2;
        masks[index].setCircle(shape);
        return true;
    }
    default:
        std::printf("MaskedGenericShape::SetDefaultMaskBaseOnROI: unhandled shape type id %d\n",
                    kind);
        return false;
    }
}

int setRoiFromParameters(MaskedGenericShape& shape, int32_t kind, float x, float y, float a,
                         float b, float angle) {
    // Done before the kind is looked at, so an unknown kind also loses its masks while the primary
    // stays.
    shape.clearMasks();
    const FloatPoint center(x, y);
    switch (kind) {
    case kShapeTypeRectangle:
        shape.primary.setRectangle(Rectangle(center, a, b, angle));
        return kShapeDone;
    case kShapeTypeCircle:
        // Here a and b act as radii, not full extents: 12 and 20 give a circle 24 across.
        shape.primary.setCircle(Circle(center, std::min(a, b)));
        return kShapeDone;
    case kShapeTypeEllipse:
        shape.primary.setEllipse(Ellipse(center, a, b, angle));
        return kShapeDone;
    default:
        return kRoiUnknownKind;
    }
}

int RoiShapeFromParameters(MaskedGenericShape& shape, int32_t kind, float x, float y, float a,
                           float b, float angle) {
    shape = MaskedGenericShape();
    return setRoiFromParameters(shape, kind, x, y, a, b, angle);
}

} // namespace VC
