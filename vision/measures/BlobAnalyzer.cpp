/*
 * Finds connected blobs of pixels within a grey range in a region of an image. The region is
 * rasterised to streaks, the streaks are cut into runs of qualifying pixels, and BlobLabeller
 * joins the runs into blobs. The run list serves twice: it feeds the labelling, then takes the
 * label entries back grouped by blob, so grouping may start only when labelling is over. Blobs
 * outside the area range are dropped on the way, and the rest become records that point into one
 * shared streak list.
 */
#include "vision/measures/BlobAnalyzer.h"

#include "vision/images/Image.h"
#include "vision/regions/MeasureRegion.h"
#include "vision/regions/StreakOps.h"

#include <algorithm>

namespace VC {

namespace {

// A pixel qualifies when low <= value <= high, that is value - low <= span
// in unsigned bytes.
struct IntensityRange {
    uint8_t low;
    uint8_t span;
    // Values below low wrap to large numbers, so one comparison checks both ends: with low 100 and
    // span 50, value 90 gives 246 and fails, 150 gives 50 and passes.
    bool qualifies(uint8_t value) const { return static_cast<uint8_t>(value - low) <= span; }
};

// The part of a region streak that lies in the image; empty when none does.
struct ImageSpan {
    int32_t first;
    int32_t last;
};

ImageSpan spanInImage(const Streak& s, const GrayImage& image) {
    if (s.row < 0 || s.row >= image.height)
        return {0, -1};
    return {std::max<int32_t>(s.start, 0), std::min<int32_t>(s.end, image.width - 1)};
}

// Appends every maximal sequence of qualifying pixels of the span as a run.
void appendRuns(const uint8_t* pixels, int16_t row, ImageSpan span, IntensityRange range,
                BlobStreakList& runs) {
    int32_t x = span.first;
    while (x <= span.last) {
        while (x <= span.last && !range.qualifies(pixels[x]))
            ++x;
        if (x > span.last)
            return;
        const int32_t first = x;
        while (x <= span.last && range.qualifies(pixels[x]))
            ++x;
        runs.append(BlobStreak(row, static_cast<int16_t>(first), static_cast<int16_t>(x - 1)));
    }
}

bool anyQualifies(const uint8_t* pixels, ImageSpan span, IntensityRange range) {
    for (int32_t x = span.first; x <= span.last; ++x)
        if (range.qualifies(pixels[x]))
            return true;
    return false;
}

constexpr RegionStatuses kBlobRegionStatuses{kBlobDone, kBlobRegionFailed, kBlobNoRegion,
                                             kBlobMostlyOutside, kBlobNoMemory};

void updateExtremes(BlobAnalysisResults& results, int16_t index) {
    const int32_t area = results.blobs[index].area;
    if (results.largest < 0 || area > results.blobs[results.largest].area)
        results.largest = index;
    if (results.smallest < 0 || area < results.blobs[results.smallest].area)
        results.smallest = index;
}

} // namespace

int32_t maxBlobCount() {
    return kMaxBlobCount;
}

int32_t maxStreakCountForROI(const MaskedGenericShape& region) {
    return interpolateCapacity(kMaxRunCount, kBlobStreakCapacityHigh, region);
}

bool BlobAnalysisResults::init(BlockHeap* heap, const MaskedGenericShape& region) {
    clear();
    blobs.heap = heap;
    streaks.heap = heap;
    areas.heap = heap;
    // All three resets run before their answers are combined; a direct && would skip the later
    // arrays after one failure.
    const bool blobsHad = blobs.reset(maxBlobCount());
    const bool streaksHad = streaks.reset(maxStreakCountForROI(region));
    const bool areasHad = areas.reset(kMaxBlobCount);
    return blobsHad && streaksHad && areasHad;
}

void BlobAnalysisResults::clear() {
    status = kBlobNotRun;
    smallest = -1;
    largest = -1;
    blobs.count = 0;
    streaks.count = 0;
    areas.count = 0;
    overflow = false;
    truncated = false;
}

BlobAnalyzer::BlobAnalyzer(BlockHeap* firstHeap, BlockHeap* secondHeap)
    : scratchHeap(secondHeap), regionStreaks(kStreakWorkListCapacity, firstHeap),
      labels(kMaxRunCount, firstHeap), runs(kMaxRunCount, firstHeap),
      blobs(kMaxBlobCount, firstHeap), holeBlobs(kMaxBlobCount, firstHeap),
      holeIndex(kHoleIndexBytes, firstHeap) {
    failedFlag = regionStreaks.allocationFailed || labels.allocationFailed ||
                 runs.allocationFailed || blobs.allocationFailed || holeBlobs.allocationFailed ||
                 holeIndex.allocationFailed;
}

int32_t BlobAnalyzer::analyze(const GrayImage& image, const BlobAnalysisSettings& settings,
                              BlobAnalysisResults& results) {
    results.clear();
    const bool resultsHad = !results.blobs.allocationFailed && !results.streaks.allocationFailed &&
                            !results.areas.allocationFailed;
    results.status = failedFlag || !resultsHad ? kBlobNoMemory : measure(image, settings, results);
    return results.status;
}

int32_t BlobAnalyzer::measure(const GrayImage& image, const BlobAnalysisSettings& settings,
                              BlobAnalysisResults& results) {
    labels.count = 0;
    runs.count = 0;
    blobs.count = 0;
    const int32_t regionStatus = prepareRegion(image, settings);
    if (regionStatus != kBlobDone)
        return regionStatus;
    if (!collectRuns(image, settings))
        results.overflow = true;
    const int32_t labelStatus = labelRuns();
    if (labelStatus != kBlobDone)
        return labelStatus;
    // Must come before filterRoots, which clears the blob index of rejected roots and would hide
    // their areas.
    listAreas(results);
    filterRoots(settings);
    collectBlobs(settings, results);
    return kBlobDone;
}

int32_t BlobAnalyzer::prepareRegion(const GrayImage& image, const BlobAnalysisSettings& settings) {
    return statusOf(rasterizeInImage(settings.region, image, regionStreaks, scratchHeap),
                    kBlobRegionStatuses);
}

// Stops before a streak once the run list might not hold all of its runs
// (one streak gives at most width / 2 + 1), so no streak is cut.
bool BlobAnalyzer::collectRuns(const GrayImage& image, const BlobAnalysisSettings& settings) {
    // An inverted range would wrap the span: low 200 and high 100 give 156, which accepts 200 to
    // 255 and 0 to 100. Nothing can qualify, so nothing was left out and the answer is true.
    if (settings.high < settings.low)
        return true;
    const IntensityRange range{settings.low, static_cast<uint8_t>(settings.high - settings.low)};
    // For 8000 places and a width of 640 the limit is 7679, which leaves room for the 321 runs
    // allowed for one streak.
    const int32_t runLimit = runs.capacity - image.width / 2 - 1;
    for (int32_t i = 0; i < regionStreaks.count; ++i) {
        const Streak& s = regionStreaks[i];
        const ImageSpan span = spanInImage(s, image);
        if (span.first > span.last)
            continue;
        // Past the limit no more runs are added, but the search goes on: streaks without a
        // qualifying pixel lose nothing and do not count as overflow.
        if (runs.count > runLimit) {
            if (anyQualifies(image.row(s.row), span, range))
                return false;
            continue;
        }
        appendRuns(image.row(s.row), s.row, span, range, runs);
    }
    return true;
}

// A blob place is taken for each run that touches nothing above it, and merging does not give it
// back. A U shape uses two places, so kBlobListFull can come up with fewer final blobs than the
// list holds.
int32_t BlobAnalyzer::labelRuns() {
    BlobLabeller labeller(labels, blobs);
    for (int32_t i = 0; i < runs.count; ++i) {
        const int32_t status = labeller.addRun(runs[i]);
        if (status != kBlobDone)
            return status;
    }
    return kBlobDone;
}

void BlobAnalyzer::listAreas(BlobAnalysisResults& results) {
    for (int32_t i = 0; i < labels.count; ++i) {
        // Only roots carry a blob index, so each blob is listed once.
        if (labels[i].blob < 0)
            continue;
        if (results.areas.isFull()) {
            results.truncated = true;
            return;
        }
        results.areas.append(blobs[labels[i].blob].area);
    }
}

// The box test against minArea is a quick cut; the exact area test follows
// in measureGroups.
void BlobAnalyzer::filterRoots(const BlobAnalysisSettings& settings) {
    for (int32_t i = 0; i < labels.count; ++i) {
        if (labels[i].blob < 0)
            continue;
        const BlobInfo& info = blobs[labels[i].blob];
        // The box holds every pixel of the blob, so a 5 x 4 box cannot reach a minArea of 25. Just
        // the root's index is cleared; the other entries are rejected in groupRuns when findRoot
        // leads to it.
        if ((!settings.keepBorderBlobs && info.border) || info.area > settings.maxArea ||
            info.boxArea() < settings.minArea)
            labels[i].blob = -1;
    }
}

void BlobAnalyzer::collectBlobs(const BlobAnalysisSettings& settings,
                                BlobAnalysisResults& results) {
    // When the groups do not fit, groupRuns leaves the run list empty, so the three steps below do
    // nothing and no blob is reported.
    if (!groupRuns())
        results.overflow = true;
    measureGroups(settings);
    compactRuns();
    outputBlobs(results);
}

// Copies the label entries of the surviving blobs into the run list, grouped
// by blob in the order of their roots, label order within a group.
bool BlobAnalyzer::groupRuns() {
    int32_t total = 0;
    for (int32_t i = 0; i < labels.count; ++i) {
        const BlobStreak& entry = labels[i];
        if (entry.removed || entry.parent != i || entry.blob < 0)
            continue;
        // Running totals give each group its place: run counts of 3, 2 and 4 give first runs 0, 3
        // and 5.
        blobs[entry.blob].firstRun = static_cast<int16_t>(total);
        blobs[entry.blob].placed = 0;
        total += blobs[entry.blob].runCount;
    }
    const bool fits = total <= runs.capacity;
    runs.count = fits ? total : 0;
    BlobLabeller labeller(labels, blobs);
    for (int32_t i = 0; fits && i < labels.count; ++i) {
        if (labels[i].removed)
            continue;
        const int16_t blob = labels[labeller.findRoot(i)].blob;
        if (blob < 0)
            continue;
        BlobInfo& info = blobs[blob];
        // Overwriting the run list loses nothing, as labelling copied each run into its label
        // entry. The blob index is set because entries other than roots hold -1.
        BlobStreak& slot = runs[info.firstRun + info.placed];
        slot = labels[i];
        slot.blob = blob;
        ++info.placed;
    }
    labels.count = 0;
    return fits;
}

void BlobAnalyzer::measureGroups(const BlobAnalysisSettings& settings) {
    // A group is contiguous and runCount long, so k steps from group to group. A rejected group is
    // marked as a whole, which keeps the run counts of the others valid for outputBlobs.
    for (int32_t k = 0; k < runs.count;) {
        BlobInfo& info = blobs[runs[k].blob];
        const int32_t n = info.runCount;
        if (info.area > settings.maxArea || info.area < settings.minArea) {
            for (int32_t j = k; j < k + n; ++j) {
                runs[j].blob = -1;
                runs[j].removed = 1;
            }
        } else {
            // In single precision: a mean row of 299.5 can come out as 299.99997.
            const float area = static_cast<float>(info.area);
            // The half moves from pixel index to pixel centre and makes the integer cast round to
            // nearest: a run from 10 to 13 in row 5 has column sum 46 and area 4, which gives 12.0
            // and 5.5, cast to 12 and 5.
            info.centroid.x = static_cast<float>(info.columnSum) / area + 0.5f;
            info.centroid.y = static_cast<float>(info.rowSum) / area + 0.5f;
            info.intCentroid.x = static_cast<int32_t>(info.centroid.x);
            info.intCentroid.y = static_cast<int32_t>(info.centroid.y);
        }
        k += n;
    }
}

// Shifts the kept runs down in place; kept never passes k, so no unread run is overwritten.
void BlobAnalyzer::compactRuns() {
    int32_t kept = 0;
    for (int32_t k = 0; k < runs.count; ++k) {
        if (runs[k].removed)
            continue;
        BlobInfo& info = blobs[runs[k].blob];
        if (info.firstRun == k)
            info.firstRun = static_cast<int16_t>(kept);
        if (kept != k)
            runs[kept] = runs[k];
        ++kept;
    }
    runs.count = kept;
}

void BlobAnalyzer::outputBlobs(BlobAnalysisResults& results) {
    for (int32_t k = 0; k < runs.count;) {
        if (results.blobs.isFull() || results.streaks.isFull()) {
            results.truncated = true;
            return;
        }
        const BlobInfo& info = blobs[runs[k].blob];
        BlobRecord record;
        record.firstStreak = results.streaks.count;
        record.streakCount = info.runCount;
        record.area = static_cast<int32_t>(info.area);
        record.centroid = info.centroid;
        const int16_t index = static_cast<int16_t>(results.blobs.count);
        results.blobs.append(record);
        updateExtremes(results, index);
        for (int32_t j = 0; j < info.runCount; ++j) {
            if (results.streaks.isFull()) {
                // The blob that meets the full list stays with the streaks that fitted, while its
                // area and centroid still describe the whole blob.
                results.blobs[index].streakCount = j;
                results.truncated = true;
                return;
            }
            const BlobStreak& run = runs[k + j];
            results.streaks.append(Streak(run.row, run.start, run.end));
        }
        k += info.runCount;
    }
}

} // namespace VC
