#pragma once

#include "decode/linear/SampleExtremes.h"

#include <cstdint>

constexpr int32_t kMaxSamples = 8000;
// Narrow sampling takes at most 4000 samples.
constexpr int32_t kMaxNarrowLength = 3999;
constexpr int32_t kMaxEdges = 3999;
constexpr int32_t kMaxOrderedEdges = 300;
// Edge extraction stops filling the ordered list here; the dispatcher admits
// no edge beyond kMaxAdmittingEdges, so the list never passes 299 entries.
constexpr int32_t kOrderedWalkLimit = 298;
constexpr int32_t kMaxAdmittingEdges = 297;
constexpr int32_t kMaxPending = 4000;

// A sample is 5 x line length x grey level, so 10 grey levels of contrast
// are 50 x line length: the smallest amplitude that makes an edge.
constexpr int32_t kSampleScale = 5;
constexpr int32_t kMinimumAmplitudePerLength = 50;

constexpr int32_t kNoEdge = -1;
constexpr float kPlaceholderPosition = -1.0f;

struct ImagePoint {
    int32_t row;
    int32_t column;
};

// In 64 bits: products of image distances pass 2^31 on large images.
inline int64_t squaredDistance(const ImagePoint& a, const ImagePoint& b) {
    const int64_t rows = a.row - b.row;
    const int64_t columns = a.column - b.column;
    return rows * rows + columns * columns;
}

// The cross product of two (row, column) offsets: positive when b lies
// clockwise of a on the image (x to the right, y down).
inline int64_t crossProduct(int64_t aRow, int64_t aColumn, int64_t bRow, int64_t bColumn) {
    return aColumn * bRow - aRow * bColumn;
}

// Where an edge is placed: at the middle of the two extremes it joins, or
// at the middle of the darkest and lightest samples around it.
enum class EdgeLevel {
    extremes,
    neighbourhood,
};

struct Extremum {
    int32_t sampleIndex;
    int32_t value;
};

// One edge between a bar and a space. Entries of the edge table alternate in
// polarity, so an edge's index parity tells its direction.
struct EdgeEntry {
    float position;       // in samples; kPlaceholderPosition for a placeholder
    int32_t amplitude;    // on the profile's scale
    int32_t pendingIndex; // -1 for edges in use and placeholders
    uint8_t inUse;        // part of the bar pattern
};

// Where an edge was found: between the extrema at `from` and `to`, whose
// samples range from low to high, rising or falling.
struct EdgeSpan {
    int32_t from;
    int32_t to;
    int32_t low;
    int32_t high;
    uint8_t rising;
};

// The edge lists as an extraction left them, before the dispatcher admits
// edges: a reading at another level starts from them again.
struct ExtractedEdges {
    EdgeEntry edges[kMaxEdges];
    int32_t ordered[kMaxOrderedEdges];
    int32_t orderedCount;
    int32_t pendingAmplitudes[kMaxPending];
    int32_t pendingEdges[kMaxPending];
    int32_t pendingCount;
};

// What each admission of a dispatch from the edge lists as extracted looked
// up: where in the ordered list the edge went, and the edge that filled the
// placeholder beside it (kNoEdge when none did or none was looked for).
// Admissions follow amplitudes and edge indices alone, so a dispatch from the
// same lists with the edges placed at another level makes the same ones.
struct AdmissionLookup {
    int16_t at;
    int16_t fill;
};
static_assert(kMaxEdges <= INT16_MAX && kMaxOrderedEdges <= INT16_MAX);

// The first admissions' lookups, those after them made afresh: most
// dispatches on a line of noise make fewer, and a larger log costs more to
// clear when the engine is made than the later lookups cost.
constexpr int32_t kLoggedAdmissions = 128;

struct AdmissionLog {
    AdmissionLookup lookups[kLoggedAdmissions];
    int32_t count;
};

// One scan line through the image: its grey-level profile and its edges.
struct ScanLine {
    int32_t firstRow;
    int32_t firstColumn;
    int32_t lastRow;
    int32_t lastColumn;
    // Dense bars near the candidate: moderately slanted lines are sampled wide.
    uint8_t smallBars;
    // How the samples were taken: five pixels across the line (sampled wide,
    // or narrow with the pixels across its longer axis summed), or one.
    uint8_t fiveAcross;

    int32_t samples[kMaxSamples];
    int32_t sampleRows[kMaxSamples];
    int32_t sampleColumns[kMaxSamples];
    int32_t sampleCount;

    Extremum extrema[kMaxSamples];
    int32_t extremumCount;

    EdgeEntry edges[kMaxEdges];
    EdgeSpan spans[kMaxEdges]; // of every edge that is no placeholder
    int32_t edgeCount;
    // 1 for each sample on a code already found, looked up once a line.
    uint8_t covered[kMaxSamples];
    uint8_t anyCovered;
    // The line read again after its first reading read nothing.
    uint8_t reread;

    // Edge indices in position order, kNoEdge where no edge stands; an entry's
    // index has the parity of the edge it holds.
    int32_t ordered[kMaxOrderedEdges];
    int32_t orderedCount;
    // 1 when the edges of even index are falling (the element beginning at an
    // even edge is a bar), 0 when they are rising.
    uint8_t colourFlag;

    // Edges neither in use nor too weak, by ascending amplitude; an entry whose
    // edge was taken holds kNoEdge.
    int32_t pendingAmplitudes[kMaxPending];
    int32_t pendingEdges[kMaxPending];
    int32_t pendingCount;

    ExtractedEdges extracted;
    // The samples' windows, while the edges are placed again at their
    // neighbourhood's level.
    WindowExtremes windows;
    // 1 while the edge lists are as the last extraction left them, until a
    // dispatch admits edges.
    uint8_t listsAsExtracted;
    AdmissionLog admissions;
};

struct LowerBound {
    int32_t position;
    bool found;
};

// The first position of the ascending values whose value is not below value.
// Halved without a branch to mispredict: the admissions on a line of noise
// look up a new place each time.
inline LowerBound lowerBound(const int32_t* values, int32_t count, int32_t value) {
    if (count <= 0)
        return {0, false};
    const int32_t* base = values;
    for (int32_t length = count; length > 1; length -= length / 2)
        base = base[length / 2] < value ? base + length / 2 : base;
    const int32_t position = static_cast<int32_t>(base - values) + (*base < value ? 1 : 0);
    return {position, position < count && values[position] == value};
}
