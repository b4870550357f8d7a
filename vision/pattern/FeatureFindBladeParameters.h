#pragma once

#include "vision/base/Heapable.h"
#include "vision/regions/GenericShape.h"
#include "vision/regions/MaskedGenericShape.h"

#include <cstdint>

namespace VC {

// How a search sorts out matches that describe the same place.
constexpr int32_t kFilterWithSymmetries = 0;
constexpr int32_t kFilterNearbyOnly = 1;
constexpr int32_t kFilterExactDuplicates = 2;
constexpr int32_t kFilterNone = 3;

// What the calling tool asks of one training or search. Copies are member by
// member (training's verification searches with such a copy).
class FeatureFindBladeParameters : public Heapable {
public:
    static constexpr float kDefaultTimeOutMs = 2000.0f;
    static constexpr int32_t kDefaultMatchCount = 5;

    FeatureFindBladeParameters() = default;
    virtual ~FeatureFindBladeParameters() = default;
    FeatureFindBladeParameters(const FeatureFindBladeParameters&) = default;
    FeatureFindBladeParameters& operator=(const FeatureFindBladeParameters&) = default;

    int32_t regionLevel = 0;         // level at which both regions are given
    int32_t finestTrainingLevel = 0; // last level training may use
    GenericShape searchRegion;       // where matches may lie
    MaskedGenericShape patternRegion;
    int32_t weakThreshold = 0;
    int32_t mediumThreshold = 0;
    int32_t strongThreshold = 0; // training's edge threshold (16 bits)
    uint32_t minimumQuality = 0; // percent
    float minimumAngle = 0.0f;   // degrees
    float maximumAngle = 0.0f;
    uint32_t reserved = 0;
    int32_t matchFilterMode = kFilterWithSymmetries; // not 0 also skips verification
    int32_t coarsestTrainingLevel = 1;
    float timeOutMs = kDefaultTimeOutMs; // negative: no limit
    float timeUsedMs = 0.0f;
    int32_t matchCount = kDefaultMatchCount;
    uint8_t refine = 0;
    uint8_t verifying = 0; // set by training's own search
    uint8_t alternativeSearch = 0;
};

} // namespace VC
