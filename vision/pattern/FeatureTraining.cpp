/*
 * Builds a target from the edges of a pattern region. Levels are tried from the coarsest down, and
 * the first whose extraction succeeds and passes acceptance is kept. Extraction finds and
 * classifies edges, traces chains, centres all points and orders one edge array into anchors,
 * primary, secondary and tertiary edges, told apart only by their start indexes; the steps must
 * keep their order, as each works on what the one before left. If symmetries are to be filtered,
 * the new target is then searched in its own image. The caller's target is assigned last.
 */
#include "vision/base/WorkBuffer.h"
#include "vision/edges/EdgeChain.h"
#include "vision/edges/EdgeCulling.h"
#include "vision/edges/EdgeCurvature.h"
#include "vision/geometry/EdgeWord.h"
#include "vision/images/Album.h"
#include "vision/images/Gradient.h"
#include "vision/images/Image.h"
#include "vision/pattern/FeatureFinder.h"
#include "vision/regions/MaskedGenericShape.h"
#include "vision/regions/StreakOps.h"
#include "vision/regions/StreakWalk.h"

#include <algorithm>
#include <cstring>

namespace VC {

namespace {

// A pattern region must be at least this many pixels wide and high at the
// level trained.
constexpr float kSmallestRegionSide = 10.0f;

// Curvature classes: same and near direction tolerances in degrees.
constexpr int32_t kSameDirectionDegrees = 6;
constexpr int32_t kNearDirectionDegrees = 12;
// Chains shorter than these are handed down to the next curvature class.
constexpr int32_t kShortestLowChain = 10;
constexpr int32_t kShortestMediumChain = 5;

constexpr int32_t kAnchorsWanted = 3;
// Stage sizes: primary edges wanted (and the fewest taken), secondary likewise.
constexpr int32_t kPrimaryEdges = 20;
constexpr int32_t kFewestPrimaryEdges = 15;
constexpr int32_t kSecondaryEdges = 40;
constexpr int32_t kFewestSecondaryEdges = 30;

// Acceptance of a trained level.
constexpr int32_t kMostAnchorsRefused = 2;
// A count equal to one of the Refused limits still fails, so 3 anchors, 15 primary edges and a low
// share of 10 percent are the least that pass; the Fewest limits pass when met exactly.
constexpr int32_t kMostPrimaryRefused = 14;
constexpr int32_t kFewestSecondaryAccepted = 30;
constexpr int32_t kMostLowShareRefused = 9;
constexpr int32_t kFewestCurvedShare = 30;
constexpr int32_t kFewestEdgesAccepted = 60;

// Verification searches the full turn and keeps poses above half quality.
constexpr uint32_t kVerifyMinimumQuality = 50;
constexpr float kVerifyAngleReach = 180.0f;

// The scratch memory of one extraction, all from the second heap.
struct ExtractionWork {
    // The images are views into the buffers, so the buffers have to be declared, and thereby
    // constructed, before them. Failed allocations show only in complete(), which has to be asked
    // before the work is used.
    ExtractionWork(BlockHeap* heap, int32_t width, int32_t height)
        : streaks(kStreakWorkListCapacity, heap), low(heap), medium(heap), scratch(heap),
          firstBuffer(heap, imageBytes(width, height)),
          secondBuffer(heap, imageBytes(width, height)),
          magnitudeBuffer(heap, imageBytes(width, height)),
          edges(firstBuffer.words(), width, height),
          workingCopy(secondBuffer.words(), width, height),
          magnitude(magnitudeBuffer.words(), width, height) {}

    static int64_t imageBytes(int32_t width, int32_t height) {
        return static_cast<int64_t>(width) * height * 2;
    }
    bool complete() const {
        return !streaks.allocationFailed && low.hasStorage() && medium.hasStorage() &&
               scratch.hasStorage() && firstBuffer.data() != nullptr &&
               secondBuffer.data() != nullptr && magnitudeBuffer.data() != nullptr;
    }

