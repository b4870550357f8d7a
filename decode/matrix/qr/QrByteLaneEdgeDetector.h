#pragma once

#include "decode/matrix/qr/QrEdgeDetector.h"

#include <cstdint>

namespace Qr {

constexpr int32_t kByteLanes = 32;

// Thirty-two scan lines side by side, a byte a level: step s of lane k is
// steps[s][k], each step kByteLanes bytes. Lane k's line is steps first[k] to
// first[k] + length[k] - 1; the steps before it hold its first level, which
// changes nothing, and the steps after it anything. A lane of length 0 is
// not used; every other is at least 2 long.
struct ByteLanes {
    const uint8_t* const* steps = nullptr;
    int32_t first[kByteLanes] = {};
    int32_t length[kByteLanes] = {};
};

// What detectEdges finds on each lane's line at the lane's threshold,
// found for all at once, in AVX2 where the processor has it; the span of
// each says which other thresholds find the same. Lane k's edges go to
// edges[k], which holds at least its length.
void detectByteLaneEdges(const ByteLanes& lanes, const int32_t thresholds[kByteLanes], int16_t* const edges[kByteLanes],
                         LineEdges found[kByteLanes]);
// The same in SSE2 alone, as a processor without AVX2 finds it: the very
// same edges, contrasts and spans.
void detectByteLaneEdgesInSse2(const ByteLanes& lanes, const int32_t thresholds[kByteLanes],
                               int16_t* const edges[kByteLanes], LineEdges found[kByteLanes]);

} // namespace Qr
