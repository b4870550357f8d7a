#pragma once

#include "decode/matrix/qr/QrEdgeDetector.h"

#include <cstdint>

namespace Qr {

constexpr int32_t kEdgeLanes = 8;

// Eight scan lines side by side, their levels interleaved: step s of lane k
// is levels[s * kEdgeLanes + k]. Lane k's line is steps first[k] to
// first[k] + length[k] - 1; the steps before it hold its first level, which
// changes nothing, and the steps after it anything. A lane of length 0 is
// not used; every other is at least 2 long.
struct EdgeLanes {
    const int16_t* levels = nullptr;
    int32_t first[kEdgeLanes] = {};
    int32_t length[kEdgeLanes] = {};
};

// What detectEdges finds on each lane's line with one threshold, found for
// the eight at once; the span of each says which other thresholds find the
// same. Lane k's edges go to edges + k * capacity, capacity being at least
// its length.
void detectLaneEdges(const EdgeLanes& lanes, int32_t threshold, int16_t* edges, int32_t capacity,
                     LineEdges found[kEdgeLanes]);
// The same with a threshold for each lane.
void detectLaneEdges(const EdgeLanes& lanes, const int32_t thresholds[kEdgeLanes], int16_t* edges,
                     int32_t capacity, LineEdges found[kEdgeLanes]);

} // namespace Qr
