#pragma once

#include "decode/linear/LinearResultSlot.h"

#include <cstdint>

constexpr int32_t kMaxElements = 300;
// After a decode the run's edges are the symbol's edges and two quiet-zone ends.
constexpr int32_t kMaxRunEdges = kMaxElements + 3;
constexpr float kNarrowestReset = 4000.0f;

// The elements of a scan line that the width decoders read: the run between
// two quiet zones, moved to the front.
struct ElementRun {
    float widths[kMaxElements]; // in profile samples
    int32_t count;
    // The profile position of each edge that bounds an element, and the index
    // of its edge in the edge table (-1 for a quiet-zone end).
    float edgePositions[kMaxRunEdges];
    int32_t edgeIndices[kMaxRunEdges];
    int32_t edgeCount;
    // Set by the decoder: the symbol's first element and the one just past its
    // last, and 1 when it lies stop side first.
    int32_t symbolStart;
    int32_t symbolEnd;
    uint8_t reversed;
    // The narrowest element of the attempt; after a decode the module width X
    // of the quiet-zone test.
    float narrowest;
    // 1 when the first element of the run (after a decode, of the symbol) is a bar.
    uint8_t colourFlag;
    // The last run handed to the decoders on this line.
    float lastWidths[kMaxElements];
    int32_t lastCount;
};

// Where the text of a read goes.
struct DecodeBuffer {
    char text[kTextCapacity];
    int32_t length;
};

// The bounds of what the dispatcher read on the current candidate line.
struct CandidateExtent {
    int32_t minRow;
    int32_t maxRow;
    int32_t minColumn;
    int32_t maxColumn;
};
constexpr CandidateExtent kEmptyCandidateExtent = {10000, 0, 10000, 0};
