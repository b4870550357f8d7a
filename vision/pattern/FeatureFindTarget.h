#pragma once

#include "vision/base/HeapArray.h"
#include "vision/base/Heapable.h"
#include "vision/geometry/Point.h"
#include "vision/pattern/FeatureFindMatch.h"

#include <cstdint>

class BlockHeap;

namespace VC {

// A taught pattern: its edges relative to the pattern centre at one pyramid
// level, ordered so that the first say the most (anchors, then the primary,
// secondary and tertiary stages, which end at the next stage's index and at
// the edge count), and the poses at which it matches itself.
class FeatureFindTarget : public Heapable {
public:
    static constexpr int32_t kTrainingEdgeCapacity = 8000;
    static constexpr int32_t kTrainingSymmetryCapacity = 400;
    static constexpr int32_t kHighestLevel = 11;
    static constexpr int32_t kMostAnchors = 3;

    FeatureFindTarget(BlockHeap* heap, int32_t edgeCapacity, int32_t symmetryCapacity);
    virtual ~FeatureFindTarget() = default;
    FeatureFindTarget(const FeatureFindTarget&) = delete;

    // Deep copy; each array gets the source's count as capacity (at least 1).
    // False, and this target left invalid, when the storage cannot be had.
    bool assign(const FeatureFindTarget& other);
    FeatureFindTarget& operator=(const FeatureFindTarget& other) {
        assign(other);
        return *this;
    }

    void clear();
    bool isEqual(const FeatureFindTarget& other) const;

    // The stage indices, level and anchor count describe a target the search
    // can use: 0 = first anchor <= first primary <= first secondary <= first
    // tertiary <= edge count, level 0 to 11, 1 to 3 anchors. These come from
    // inspection files and bound every loop and division of the search.
    bool hasConsistentStages() const;
    // Valid and consistent.
    bool isUsable() const { return valid != 0 && hasConsistentStages(); }
    // For loaders: an inconsistent target loses its valid flag. Answers isUsable.
    bool refuseIfInconsistent();

    int32_t anchorCount() const { return firstPrimary - firstAnchor; }

    // Scale (a power of two) and offset that fit the edges, with (0, 0), into
    // a view of the given size.
    void computeDisplayFit(int32_t width, int32_t height, float& scale, IntPoint& offset) const;

    uint8_t valid = 0;
    int32_t level = 0;
    ShortPoint center;
    ShortPoint centerBaseLevel;
    int32_t firstAnchor = 0;
    int32_t firstPrimary = 0;
    int32_t firstSecondary = 0;
    int32_t firstTertiary = 0;
    HeapArray<GradientPoint> edges;
    HeapArray<FeatureFindMatch> symmetries;
};

} // namespace VC