    StreakList streaks;
    EdgeChainList low;
    EdgeChainList medium;
    EdgeChainList scratch;
    WorkBuffer firstBuffer;
    WorkBuffer secondBuffer;
    WorkBuffer magnitudeBuffer;
    GradientImage edges;
    GradientImage workingCopy;
    ShortImage magnitude;
};

bool wideEnough(const GenericShape& shape) {
    switch (shape.getTypeId()) {
    case kShapeTypeBox: {
        const Box box = shape.getBox();
        return box.p1.x - box.p0.x >= kSmallestRegionSide &&
               box.p1.y - box.p0.y >= kSmallestRegionSide;
    }
    case kShapeTypeIntBox: {
        const IntBox box = shape.getIntBox();
        // Integer corners are both inside the box, hence the added 1: 0 to 9 is 10 pixels and
        // passes, while the same corners in a float box span 9 and fail.
        return box.p1.x - box.p0.x + 1 >= kSmallestRegionSide &&
               box.p1.y - box.p0.y + 1 >= kSmallestRegionSide;
    }
    case kShapeTypeRectangle:
    case kShapeTypeEllipse: {
        const Rectangle r = shape.getRectangle();
        return r.width >= kSmallestRegionSide && r.height >= kSmallestRegionSide;
    }
    case kShapeTypeCircle:
        return 2.0f * shape.getCircle().radius >= kSmallestRegionSide;
    default:
        return false;
    }
}

// The pattern region at the level, masks cut, clipped to the image.
int rasterizePatternRegion(const FeatureFindBladeParameters& parameters, int32_t level,
                           const Image& image, StreakList& streaks, BlockHeap* heap, bool& wide) {
    MaskedGenericShape region = parameters.patternRegion;
    region.downscale(level - parameters.regionLevel);
    wide = wideEnough(region.primary);
    if (!wide)
        return kShapeDone;
    const int status = region.rasterize(streaks);
    if (status != kShapeDone)
        return status;
    return clipStreaksToBox(streaks, IntBox(0, 0, image.width - 1, image.height - 1), heap);
}

int findEdges(const GrayImage& gray, ExtractionWork& work, uint16_t threshold, BlockHeap* heap,
              LimitFlags& limits) {
    if (computeGradientInRegion(gray, work.streaks, threshold, threshold, threshold, work.magnitude,
                                work.edges, heap) != kGradientOk)
        return kExtractNoMemory;
    if (suppressNonMaxima(work.magnitude, work.edges, work.streaks) != kGradientOk)
        return kExtractSuppressionFailed;
    if (cullStrayWeakEdges(work.magnitude, work.edges, work.streaks, threshold, heap, &limits) !=
        kChainsDone)
        return kExtractCullingFailed;
    if (classifyCurvature(work.edges, work.streaks, kSameDirectionDegrees, kNearDirectionDegrees) !=
        kChainsDone)
        return kExtractCurvatureFailed;
    return kExtractDone;
}

int traceClass(ExtractionWork& work, uint16_t curvature, int32_t shortest, uint16_t lower,
               EdgeChainList& chains, BlockHeap* heap, LimitFlags& limits) {
    if (traceEdgeChains(work.workingCopy, work.streaks, curvature, chains, heap, &limits) !=
        kChainsDone)
        return kExtractTracingFailed;
    if (filterShortChains(chains, work.workingCopy, shortest, lower, work.scratch) != kChainsDone)
        return kExtractCullingFailed;
    for (int32_t chain = 0; chain < chains.chainCount(); ++chain)
        if (!reorderChainForSampling(chains, chain, heap))
            return kExtractNoReorderMemory;
    if (chains.truncated)
        limits.truncated = true;
    return kExtractDone;
}

int traceChains(ExtractionWork& work, BlockHeap* heap, LimitFlags& limits) {
    // Low curvature has to be traced first: its short chains are handed to the medium class in
    // workingCopy, where the second pass can pick them up. A smooth run of 7 points misses the 10
    // of the first pass but can still meet the 5 of the second. work.edges stays untouched for
    // collectEdges.
    work.workingCopy.copyFrom(work.edges);
    const int status = traceClass(work, kCurvatureLowBits, kShortestLowChain, kCurvatureMediumBits,
                                  work.low, heap, limits);
    if (status != kExtractDone)
        return status;
    return traceClass(work, kCurvatureMediumBits, kShortestMediumChain, kCurvatureHighBits,
                      work.medium, heap, limits);
}

// Chain points first, then every other edge pixel of the region.
void collectEdges(ExtractionWork& work, FeatureFindTarget& target) {
    interleaveChains(work.low, work.medium, target.edges);
    // Both boundaries mark the end of the chain points for now. chooseAnchors and
    // setStageBoundaries read firstSecondary as the number of chain points before it is moved to
    // its final place.
    target.firstSecondary = target.firstTertiary = target.edges.count;
    // Clearing the pixels already taken keeps the region pass below from appending them a second
    // time.
    for (int32_t i = 0; i < target.edges.count; ++i)
        work.edges.row(target.edges[i].y)[target.edges[i].x] = 0;
    const PixelLimits image{0, 0, work.edges.width - 1, work.edges.height - 1};
    forEachStreakPixel(work.streaks, image, [&](int32_t x, int32_t y) {
        const uint16_t word = work.edges.row(y)[x];
        if (isEdgePixel(word) && !target.edges.isFull())
            target.edges.append(
                GradientPoint(static_cast<int16_t>(x), static_cast<int16_t>(y), word));
    });
}

// Turns the points into offsets from their mean, with the mean cut to whole pixels: x values 10,
// 11 and 14 sum to 35, the centre is 11 and the offsets are -1, 0 and 3. The list must not be
// empty, which extractTarget checks first.
void centreEdges(FeatureFindTarget& target, int32_t levelsAboveRegion) {
    int64_t sumX = 0;
    int64_t sumY = 0;
    for (int32_t i = 0; i < target.edges.count; ++i) {
        sumX += target.edges[i].x;
        sumY += target.edges[i].y;
    }
    const int16_t cx = static_cast<int16_t>(sumX / target.edges.count);
    const int16_t cy = static_cast<int16_t>(sumY / target.edges.count);
    target.center = ShortPoint(cx, cy);
    target.centerBaseLevel = ShortPoint(static_cast<int16_t>(cx * (1 << levelsAboveRegion)),
                                        static_cast<int16_t>(cy * (1 << levelsAboveRegion)));
    for (int32_t i = 0; i < target.edges.count; ++i) {
        target.edges[i].x = static_cast<int16_t>(target.edges[i].x - cx);
        target.edges[i].y = static_cast<int16_t>(target.edges[i].y - cy);
    }
}

int64_t squaredDistance(const GradientPoint& a, int32_t x, int32_t y) {
    const int64_t dx = a.x - x;
    const int64_t dy = a.y - y;
    return dx * dx + dy * dy;
}

// Moves edge `chosen` to the end of the anchor block.
void takeAsAnchor(FeatureFindTarget& target, int32_t chosen) {
    // Shifts the edges in between up by one instead of swapping, so the rest keep their order.
    // With firstPrimary at 1 and chosen at 4, edges 1 to 3 move to 2 to 4 and the anchor lands at
    // 1.
    const GradientPoint anchor = target.edges[chosen];
    for (int32_t i = chosen; i > target.firstPrimary; --i)
        target.edges[i] = target.edges[i - 1];
    target.edges[target.firstPrimary] = anchor;
    ++target.firstPrimary;
}

// Picks the edge whose nearest anchor is farthest away, which spreads the anchors out. With
// anchors at (0, 0) and (10, 0), point (5, 0) scores 25 and (10, 8) scores 64, so the latter wins;
// the earliest wins a tie. An empty range gives -1, which chooseAnchors rules out by its count
// checks.
int32_t farthestFromAnchors(const FeatureFindTarget& target, int32_t end) {
    int32_t chosen = -1;
    int64_t chosenDistance = -1;
    for (int32_t i = target.firstPrimary; i < end; ++i) {
        int64_t nearest = INT64_MAX;
        for (int32_t a = target.firstAnchor; a < target.firstPrimary; ++a)
            nearest = std::min(
                nearest, squaredDistance(target.edges[i], target.edges[a].x, target.edges[a].y));
        if (nearest > chosenDistance) {
            chosenDistance = nearest;
            chosen = i;
        }
    }
    return chosen;
}

int chooseAnchors(FeatureFindTarget& target, int32_t level) {
    // Anchors come from the chain points. Only at level 0, with fewer than three of those, may any
    // edge serve, and then more than three edges are required.
    int32_t end = target.firstSecondary;
    if (end < kAnchorsWanted) {
        if (level != 0 || target.edges.count <= kAnchorsWanted)
            return kExtractTooFewAnchors;
        end = target.edges.count;
    }
    // The first anchor is the edge nearest the centre. It has to be placed before the others,
    // which are chosen by their distance from the anchors already taken.
    int32_t nearest = 0;
    for (int32_t i = 1; i < end; ++i)
        if (squaredDistance(target.edges[i], 0, 0) < squaredDistance(target.edges[nearest], 0, 0))
            nearest = i;
    takeAsAnchor(target, nearest);
    while (target.anchorCount() < kAnchorsWanted)
        takeAsAnchor(target, farthestFromAnchors(target, end));
    return kExtractDone;
}

// With 3 anchors and 50 chain points, the primary edges end at 3 + 20 = 23. With 17 chain points,
// under the needed 18, a coarser level is given up, while the region's own level fills the primary
// stage with edges off the chains.
int setStageBoundaries(FeatureFindTarget& target, bool atRegionLevel) {
    const int32_t count = target.edges.count;
    const int32_t a = target.anchorCount();
    if (target.firstSecondary < a + kFewestPrimaryEdges) {
        if (!atRegionLevel)
            return kExtractTooFewPrimary;
        target.firstSecondary = std::min(a + kPrimaryEdges, count - 1);
    } else {
        target.firstSecondary = std::min(target.firstSecondary, a + kPrimaryEdges);
    }
    // Continuing with b = 23: 200 edges put firstTertiary at 63, and 60 edges put it at 60,
    // leaving no tertiary edges. Fewer than 53 are refused except at the region's level, where all
    // but the last edge go to the earlier stages.
    const int32_t b = target.firstSecondary - target.firstAnchor;
    if (count < b + kFewestSecondaryEdges) {
        if (!atRegionLevel)
            return kExtractTooFewSecondary;
        target.firstTertiary = count - 1;
    } else {
        target.firstTertiary = std::min(b + kSecondaryEdges, count);
    }
    // A pattern of a handful of edges cannot fill its stages in order.
    return target.hasConsistentStages() ? kExtractDone : kExtractTooFewSecondary;
}

int32_t shareWithCurvature(const FeatureFindTarget& target, int32_t curvature) {
    int32_t n = 0;
    for (int32_t i = 0; i < target.edges.count; ++i)
        if (edgeCurvature(target.edges[i].edge) == curvature)
            ++n;
    // Whole percent, rounded down: 19 of 64 edges is 29. The count is not zero here, because
    // acceptable is asked only after a successful extraction.
    return n * 100 / target.edges.count;
}

bool acceptable(const FeatureFindTarget& target, bool coarserThanFinest) {
    const int32_t anchors = target.firstPrimary - target.firstAnchor;
    const int32_t primary = target.firstSecondary - target.firstPrimary;
    const int32_t secondary = target.firstTertiary - target.firstSecondary;
    if (anchors <= kMostAnchorsRefused || primary <= kMostPrimaryRefused ||
        secondary < kFewestSecondaryAccepted)
        return false;
    if (!coarserThanFinest)
        return true;
    const int32_t medium = shareWithCurvature(target, 2);
    const int32_t low = shareWithCurvature(target, 3);
    // Of 200 edges, 24 low and 40 medium give 12 and 20 percent and pass; 18 low give 9 percent
    // and fail however many are medium.
    return low > kMostLowShareRefused && medium + low >= kFewestCurvedShare &&
           target.edges.count >= kFewestEdgesAccepted;
}

// The level image keeps only the pattern region's pixels while it is searched;
// the saved copy goes back on every path.
class PatternOnlyLevel {
public:
    // bytes() reads level_, so level_ has to stay declared before saved_. Without room for the
    // copy nothing is saved and nothing is restored; saved() has to be asked before keepOnly(),
    // which reads the copy.
    PatternOnlyLevel(GradientImage& level, BlockHeap* heap) : level_(level), saved_(heap, bytes()) {
        if (saved())
            std::memcpy(saved_.data(), level.pixels, static_cast<size_t>(bytes()));
    }
    ~PatternOnlyLevel() {
        if (saved())
            std::memcpy(level_.pixels, saved_.data(), static_cast<size_t>(bytes()));
    }
    PatternOnlyLevel(const PatternOnlyLevel&) = delete;
    PatternOnlyLevel& operator=(const PatternOnlyLevel&) = delete;

