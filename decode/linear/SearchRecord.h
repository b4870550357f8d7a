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
// For a Pharmacode search over the record: whether Pharmacode's dispatch
// read a run on the same lines or was not tried on them (`pharmacodeRun`,
// then the line is probed again), and whether the segment's direction must
// be estimated again, its grid line having few edges, where Pharmacode
// matches fewer (`ownDirection`; the entry may then have no direction of
// its own).
struct RecordedCandidate {
    ImagePoint first;
    ImagePoint last;
    BarDirection direction;
    uint8_t smallBars;
    int32_t contrast;
    uint8_t runRead;
    uint8_t pharmacodeRun;
    uint8_t ownDirection;
    uint8_t horizontal;
};

// The candidates of the last scan-line search of width-modulated symbologies,
// in the order it probed them. Until a run is read on a line, the search
// meets the same candidates, and its dispatcher offers their lines the same
// runs, whichever of those symbologies it looks for: a search for fewer of
// them on the same image need probe again only the candidates where a run
// was read. Complete only when the search walked its whole grid, was not cut
// short by the number of codes or the time limit, and kept every candidate.
// A search that noted Pharmacode's runs on each line it read (`pharmacode`)
// also stands for a Pharmacode search on the same image: its scan lines,
// samples and edges are the same, only the dispatcher's quiet-zone rule and
// the direction estimate's fewest matches differ.
struct SearchRecord {
    bool complete;
    bool pharmacode;
    uint32_t flags;
    LinearDecoderConfig settings;
    int32_t rows;
    int32_t columns;
    int32_t count;
    RecordedCandidate candidates[kMaxRecordedCandidates];

    void begin(uint32_t searchedFlags, const LinearDecoderConfig& active, int32_t imageRows,
               int32_t imageColumns, bool notingPharmacode);
    void add(const RecordedCandidate& candidate);
    // A segment passed over, a candidate not kept or a search cut short.
    void spoil() { complete = false; }
    // Whether a search with these flags and settings on an image of this size
    // with the same pixels can go over the recorded candidates instead.
    bool covers(uint32_t searchedFlags, const LinearDecoderConfig& active, int32_t imageRows,
                int32_t imageColumns) const;
    // Whether a Pharmacode search can go over it instead.
    bool coversPharmacode(uint32_t searchedFlags, const LinearDecoderConfig& active, int32_t imageRows,
                          int32_t imageColumns) const;
    // Complete, and made on an image of this size with these settings.
    bool madeFor(const LinearDecoderConfig& active, int32_t imageRows, int32_t imageColumns) const;
};
