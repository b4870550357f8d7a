#pragma once

#include "decode/matrix/qr/QrLineGeometry.h"

#include <cstdint>

namespace Qr {

struct ShortPoint {
    int16_t x = 0; // column
    int16_t y = 0; // row
};

// Finder-pattern matches on scan lines that lie on one another: one entry of
// a segment list, and later a finder candidate.
struct SegmentCluster {
    // Means of the sums below (integer division).
    int16_t row = 0;
    int16_t column = 0;
    int32_t count = 0; // segments merged in
    int16_t size = 0;  // length in pixels of the centre run: three modules
    int32_t rowSum = 0;
    int32_t columnSum = 0;
    int32_t sizeSum = 0;
    int32_t crossCount = 0; // segments taken over from the second list
    // The finder's centre stone, four points in turn around it.
    ShortPoint outline[4];
    uint8_t threshold = 0;
    uint8_t lightLevel = 0;
    uint8_t darkLevel = 0;

    // Adds another cluster's segments and takes the new means.
    void take(const SegmentCluster& other);
};

// One 1:1:3:1:1 match on a scan line: its first pixel, the first and last
// pixels of its centre run and its last pixel; whether the line is diagonal.
struct Segment {
    QrPixel first;
    QrPixel centreFirst;
    QrPixel centreLast;
    QrPixel last;
    bool diagonal = false;
};

// A cluster's means as the search for the cluster a segment lies on reads
// them: column and row side by side, then the size, in eight bytes.
struct ClusterPlace {
    int16_t column = 0;
    int16_t row = 0;
    int16_t size = 0;
    int16_t unused = 0;
};

// The clusters of the scans of one pair of directions: kind 0 holds row and
// diagonal scans, kind 2 column and anti-diagonal scans. Sizes are lengths
// along the scan line, so a finder keeps its size however it is turned.
struct SegmentList {
    static constexpr int32_t kCapacity = 4000;
    static constexpr int32_t kMaxClusters = kCapacity - 1;

    SegmentList() { clear(); }

    void clear();
    // Into the newest cluster that lies on it, or a new one; dropped when the
    // list is full.
    void addSegment(const Segment& segment);
    // Clusters of a single segment are chance matches; the order of the rest stays.
    void removeSingles();
    // Removes clusters whose count was set to 0, keeping the order.
    void removeEmptied();

    SegmentCluster entries[kCapacity];
    // The places of entries as addSegment and the removals leave them, read
    // four at a time by addSegment: entries are changed elsewhere only once
    // the list is filled.
    ClusterPlace places[kCapacity];
    int32_t count = 0;
    int32_t directionKind = 0;

private:
    // A noisy frame holds a thousand clusters and more, and a segment lies
    // only on one whose centre is within its size: the clusters are kept by
    // the square of 32 pixels their centre lies in, the squares folded onto
    // 64 x 64 chains, and a small segment looks only in the chains of the
    // squares within its size. A large one, of which there are few, looks
    // through every cluster.
    static constexpr int32_t kCellShift = 5;
    static constexpr int32_t kCellsASide = 64;
    static constexpr int32_t kMostCellsAcross = 8;

    static int32_t chainOf(int32_t x, int32_t y);
    static int32_t chainAt(int32_t column, int32_t row);
    int32_t newestUnder(int32_t column, int32_t row, int32_t a) const;
    void link(int32_t i);
    void unlink(int32_t i);
    // After the entries were moved: the chains anew from the places.
    void relinkAll();

    int16_t chainHeads[kCellsASide * kCellsASide];
    int16_t chainOfEntry[kCapacity];
    int16_t nextInChain[kCapacity];
    int16_t previousInChain[kCapacity];
};

static_assert(SegmentList::kCapacity % 4 == 0, "places are read four at a time");

} // namespace Qr
