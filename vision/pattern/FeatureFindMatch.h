#pragma once

#include "vision/base/HeapArray.h"
#include "vision/base/Heapable.h"
#include "vision/geometry/Point.h"

#include <cstdint>

namespace VC {

// One place where a pattern was found: the pattern centre (pixels of the base
// level after a search), its rotation in degrees and the percentage of the
// pattern's edges found there. Inside a search the fixed fields hold the pose
// at the search level (1/512 pixel and 1/512 radian).
class FeatureFindMatch : public Heapable {
public:
    FeatureFindMatch() = default;
    virtual ~FeatureFindMatch() = default;
    FeatureFindMatch(const FeatureFindMatch&) = default;
    FeatureFindMatch& operator=(const FeatureFindMatch&) = default;

    // Position, angle, quality and the extra edges; floats exactly.
    bool isEqual(const FeatureFindMatch& other) const;

    virtual void print(bool withPrefix) const;

    FloatPoint position;
    float angle = 0.0f;
    int32_t quality = 0;
    int16_t extraEdgeStart = -1;
    int16_t extraEdgeCount = 0;
    int32_t fixedX = 0;
    int32_t fixedY = 0;
    int32_t fixedAngle = 0;
    uint8_t removed = 0;
    uint8_t fixedPoseValid = 0;
};

using MatchList = ::HeapArray<FeatureFindMatch>;

// Over the first min(n, count) matches: the highest and lowest quality (0 and
// -1 when there are none).
int32_t maxQuality(const MatchList& matches, int32_t n);
int32_t minQuality(const MatchList& matches, int32_t n);
// First index of the highest and of the lowest quality, -1 when empty.
int32_t bestIndex(const MatchList& matches);
int32_t worstIndex(const MatchList& matches);

} // namespace VC
