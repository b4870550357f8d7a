#pragma once

#include <cstdint>

// The grey levels of one grid segment, read once and measured in vectors of
// sixteen: the sum of its steps, its turns and the levels its eighths lie at.
constexpr int32_t kLevelVector = 16;
constexpr int32_t kMaxGrey = 255;
// A segment is at most a whole line of the largest image.
constexpr int32_t kMaxSegmentLevels = 4000;
// Each lane of a count vector counts one byte in sixteen, at most 255 of them.
static_assert((kMaxSegmentLevels + kLevelVector - 1) / kLevelVector <= 255);

struct SegmentLevels {
    // After the count levels, copies of the last fill the vectors read.
    uint8_t values[kMaxSegmentLevels + kLevelVector];
    int32_t count;
};

// Takes the count levels (1 to kMaxSegmentLevels) written to the front of values.
void finishSegmentLevels(SegmentLevels& levels, int32_t count);
void readSegmentLevels(SegmentLevels& levels, const uint8_t* first, int32_t count);

// The sum of the absolute steps between neighbours: the amplitudes of the
// segment's monotone runs added up, flat steps adding nothing.
int32_t sumOfSteps(const SegmentLevels& levels);

// The monotone runs: one more than the turns, flat steps passed over; 0 on a
// flat segment.
int32_t monotoneRuns(const SegmentLevels& levels);

// The grey level an eighth of the levels lie below and the one an eighth lie
// above, as a histogram's cumulative counts give them.
struct Eighths {
    int32_t low;
    int32_t high;
};
Eighths eighthsOf(const SegmentLevels& levels);
