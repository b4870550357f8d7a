#pragma once

#include "decode/linear/ScanLine.h"

#include <cstdint>

constexpr int32_t kMaxBlockCandidates = 99;
constexpr int32_t kMaxPostalCandidates = 14;
constexpr int32_t kMaxRefinedBars = 71;
// The bar count of the third postal kind's rows. No decoder reads them yet;
// the count only has to fit the end refinement's list of bars.
constexpr int32_t kTargetBarCount = 52;
static_assert(kTargetBarCount <= kMaxRefinedBars);

// A 32 x 32 block whose edges look like bars: its score, its centre and the
// direction along its bar row in sixteenths.
struct BlockCandidate {
    int32_t score;
    int32_t row;
    int32_t column;
    int32_t rowPart;
    int32_t columnPart;
};

// Blocks on one line merged: their mean centre, the direction in 256ths (the
// larger part 256) and the sum of their scores.
struct PostalCandidate {
    int32_t row;
    int32_t column;
    int32_t rowPart;
    int32_t columnPart;
    int32_t score;
};

// The best run of regularly spaced bars a probe found.
struct BarRowProbe {
    ImagePoint first;
    ImagePoint last;
    int32_t pitch; // in samples
};

// A bar met by the end refinement, and how far it reaches to either side of the line.
struct RefinedBar {
    ImagePoint centre;
    int32_t extentBefore;
    int32_t extentAfter;
};

struct PostalSearchState {
    BlockCandidate blocks[kMaxBlockCandidates];
    int32_t blockCount;
    PostalCandidate candidates[kMaxPostalCandidates];
    int32_t candidateCount;
    BarRowProbe probe;
    RefinedBar bars[kMaxRefinedBars];
    int32_t barCount;
};
