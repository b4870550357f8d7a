#pragma once

#include "vision/base/HeapArray.h"
#include "vision/base/LimitFlags.h"
#include "vision/geometry/Point.h"
#include "vision/pattern/FeatureFindMatch.h"

#include <cstdint>

class BlockHeap;

namespace VC {

// Statuses of training.
constexpr int32_t kTrainDone = 0;
constexpr int32_t kTrainNoMemory = 1;
constexpr int32_t kTrainNoTarget = 3;
constexpr int32_t kTrainRegionFailed = 5;

// Statuses of a search.
constexpr int32_t kSearchDone = 0;
constexpr int32_t kSearchNoMemory = 1;
constexpr int32_t kSearchNoLevel = 2;
constexpr int32_t kSearchInvalidTarget = 3;
constexpr int32_t kSearchTimedOut = 4;
constexpr int32_t kSearchNoRegion = 5;
constexpr int32_t kSearchNotRun = 8;

// The output of one training or search, made by the tool on its heap. The
// limits say when a candidate, match or work list was full, so that the tool
// can raise its own result flags.
class FeatureFindResults {
public:
    static constexpr int32_t kMatchCapacity = 500;

    explicit FeatureFindResults(BlockHeap* heap);
    // Without storage: every capacity 0.
    FeatureFindResults();

    void clear();
    // Status kSearchNotRun and new arrays on the heap; false on any failure.
    bool reallocate(BlockHeap* heap);

    int32_t status = kSearchNotRun;
    HeapArray<FeatureFindMatch> matches;
    HeapArray<FeatureFindMatch> nearMatches;
    HeapArray<ShortPoint> extraEdges;
    LimitFlags limits;
};

} // namespace VC
