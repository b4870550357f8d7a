/*
 * Copies, compares and checks a taught pattern, and fits it into a view for display. The valid
 * flag and the stage indices work together: a target is usable only when the flag is set and the
 * indices are in order within the edge list. Copying and the loaders' check both clear the flag
 * when the target cannot be used.
 */
#include "vision/pattern/FeatureFindTarget.h"

#include <algorithm>

namespace VC {

FeatureFindTarget::FeatureFindTarget(BlockHeap* heap, int32_t edgeCapacity,
                                     int32_t symmetryCapacity)
    : edges(edgeCapacity, heap), symmetries(symmetryCapacity, heap) {}

void FeatureFindTarget::clear() {
    valid = 0;
    level = 0;
    center = ShortPoint();
    centerBaseLevel = ShortPoint();
    // A first primary index of 0 also fails hasConsistentStages, which wants at least one anchor.
    firstAnchor = firstPrimary = firstSecondary = firstTertiary = 0;
    edges.count = 0;
    symmetries.count = 0;
}

bool FeatureFindTarget::assign(const FeatureFindTarget& other) {
    // Resetting the arrays of a target copied onto itself would drop the very edges to be copied.
    if (&other == this)
        return true;
    // Cleared first and set again as the last step, so a failed reset leaves a target that
    // isUsable refuses. operator= drops the answer of assign, which leaves this flag as the only
    // sign of failure.
    valid = 0;
    if (!edges.reset(std::max(other.edges.count, 1)) ||
        !symmetries.reset(std::max(other.symmetries.count, 1)))
        return false;
    level = other.level;
    center = other.center;
    centerBaseLevel = other.centerBaseLevel;
    firstAnchor = other.firstAnchor;
    firstPrimary = other.firstPrimary;
    firstSecondary = other.firstSecondary;
    firstTertiary = other.firstTertiary;
    for (int32_t i = 0; i < other.edges.count; ++i)
        edges.append(other.edges[i]);
    for (int32_t i = 0; i < other.symmetries.count; ++i)
        symmetries.append(other.symmetries[i]);
    valid = other.valid;
    return true;
}

bool FeatureFindTarget::isEqual(const FeatureFindTarget& other) const {
    if (valid != other.valid)
        return false;
    // Two invalid targets are equal whatever else they hold.
    if (valid == 0)
        return true;
    if (level != other.level || center.x != other.center.x || center.y != other.center.y ||
        centerBaseLevel.x != other.centerBaseLevel.x ||
        centerBaseLevel.y != other.centerBaseLevel.y || firstAnchor != other.firstAnchor ||
        firstPrimary != other.firstPrimary || firstSecondary != other.firstSecondary ||
        firstTertiary != other.firstTertiary || edges.count != other.edges.count ||
        symmetries.count != other.symmetries.count)
        return false;
    // The counts were found equal above, so one index serves both lists.
    for (int32_t i = 0; i < edges.count; ++i) {
        const GradientPoint& a = edges[i];
        const GradientPoint& b = other.edges[i];
        if (a.x != b.x || a.y != b.y || a.edge != b.edge)
            return false;
    }
    for (int32_t i = 0; i < symmetries.count; ++i)
        if (!symmetries[i].isEqual(other.symmetries[i]))
            return false;
    return true;
}

// With the first anchor at 0 the anchor count is the first primary index:
// indices read from a file are never subtracted, as that could overflow.
bool FeatureFindTarget::hasConsistentStages() const {
    // Neighbouring indices may be equal, which makes a stage empty: 0, 3, 20, 20 with 100 edges
    // passes, with no edges in the secondary stage.
    return firstAnchor == 0 && firstPrimary >= 1 && firstPrimary <= kMostAnchors &&
           firstPrimary <= firstSecondary && firstSecondary <= firstTertiary &&
           firstTertiary <= edges.count && level >= 0 && level <= kHighestLevel;
}

bool FeatureFindTarget::refuseIfInconsistent() {
    if (!hasConsistentStages())
        valid = 0;
    return isUsable();
}

namespace {

// Power of two that brings an extent into (view / 2, view].
float fitScale(int32_t extent, int32_t view) {
    float scale = 1.0f;
    if (view <= 0)
        return scale;
    float size = static_cast<float>(extent);
    // An extent of 300 in a view of 100 goes 150, 75 and gives 0.25; an extent of 10 goes 20, 40,
    // 80 and gives 8.
    while (size > view) {
        size *= 0.5f;
        scale *= 0.5f;
    }
    // An extent of 0 keeps the scale 1, as doubling it would never end.
    while (size > 0.0f && size < view / 2) {
        size *= 2.0f;
        scale *= 2.0f;
    }
    return scale;
}

} // namespace

void FeatureFindTarget::computeDisplayFit(int32_t width, int32_t height, float& scale,
                                          IntPoint& offset) const {
    // Starting at 0 keeps the pattern centre in the box. Without edges the scale is 1 and the
    // offset is the middle of the view.
    int32_t minX = 0;
    int32_t maxX = 0;
    int32_t minY = 0;
    int32_t maxY = 0;
    for (int32_t i = 0; i < edges.count; ++i) {
        minX = std::min<int32_t>(minX, edges[i].x);
        maxX = std::max<int32_t>(maxX, edges[i].x);
        minY = std::min<int32_t>(minY, edges[i].y);
        maxY = std::max<int32_t>(maxY, edges[i].y);
    }
    const int32_t w = maxX - minX;
    const int32_t h = maxY - minY;
    scale = std::min(fitScale(w, width), fitScale(h, height));
    // Puts the middle of the box on the middle of the view. With x from -20 to 60, a width of 200
    // and a scale of 2, the offset is 100 - 2 * 20 = 60, so the edges span 20 to 180.
    offset.x = static_cast<int32_t>(width / 2 - scale * (minX + w / 2));
    offset.y = static_cast<int32_t>(height / 2 - scale * (minY + h / 2));
}

} // namespace VC
