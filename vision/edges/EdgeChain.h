#pragma once

#include "vision/base/HeapArray.h"
#include "vision/base/LimitFlags.h"
#include "vision/edges/EdgeCurvature.h"
#include "vision/geometry/Point.h"
#include "vision/geometry/Streak.h"

#include <cstdint>

class BlockHeap;

namespace VC {

class GradientImage;

// The chains of one tracing pass: the pixels of all chains one after the
// other, and the index of each chain's first pixel in increasing order. A full
// list takes no more pixels or chains (and says so in `truncated`); the pixels
// of a chain it could not start are not glued to the chain before.
class EdgeChainList {
public:
    static constexpr int32_t kPointCapacity = 50000;
    static constexpr int32_t kChainCapacity = 5000;

    EdgeChainList(BlockHeap* heap, int32_t pointCapacity = kPointCapacity,
                  int32_t chainCapacity = kChainCapacity);

    bool hasStorage() const { return !points.allocationFailed && !starts.allocationFailed; }
    void clear();

    int32_t chainCount() const { return starts.count; }
    int32_t chainStart(int32_t chain) const { return static_cast<int32_t>(starts[chain]); }
    int32_t chainLength(int32_t chain) const;

    GradientPoint& pointAt(int32_t i) { return points[i]; }
    const GradientPoint& pointAt(int32_t i) const { return points[i]; }

    void append(const GradientPoint& point);
    void startChain(const GradientPoint& point);
    // Appends a whole chain of another list.
    void appendChain(const EdgeChainList& other, int32_t chain);
    // Points and chain starts of the other list, as far as they fit.
    void copyFrom(const EdgeChainList& other);

    HeapArray<GradientPoint> points;
    HeapArray<uint32_t> starts;
    bool truncated = false;

private:
    bool takingPoints = false;
};

// Traces the edge pixels of the streaks whose curvature field is curvatureBits
// into chains, each from one end through its start pixel to the other end.
// Traced pixels are zeroed: callers pass a working copy. 0, kChainsNoStreaks or
// kChainsNoMemory. A full chain list raises limits->truncated; a trace that
// fills up ends its chain there (limits->overflow), the rest being traced
// as another chain.
int traceEdgeChains(GradientImage& gradient, const StreakList& streaks, uint16_t curvatureBits,
                    EdgeChainList& chains, BlockHeap* heap, LimitFlags* limits = nullptr);

// One direction of a trace from (x, y): appends and zeroes each pixel taken,
// backing over at most two pixels of a dead end to find a branch.
void followEdgeChain(GradientImage& gradient, HeapArray<GradientPoint>& trace, int32_t x, int32_t y,
                     uint16_t curvatureBits, HeapArray<GradientPoint>& backtrack,
                     LimitFlags* limits = nullptr);

// Keeps the chains of at least minLength pixels; the pixels of shorter ones go
// back into the image with the curvature field lowerCurvatureBits, to be
// traced again in the next pass. 0.
int filterShortChains(EdgeChainList& chains, GradientImage& gradient, int32_t minLength,
                      uint16_t lowerCurvatureBits, EdgeChainList& scratch);

// Rewrites the chain in breadth-first order of its balanced halving (middle,
// then the middles of both halves, of the four quarters...), so that any
// prefix is spread evenly along it. False when the scratch arrays cannot be had.
bool reorderChainForSampling(EdgeChainList& chains, int32_t chain, BlockHeap* heap);

// Appends the k-th point of every low-curvature chain, then of every
// medium-curvature chain, for k = 0, 1, ... until a round appends nothing or
// the edge list is full.
void interleaveChains(const EdgeChainList& low, const EdgeChainList& medium,
                      HeapArray<GradientPoint>& edges);

} // namespace VC
