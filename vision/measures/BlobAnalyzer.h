#pragma once

#include "vision/base/BlockHeap.h"
#include "vision/geometry/Point.h"
#include "vision/geometry/Streak.h"
#include "vision/measures/BlobInfo.h"
#include "vision/measures/BlobLabeller.h"
#include "vision/measures/BlobStreak.h"
#include "vision/regions/MaskedGenericShape.h"

#include <cstdint>

namespace VC {

class GrayImage;

// What one analysis looks for. The shape-measure and hole-filling switches
// are carried for the callers; no caller turns them on and the analysis does
// not read them.
class BlobAnalysisSettings : public Heapable {
public:
    MaskedGenericShape region;
    uint8_t low = 0; // a pixel qualifies when low <= value <= high
    uint8_t high = 0;
    uint32_t minArea = 0; // a blob is kept when minArea <= area <= maxArea
    uint32_t maxArea = 0;
    uint8_t keepBorderBlobs = 0;
    uint8_t shapeMeasures = 0;
    uint8_t fillHoles = 0;
    int32_t holeLimit = 0;
    int32_t lastFlag = 0;
};

// One kept blob as reported.
class BlobRecord : public Heapable {
public:
    int32_t firstStreak = 0; // in the results' streak list
    int32_t streakCount = 0;
    int32_t area = 0;
    FloatPoint centroid;
};

// Blobs an analysis labels, and the places of the results' blob and area
// arrays.
constexpr int32_t kMaxBlobCount = 1000;
// Runs an analysis labels, and the results' streak places for regions up to
// 320 x 240; they rise to kBlobStreakCapacityHigh at 752 x 480.
constexpr int32_t kMaxRunCount = 8000;
constexpr int32_t kBlobStreakCapacityHigh = 16000;
// The hole filling's index buffer, taken with the other lists.
constexpr int32_t kHoleIndexBytes = 2000;

int32_t maxBlobCount();
int32_t maxStreakCountForROI(const MaskedGenericShape& region);

class BlobAnalysisResults : public Heapable {
public:
    // The three arrays on the heap with their capacities for the region;
    // false when any of them could not be had.
    bool init(BlockHeap* heap, const MaskedGenericShape& region);
    // Empties the arrays and the flags; the status says not run.
    void clear();

    int32_t status = kBlobNotRun;
    int16_t smallest = -1; // index in `blobs`, -1 none
    int16_t largest = -1;
    ::HeapArray<BlobRecord> blobs{0, nullptr};
    StreakList streaks{0, nullptr};
    ::HeapArray<uint32_t> areas{0, nullptr}; // every blob found, before the area range
    // The work lists were full: runs of the region were left out, so some
    // blobs may be missing or cut.
    bool overflow = false;
    // The result arrays were full: blobs, streaks or areas were left out.
    bool truncated = false;
};

// Finds the connected blobs of qualifying pixels in a region of a grey image.
// All work lists are taken once, from the first heap, in the order of the
// fields below; an analysis allocates only the clipping scratch (second heap).
class BlobAnalyzer {
public:
    BlobAnalyzer(BlockHeap* firstHeap, BlockHeap* secondHeap);
    BlobAnalyzer(const BlobAnalyzer&) = delete;
    BlobAnalyzer& operator=(const BlobAnalyzer&) = delete;

    // Fills the results and their status.
    int32_t analyze(const GrayImage& image, const BlobAnalysisSettings& settings,
                    BlobAnalysisResults& results);
    // A work list could not be had: every analysis answers kBlobNoMemory.
    bool failed() const { return failedFlag; }

private:
    int32_t measure(const GrayImage& image, const BlobAnalysisSettings& settings,
                    BlobAnalysisResults& results);
    int32_t prepareRegion(const GrayImage& image, const BlobAnalysisSettings& settings);
    // False when the run-list guard left qualifying pixels out.
    bool collectRuns(const GrayImage& image, const BlobAnalysisSettings& settings);
    int32_t labelRuns();
    void listAreas(BlobAnalysisResults& results);
    void filterRoots(const BlobAnalysisSettings& settings);
    void collectBlobs(const BlobAnalysisSettings& settings, BlobAnalysisResults& results);
    bool groupRuns();
    void measureGroups(const BlobAnalysisSettings& settings);
    void compactRuns();
    void outputBlobs(BlobAnalysisResults& results);

    BlockHeap* scratchHeap;
    StreakList regionStreaks;
    BlobStreakList labels;
    BlobStreakList runs;
    BlobInfoList blobs;
    // Taken for hole filling, which no caller turns on.
    BlobInfoList holeBlobs;
    ::HeapArray<uint8_t> holeIndex;
    bool failedFlag;
};

} // namespace VC
