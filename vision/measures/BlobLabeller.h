#pragma once

#include "vision/measures/BlobInfo.h"
#include "vision/measures/BlobStreak.h"

#include <cstdint>

namespace VC {

// Statuses of the blob analysis.
constexpr int32_t kBlobDone = 0;
constexpr int32_t kBlobNoMemory = 1; // work area, result arrays or clipping scratch
constexpr int32_t kBlobLabelListFull = 2;
constexpr int32_t kBlobListFull = 3;
constexpr int32_t kBlobNoRegion = 4;      // the region has no pixels
constexpr int32_t kBlobMostlyOutside = 5; // less than a fifth of the region in the image
constexpr int32_t kBlobNotRun = 6;
constexpr int32_t kBlobRegionFailed = 7; // the region could not be rasterised

// Labels runs, row by row in image order, by union-find over the runs of the
// row above (4-connectivity: touching runs share a column). Each run is
// compared only with the runs of the row above, from a first index that moves
// along the row, so the work is linear in the runs.
class BlobLabeller {
public:
    BlobLabeller(BlobStreakList& labelList, BlobInfoList& blobList)
        : labels(labelList), blobs(blobList) {}

    // kBlobDone, kBlobLabelListFull or kBlobListFull.
    int32_t addRun(const BlobStreak& run);
    // The root of entry i; the path to it is compressed.
    int32_t findRoot(int32_t i);
    // a: the root just found; b: the running root. The survivor is returned.
    int32_t mergeRoots(int32_t a, int32_t b);

private:
    void enterRow(int32_t row);
    void extendBlob(const BlobStreak& run, int32_t root);
    void newBlob(const BlobStreak& run);
    void attach(int32_t child, int32_t root);

    BlobStreakList& labels;
    BlobInfoList& blobs;
    int32_t currentRow = -2;
    // Label entries of the row above still to compare: [aboveFirst, aboveEnd).
    int32_t aboveFirst = 0;
    int32_t aboveEnd = 0;
};

} // namespace VC
