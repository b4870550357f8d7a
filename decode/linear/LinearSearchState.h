#pragma once

#include "decode/linear/LinearGradingState.h"
#include "decode/linear/LinearResultSlot.h"
#include "decode/linear/ScanLine.h"
#include "decode/linear/SeenLines.h"

#include <cstdint>

// A grid line is cut into this many segments, each looked at on its own.
constexpr int32_t kGridSegments = 4;
constexpr int32_t kGreyLevels = 256;
// A segment is about a quarter of a line of at most 4000 pixels.
constexpr int32_t kMaxSegmentEdges = 1024;
constexpr int32_t kMaxEdgePairs = 300;
// A segment's grid line needs this many edges for a direction.
constexpr int32_t kFewestDirectionEdges = 3;
// Grid and probe lines of fewer edges than this have few: for Pharmacode
// alone their edge lists match with one pair fewer.
constexpr int32_t kFewEdgeLimit = 5;

// Where the linear search looks, after its own clamping.
struct SearchArea {
    int32_t firstColumn;
    int32_t lastColumn;
    int32_t firstRow;
    int32_t lastRow;
    int32_t middleRow;
    int32_t middleColumn;
    int32_t rowHalfRange;
    int32_t columnHalfRange;
    int32_t rowSegmentLength;
    int32_t columnSegmentLength;
};

// A row (horizontal) or a column of the grid.
struct GridLine {
    bool horizontal;
    int32_t position;
};

// How far the grid has gone in one orientation: the offset from the middle
// and the side of the next line (-1 before the middle, +1 after).
struct GridProgress {
    bool active;
    int32_t offset;
    int32_t side;
};

// The order of the grid lines: from the middle outward, rows and columns
// alternating when both are scanned, each orientation at its own offset.
struct GridWalk {
    GridProgress rows;
    GridProgress columns;
    bool rowsNext;
    int32_t step;
    int32_t middleRow;
    int32_t middleColumn;
    int32_t rowHalfRange;
    int32_t columnHalfRange;

    // False when the grid is exhausted.
    bool next(GridLine& line);
};
GridWalk startGridWalk(const SearchArea& area, int32_t orientation, int32_t step);

struct LineSegment {
    int32_t contrast;
    int32_t activity; // 0: not a candidate
    int32_t extrema;
};

// An edge along a grid or probe line: its pixel position on the line and the
// distance to the next edge.
struct SegmentEdge {
    int32_t position;
    int32_t width;
};

struct SegmentEdges {
    SegmentEdge edges[kMaxSegmentEdges];
    int32_t count;
    uint8_t firstRising; // polarity of the first edge
};

struct EdgePair {
    int32_t gridEdge;
    int32_t probeEdge;
};

// A point on the code and the direction across its bars, (column, row).
struct BarDirection {
    bool found;
    ImagePoint point;
    float columnPart;
    float rowPart;
};

// The first read of the current candidate, against which the other lines
// across the code are checked.
struct FirstRead {
    char text[kTextCapacity];
    int32_t length;
    uint8_t checkValid;
    int32_t elementCount;
};

// The ten lines across a code, each from its start side to its stop side.
struct GradingLines {
    ImagePoint first[kGradedLines];
    ImagePoint last[kGradedLines];
};

struct LinearSearchState {
    SearchArea area;
    uint32_t rememberedFlags;

    LineSegment segments[kGridSegments];
    int32_t segmentCount;
    int32_t segmentLength;
    int32_t histogram[kGreyLevels];

    SegmentEdges gridEdges;
    SegmentEdges probeEdges;
    EdgePair pairs[kMaxEdgePairs];
    int32_t pairCount;
    // The best consistent run of matched pairs.
    int32_t runFirst;
    int32_t runLength;

    BarDirection direction;
    // Probed lines that read no run, for the fast form to pass over.
    SeenLines seenLines;
    FirstRead firstRead;
    GradingLines gradingLines;
};
