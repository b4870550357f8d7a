/*
 * Sets up, empties and re-creates the storage for one run's results. clear only zeroes the counts
 * and marks the status done, while reallocate asks for new arrays and marks it not run.
 */
#include "vision/pattern/FeatureFindResults.h"

namespace VC {

FeatureFindResults::FeatureFindResults(BlockHeap* heap)
    : matches(kMatchCapacity, heap), nearMatches(kMatchCapacity, heap), extraEdges(0, heap) {}

FeatureFindResults::FeatureFindResults()
    : matches(0, nullptr), nearMatches(0, nullptr), extraEdges(0, nullptr) {}

void FeatureFindResults::clear() {
    status = kSearchDone;
    matches.count = 0;
    nearMatches.count = 0;
    extraEdges.count = 0;
    limits = LimitFlags();
}

bool FeatureFindResults::reallocate(BlockHeap* heap) {
    status = kSearchNotRun;
    limits = LimitFlags();
    matches.heap = heap;
    nearMatches.heap = heap;
    extraEdges.heap = heap;
    // Each reset runs before the answers are combined, so one failure does not keep the others
    // from being tried.
    const bool matchesOk = matches.reset(kMatchCapacity);
    const bool nearOk = nearMatches.reset(kMatchCapacity);
    const bool extraOk = extraEdges.reset(0);
    return matchesOk && nearOk && extraOk;
}

} // namespace VC
