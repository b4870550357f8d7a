#pragma once

#include "decode/linear/LinearDecoderConfig.h"
#include "decode/linear/LinearSearchState.h"
#include "decode/linear/ScanLine.h"

#include <cstdint>

// Far more candidates than the grid of a sensor's frame at the default step
// holds; a search with more keeps no record.
constexpr int32_t kMaxRecordedCandidates = 4096;

// A candidate of a scan-line search: the segment's ends, the line across its
// bars, whether the bars were found small (the line is then sampled wide),
// its contrast, and whether a width decoder read a run while the candidate
// was probed (also set for a segment passed over for a code found).
struct RecordedCandidate {
    ImagePoint first;
    ImagePoint last;
    BarDirection direction;
    uint8_t smallBars;
    int32_t contrast;
    uint8_t runRead;
};

// The candidates of the last scan-line search of width-modulated symbologies,
// in the order it probed them. Until a run is read on a line, the search
// meets the same candidates, and its dispatcher offers their lines the same
// runs, whichever of those symbologies it looks for: a search for fewer of
// them on the same image need probe again only the candidates where a run
// was read. Complete only when the search walked its whole grid, was not cut
// short by the number of codes or the time limit, and kept every candidate.
struct SearchRecord {
    bool complete;
    uint32_t flags;
    LinearDecoderConfig settings;
    int32_t rows;
    int32_t columns;
    int32_t count;
    RecordedCandidate candidates[kMaxRecordedCandidates];

    void begin(uint32_t searchedFlags, const LinearDecoderConfig& active, int32_t imageRows,
               int32_t imageColumns);
    void add(const RecordedCandidate& candidate);
    // A segment passed over, a candidate not kept or a search cut short.
    void spoil() { complete = false; }
    // Whether a search with these flags and settings on an image of this size
    // with the same pixels can go over the recorded candidates instead.
    bool covers(uint32_t searchedFlags, const LinearDecoderConfig& active, int32_t imageRows,
                int32_t imageColumns) const;
};
