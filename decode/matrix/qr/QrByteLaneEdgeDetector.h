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

// Steps whose marks one group holds, a 64-bit word a lane.
constexpr int32_t kMarkGroupSteps = 64;

// The marks of a group of steps: bit b of lane k's words for step
// kMarkGroupSteps g + b of group g. An edge lies at the latest steep step
// before the step that made it.
struct MarkGroup {
    uint64_t edges[kByteLanes];  // steps that made an edge
    uint64_t steeps[kByteLanes]; // steps steeper than any before them since the last edge
};

// What a pass leaves for each lane it found, so that a lane's edges are
// read off its marks only when they are asked for: many lanes' edges never
// are, as their line is found again at another threshold or not needed.
// groups (a group for every kMarkGroupSteps steps of the lanes) and
// edges[k] (room for lane k's length) are the caller's; a pass changes
// nothing of the lanes it does not find, so the lanes of several passes
// are read side by side.
struct ByteLaneMarks {
    MarkGroup* groups = nullptr;
    int16_t* edges[kByteLanes] = {};
    int32_t first[kByteLanes] = {};
    int32_t groupCount[kByteLanes] = {}; // groups holding lane k's marks
    bool endsLight[kByteLanes] = {};     // an edge at the last steep step, the line ending light
    bool read[kByteLanes] = {};          // edges[k] holds lane k's edges
};

// The instructions the lanes are found with; every form finds the very
// same edges, contrasts and spans.
enum class ByteLaneForm { kSse2, kAvx2, kAvx512 };

// Whether this processor runs the form, and the fastest form it runs.
bool processorRuns(ByteLaneForm form);
ByteLaneForm fastestByteLaneForm();

// What detectEdges finds on each lane's line at the lane's threshold,
// found for all at once in the fastest form; the span of each says which
// other thresholds find the same. The edges of lane k are then those of
// byteLaneEdges.
void detectByteLaneEdges(const ByteLanes& lanes, const int32_t thresholds[kByteLanes], ByteLaneMarks& marks,
                         LineEdges found[kByteLanes]);
// The same in a form the processor runs.
void detectByteLaneEdgesIn(ByteLaneForm form, const ByteLanes& lanes, const int32_t thresholds[kByteLanes],
                           ByteLaneMarks& marks, LineEdges found[kByteLanes]);
// The edges of lane k of the pass that last found it, in marks.edges[k],
// read in the fastest form.
const int16_t* byteLaneEdges(ByteLaneMarks& marks, int32_t k);
// The same read in a form the processor runs.
const int16_t* byteLaneEdgesIn(ByteLaneForm form, ByteLaneMarks& marks, int32_t k);

} // namespace Qr
