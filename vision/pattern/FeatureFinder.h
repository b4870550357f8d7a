#pragma once

#include "vision/base/HeapArray.h"
#include "vision/base/LimitFlags.h"
#include "vision/base/StopwatchTimer.h"
#include "vision/geometry/Point.h"
#include "vision/geometry/Streak.h"
#include "vision/pattern/FeatureFindBladeParameters.h"
#include "vision/pattern/FeatureFindMatch.h"
#include "vision/pattern/FeatureFindResults.h"
#include "vision/pattern/FeatureFindTarget.h"

#include <cstdint>

class BlockHeap;

namespace VC {

class Album;
class GradientImage;

// Codes of one extraction at one level (training turns them into status 3).
constexpr int kExtractDone = 0;
constexpr int kExtractNoLevel = 1;
constexpr int kExtractNoMemory = 2;
constexpr int kExtractSuppressionFailed = 4;
constexpr int kExtractCullingFailed = 5;
constexpr int kExtractCurvatureFailed = 6;
constexpr int kExtractTracingFailed = 7;
constexpr int kExtractTooFewAnchors = 9;
constexpr int kExtractTooFewPrimary = 10;
constexpr int kExtractTooFewSecondary = 11;
constexpr int kExtractRegionTooSmall = 12;
constexpr int kExtractNoReorderMemory = 13;

// Codes of verification.
constexpr int kVerifyDone = 0;
constexpr int kVerifyNoMemory = 1;
constexpr int kVerifyNoLevel = 2;
constexpr int kVerifyRegionFailed = 5;
constexpr int kVerifyNoMatch = 7;
constexpr int kVerifyRasterFailed = 8;

// A pose hypothesis of the search: position in 1/512 pixel of the search
// level, angle in 1/512 radian.
struct CandidatePose {
    int32_t x = 0;
    int32_t y = 0;
    int32_t angle = 0;
    uint32_t quality = 0;
    uint8_t removed = 0;
};

// Coarse acceptance threshold of a search for the minimum quality q.
int32_t featureFindCoarseQuality(int32_t q);

// Difference of two angles (1/512 radian) brought into -1608..1607.
int32_t wrapAngleDifference(int32_t d);

// The pattern finder of a run context: trains targets and searches them. All
// scratch memory comes from the second heap and goes back to it; the anchor
// table of the last target searched stays on the first heap.
class FeatureFinder {
public:
    static constexpr int32_t kAnchorTableAngles = 4096;
    static constexpr int32_t kAnchorAngleOrigin = 2048;

    FeatureFinder(BlockHeap* firstHeap, BlockHeap* secondHeap);
    ~FeatureFinder();
    FeatureFinder(const FeatureFinder&) = delete;
    FeatureFinder& operator=(const FeatureFinder&) = delete;

    // results.status: kTrainDone, kTrainNoMemory, kTrainNoTarget or
    // kTrainRegionFailed. The target changes only on success.
    void train(Album& album, const FeatureFindBladeParameters& parameters,
               FeatureFindTarget& target, FeatureFindResults& results);
    int extractTarget(Album& album, const FeatureFindBladeParameters& parameters,
                      FeatureFindResults& results, FeatureFindTarget& target, int32_t level);
    // Finds the poses at which the target matches itself into its symmetries;
    // more than the symmetry list holds raises limits->truncated.
    int verifyTarget(Album& album, const FeatureFindBladeParameters& parameters,
                     FeatureFindTarget& target, LimitFlags* limits = nullptr);

    // results.status: one of the kSearch codes.
    void search(Album& album, const FeatureFindBladeParameters& parameters,
                const FeatureFindTarget& target, FeatureFindResults& results);

    // Three-stage score with early rejection; writes the quality into the pose.
    bool scorePose(const GradientImage& gradient, const FeatureFindTarget& target,
                   int32_t threshold, CandidatePose& pose, int32_t initialCount) const;
    // The match's quality over all edges.
    void scoreMatch(const FeatureFindTarget& target, FeatureFindMatch& match,
                    const GradientImage& gradient) const;
    // Zeroes the 3 x 3 pixels around every placed edge of the match.
    void eraseMatchedEdges(const FeatureFindMatch& match, const FeatureFindTarget& target,
                           GradientImage& gradient) const;
    // 0, or 1 when the first heap has no room for the table.
    int prepareAnchorTable(const FeatureFindTarget& target);
    void releaseAnchorTable();

    BlockHeap* firstHeap;
    BlockHeap* secondHeap;
    int32_t anchorAngleOrigin = 0;
    int32_t tableAnchorCount = 0;
    GradientPoint* anchorCopy = nullptr;
    GradientPoint* rotatedAnchors = nullptr;
    StopwatchTimer stopwatch;

private:
    struct SearchRun;
    int findCandidates(SearchRun& run);
    void considerHypotheses(SearchRun& run, int32_t x, int32_t y, uint16_t word);
    void refineCandidate(SearchRun& run, CandidatePose& candidate);
    bool timedOut() const;
    bool tableMatches(const FeatureFindTarget& target) const;
    const GradientPoint& rotatedAnchor(int32_t angle, int32_t anchor) const;
};

} // namespace VC
