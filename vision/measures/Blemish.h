#pragma once

#include "vision/base/BlockHeap.h"
#include "vision/base/HeapArray.h"
#include "vision/geometry/Point.h"
#include "vision/regions/MaskedGenericShape.h"

#include <cstdint>

namespace VC {

class GrayImage;

// Statuses of the blemish measure.
constexpr int kBlemishDone = 0;
constexpr int kBlemishNoRegion = 1;      // the region has no pixels
constexpr int kBlemishMostlyOutside = 2; // less than a fifth of it in the image
constexpr int kBlemishNoMemory = 3;
constexpr int kBlemishGradientFailed = 4;
constexpr int kBlemishSuppressionFailed = 5;
constexpr int kBlemishNotRun = 6;
constexpr int kBlemishRegionFailed = 7; // the region could not be rasterised

constexpr int32_t kBlemishPixelCapacityLow = 8000;
constexpr int32_t kBlemishPixelCapacityHigh = 32000;
constexpr int32_t kBlemishSegmentCapacityLow = 1000;
constexpr int32_t kBlemishSegmentCapacityHigh = 4000;

int32_t blemishPixelCapacity(const MaskedGenericShape& region);
int32_t blemishSegmentCapacity(const MaskedGenericShape& region);

class BlemishSettings : public Heapable {
public:
    MaskedGenericShape region;
    uint32_t minEdgeLength = 0; // a segment is valid when min <= size <= max
    uint32_t maxEdgeLength = 0;
    int32_t edgeThreshold = 0; // grey levels; lower finds weaker edges
};

class BlemishResults : public Heapable {
public:
    // Both arrays on the heap with their capacities for the region; false
    // when either could not be had.
    bool init(BlockHeap* heap, const MaskedGenericShape& region);
    // Empties the arrays and the flags; the status says not run.
    void clear();

    int32_t status = kBlemishNotRun;
    int32_t pixelCount = 0;                        // edge pixels in valid segments
    ::HeapArray<ShortPoint> pixels{0, nullptr};    // valid segments first
    ::HeapArray<int32_t> segmentSizes{0, nullptr}; // valid segments first
    int32_t smallestValid = 0;                     // 0 when no segment is valid
    int32_t largestValid = 0;
    // The segment lists were full: the last segment was cut and the rest of
    // the image was not searched.
    bool overflow = false;
    // The result arrays were full: sizes or pixels were left out.
    bool truncated = false;
};

// Finds connected groups of edge pixels (scratches, specks) in a region. All
// its memory is taken from the second heap for one call and given back.
class BlemishWorkArea {
public:
    BlemishWorkArea(BlockHeap* firstHeap, BlockHeap* secondHeap)
        : heap(firstHeap), scratchHeap(secondHeap) {}

    int findBlemishEdges(const GrayImage& image, const BlemishSettings& settings,
                         BlemishResults& results) const;

    BlockHeap* heap;
    BlockHeap* scratchHeap;

private:
    int measure(const GrayImage& image, const BlemishSettings& settings,
                BlemishResults& results) const;
};

} // namespace VC
