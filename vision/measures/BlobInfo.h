#pragma once

#include "vision/geometry/IntBox.h"
#include "vision/geometry/Point.h"
#include "vision/measures/BlobStreak.h"

#include <cstdint>

namespace VC {

// What the blob analysis accumulates for one blob, run by run: never per
// pixel. The sums are 64-bit so that no image size can overflow them.
class BlobInfo : public Heapable {
public:
    void addRun(const BlobStreak& run);
    void merge(const BlobInfo& other);
    // Box width times height.
    int64_t boxArea() const;

    IntBox box;
    int16_t firstRun = 0;
    int16_t runCount = 0;
    int16_t placed = 0;
    uint32_t area = 0;
    uint64_t rowSum = 0;
    uint64_t columnSum = 0;
    uint8_t border = 0;
    FloatPoint centroid;
    IntPoint intCentroid;
};

using BlobInfoList = ::HeapArray<BlobInfo>;

} // namespace VC