    bool saved() const { return saved_.data() != nullptr; }
    void keepOnly(const StreakList& streaks) {
        level_.fill(0);
        const uint16_t* original = saved_.words();
        const PixelLimits image{0, 0, level_.width - 1, level_.height - 1};
        forEachStreakPixel(streaks, image, [&](int32_t x, int32_t y) {
            level_.row(y)[x] = original[static_cast<int64_t>(y) * level_.width + x];
        });
    }

private:
    int64_t bytes() const { return static_cast<int64_t>(level_.pixelCount()) * 2; }
    GradientImage& level_;
    WorkBuffer saved_;
};

int rasterFailureCode(int status) {
    if (status == kShapeStreakListFull)
        return kVerifyNoMemory;
    return status == kShapeNoKind ? kVerifyRegionFailed : kVerifyRasterFailed;
}

} // namespace

int FeatureFinder::extractTarget(Album& album, const FeatureFindBladeParameters& parameters,
                                 FeatureFindResults& results, FeatureFindTarget& target,
                                 int32_t level) {
    // The same target is reused for each level tried, so what a refused level left behind has to
    // go first.
    target.clear();
    target.level = level;
    if (!isPyramidLevel(level) || parameters.regionLevel < 0 || level < parameters.regionLevel ||
        album.gray.ensureLevel(level) != kPyramidOk || !album.gray.isLevelValid(level))
        return kExtractNoLevel;
    const GrayImage& gray = album.gray.levels[level];
    ExtractionWork work(secondHeap, gray.width, gray.height);
    if (!work.complete())
        return kExtractNoMemory;
    bool wide = false;
    if (rasterizePatternRegion(parameters, level, gray, work.streaks, secondHeap, wide) !=
        kShapeDone)
        return kExtractNoMemory;
    if (!wide)
        return kExtractRegionTooSmall;
    const uint16_t threshold = static_cast<uint16_t>(parameters.strongThreshold);
    int status = findEdges(gray, work, threshold, secondHeap, results.limits);
    if (status == kExtractDone)
        status = traceChains(work, secondHeap, results.limits);
    if (status != kExtractDone)
        return status;
    collectEdges(work, target);
    if (target.edges.count == 0)
        return kExtractTooFewAnchors;
    centreEdges(target, level - parameters.regionLevel);
    status = chooseAnchors(target, level);
    if (status != kExtractDone)
        return status;
    return setStageBoundaries(target, level == parameters.regionLevel);
}

int FeatureFinder::verifyTarget(Album& album, const FeatureFindBladeParameters& parameters,
                                FeatureFindTarget& target, LimitFlags* limits) {
    // Works on a copy: full turn, half quality, no time limit. Symmetric poses are what is looked
    // for, so the filter may merge near poses only and must not fold symmetries.
    FeatureFindBladeParameters verifying = parameters;
    verifying.minimumQuality = kVerifyMinimumQuality;
    verifying.minimumAngle = -kVerifyAngleReach;
    verifying.maximumAngle = kVerifyAngleReach;
    verifying.matchFilterMode = kFilterNearbyOnly;
    verifying.timeOutMs = -1.0f;
    verifying.verifying = 1;

    const int32_t level = target.level;
    if (parameters.regionLevel < 0 || parameters.regionLevel > level)
        return kVerifyNoLevel;
    // The level has to be valid before its pixels are saved and masked; otherwise search() would
    // compute it afresh and the mask would be lost.
    if (!album.gradient.isLevelValid(level) &&
        album.gradient.computeLevel(level, album.gray, secondHeap) != kPyramidOk)
        return kVerifyNoLevel;
    GradientImage& image = album.gradient.levels[level];
    PatternOnlyLevel patternOnly(image, secondHeap);
    StreakList streaks(kStreakWorkListCapacity, secondHeap);
    if (!patternOnly.saved() || streaks.allocationFailed)
        return kVerifyNoMemory;
    bool wide = false;
    const int raster = rasterizePatternRegion(parameters, level, image, streaks, secondHeap, wide);
    if (raster != kShapeDone)
        return rasterFailureCode(raster);
    // From here until return the album's level holds only the pattern region, so that copies of
    // the pattern elsewhere in the image do not pass for symmetries.
    patternOnly.keepOnly(streaks);

    FeatureFindResults results(secondHeap);
    if (results.matches.allocationFailed || results.nearMatches.allocationFailed)
        return kVerifyNoMemory;
    search(album, verifying, target, results);
    if (results.status != kSearchDone)
        return results.status;
    if (results.matches.count == 0)
        return kVerifyNoMatch;
    target.symmetries.count = 0;
    for (int32_t i = 0; i < results.matches.count; ++i) {
        // Matches arrive best first, so a full list loses the weakest ones.
        if (target.symmetries.isFull()) {
            if (limits)
                limits->truncated = true;
            break;
        }
        FeatureFindMatch symmetry = results.matches[i];
        // Symmetries are kept as offsets from the centre, as symmetricTwin expects. With the
        // centre at (40, 30), the pattern's own pose at (40, 30) becomes (0, 0) and a half-turn
        // match at (42, 30) becomes (2, 0).
        symmetry.position.x -= target.center.x;
        symmetry.position.y -= target.center.y;
        target.symmetries.append(symmetry);
    }
    return kVerifyDone;
}

void FeatureFinder::train(Album& album, const FeatureFindBladeParameters& parameters,
                          FeatureFindTarget& target, FeatureFindResults& results) {
    results.clear();
    // Extraction overwrites its target at every level, so it works on a scratch one and the
    // caller's keeps its old content if no level is accepted.
    FeatureFindTarget* trained =
        new (secondHeap) FeatureFindTarget(secondHeap, FeatureFindTarget::kTrainingEdgeCapacity,
                                           FeatureFindTarget::kTrainingSymmetryCapacity);
    if (trained == nullptr || trained->edges.allocationFailed ||
        trained->symmetries.allocationFailed) {
        delete trained;
        results.status = kTrainNoMemory;
        return;
    }
    // Levels outside the pyramid cannot be extracted: the walk keeps to it.
    const int32_t coarsest =
        std::min(parameters.coarsestTrainingLevel, FeatureFindTarget::kHighestLevel);
    const int32_t finest = std::max(parameters.finestTrainingLevel, 0);
    bool accepted = false;
    // The first accepted level ends the walk, so the coarsest usable one wins. acceptable runs
    // only after a complete extraction. When coarsest is less than finest nothing is tried and the
    // status is kTrainNoTarget.
    for (int32_t level = coarsest; !accepted && level >= finest; --level)
        accepted = extractTarget(album, parameters, results, *trained, level) == kExtractDone &&
                   acceptable(*trained, level > parameters.finestTrainingLevel);
    int32_t status = accepted ? kTrainDone : kTrainNoTarget;
    if (accepted) {
        trained->valid = 1;
        // Symmetries are looked for only when the match filter will use them, and then a target
        // that fails verification is not handed over.
        if (parameters.matchFilterMode == kFilterWithSymmetries) {
            const int code = verifyTarget(album, parameters, *trained, &results.limits);
            if (code == kVerifyNoMemory)
                status = kTrainNoMemory;
            else if (code == kVerifyRegionFailed)
                status = kTrainRegionFailed;
            else if (code != kVerifyDone)
                status = kTrainNoTarget;
        }
    }
    if (status == kTrainDone && !target.assign(*trained))
        status = kTrainNoMemory;
    delete trained;
    results.matches.count = 0;
    results.nearMatches.count = 0;
    results.status = status;
}

} // namespace VC
