/*
 * Finds the poses of a trained target in one pyramid level's edge image. Edge pixels of the search
 * region are matched against the target's anchors to propose poses; those are scored, merged,
 * climbed to a local best and turned into matches, which are then filtered, rescored against each
 * other and scaled to the region's level. One SearchRun carries the thresholds and the candidate
 * list through these steps. The anchor table must be prepared before the first hypothesis, which
 * reads the rotated anchors and their count from the finder. A search that runs out of time
 * reports no matches.
 */
#include "vision/base/BlockHeap.h"
#include "vision/base/WorkBuffer.h"
#include "vision/geometry/Angle.h"
#include "vision/geometry/EdgeWord.h"
#include "vision/geometry/FixedTrig.h"
#include "vision/images/Album.h"
#include "vision/images/Image.h"
#include "vision/pattern/FeatureFinder.h"
#include "vision/regions/GenericShape.h"
#include "vision/regions/StreakOps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace VC {

namespace {

constexpr int32_t kCandidateCapacity = 500;
constexpr int32_t kNearMatchCapacity = 5;
// The search arms its stopwatch this much short of the tool's budget.
constexpr float kTimeOutMarginMs = 7.0f;
// Smallest rotation range searched, degrees.
constexpr float kNarrowestRangeDegrees = 5.0f;

// With a coarse threshold of 60 these give a start threshold of 30 and a keep threshold of 50;
// with 25 both come down to 25, as neither may exceed the coarse one.
constexpr int32_t kStartQualityLimit = 30;
constexpr int32_t kKeepQualityMargin = 20;
// Two anchors agree when their directions differ by less than this.
constexpr int32_t kAnchorAgreement = 180;

// Candidates closer than these are one (1/512 pixel, 1/512 radian).
constexpr int32_t kMergePosition = 5120;
// 144/512 radian is about 16 degrees and 5120/512 is 10 pixels, the tolerances the match filter
// below uses too. Verification halves both, so poses 8 pixels apart stay two there and become one
// in an ordinary search.
constexpr int32_t kMergeAngle = 144;
constexpr int32_t kVerifyMergePosition = 2560;
constexpr int32_t kVerifyMergeAngle = 72;

// Matches closer than these are one (pixels, degrees).
constexpr float kFilterPosition = 10.0f;
constexpr float kFilterAngle = 16.0f;
constexpr float kVerifyFilterPosition = 5.0f;
constexpr float kVerifyFilterAngle = 8.0f;

// Hill climbing: the pose steps and how far below the best a step may score.
constexpr int32_t kClimbPixel = 512;
constexpr int32_t kClimbAngleReach = 10;
// The slack only lowers the threshold handed to scorePose for its early rejection; a step still
// has to beat the best strictly to be taken.
constexpr int32_t kTranslationSlack = 40;
constexpr int32_t kRotationSlack = 25;

constexpr float kDegreesPerRadian = 180.0f / kPi;

// Best first. The filters below depend on that order: the earlier of two rivals is kept, so it
// must be the better one.
template <class T> void sortByQuality(T* items, int32_t count) {
    // Insertion sort: stable (the earlier of equals stays first) and without
    // allocation, for lists of at most a few hundred.
    for (int32_t i = 1; i < count; ++i) {
        T item = items[i];
        int32_t j = i;
        for (; j > 0 && items[j - 1].quality < item.quality; --j)
            items[j] = items[j - 1];
        items[j] = item;
    }
}

template <class List> void compact(List& list) {
    int32_t kept = 0;
    for (int32_t i = 0; i < list.count; ++i)
        if (!list[i].removed)
            list[kept++] = list[i];
    list.count = kept;
}

// Each axis is tested on its own, so the neighbourhood is a square, limits included. The angle
// difference is wrapped first: 1600 and -1600 differ by 3200, which wraps to -16, and count as
// close.
bool candidatesClose(const CandidatePose& a, const CandidatePose& b, int32_t position,
                     int32_t angle) {
    return std::abs(a.x - b.x) <= position && std::abs(a.y - b.y) <= position &&
           std::abs(wrapAngleDifference(a.angle - b.angle)) <= angle;
}

// Turn between two angles in degrees, 0 to 180.
float degreesApart(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    return d >= 180.0f ? 360.0f - d : d;
}

bool matchesClose(const FloatPoint& position, float angle, const FeatureFindMatch& other,
                  float positionTolerance, float angleTolerance) {
    return std::fabs(position.x - other.position.x) <= positionTolerance &&
           std::fabs(position.y - other.position.y) <= positionTolerance &&
           degreesApart(angle, other.angle) <= angleTolerance;
}

float normalizedDegrees(float degrees) {
    return normalizeAngle(degrees / kDegreesPerRadian) * kDegreesPerRadian;
}

// Does a symmetry of the target, placed at match i, fall on match j?
bool symmetricTwin(const FeatureFindMatch& i, const FeatureFindMatch& j,
                   const MatchList& symmetries, float position, float angle) {
    const float radians = i.angle / kDegreesPerRadian;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    for (int32_t k = 0; k < symmetries.count; ++k) {
        const FeatureFindMatch& sym = symmetries[k];
        // A symmetry's offset belongs to the unturned pattern, so it is turned by the match's
        // angle before it is added. With match i at (100, 50) turned 90 degrees, an offset of (4,
        // 0) lands at (100, 54).
        const FloatPoint placed(i.position.x + c * sym.position.x - s * sym.position.y,
                                i.position.y + s * sym.position.x + c * sym.position.y);
        if (matchesClose(placed, normalizedDegrees(sym.angle + i.angle), j, position, angle))
            return true;
    }
    return false;
}

// Positions here must still be pixels of the target's level, because the tolerances and the
// symmetry offsets are. kFilterNone leaves even the order as found. A removed match no longer
// suppresses others, so in a row of close matches the third can survive when only the second was
// near it.
void filterMatches(MatchList& matches, const MatchList& symmetries, int32_t mode, float position,
                   float angle) {
    if (mode == kFilterNone)
        return;
    sortByQuality(matches.elements, matches.count);
    for (int32_t i = 0; i < matches.count; ++i) {
        if (matches[i].removed)
            continue;
        for (int32_t j = i + 1; j < matches.count; ++j) {
            FeatureFindMatch& later = matches[j];
            if (later.removed)
                continue;
            const bool same =
                mode == kFilterExactDuplicates
                    ? later.position == matches[i].position && later.angle == matches[i].angle
                    : matchesClose(matches[i].position, matches[i].angle, later, position, angle);
            if (same)
                later.removed = 1;
        }
    }
    if (mode == kFilterWithSymmetries) {
        for (int32_t i = 0; i < matches.count; ++i) {
            if (matches[i].removed)
                continue;
            for (int32_t j = i + 1; j < matches.count; ++j)
                if (!matches[j].removed &&
                    symmetricTwin(matches[i], matches[j], symmetries, position, angle))
                    matches[j].removed = 1;
        }
    }
    compact(matches);
}

// Positions are continuous coordinates of the pattern's pivot (a pose places
// a target edge by its offset from the pivot plus half a pixel), and a level-d
// pixel spans 2^d base pixels: the base-level position is 2^d times the
// level's, with no offset.
float toBaseLevel(float value, int32_t d) {
    return value * static_cast<float>(1 << d);
}

// Only the floating point position is scaled; fixedX and fixedY keep the units of the target's
// level. At d = 2 a position of 12.5 becomes 50.
void scaleToBaseLevel(MatchList& matches, int32_t d) {
    for (int32_t i = 0; i < matches.count; ++i) {
        matches[i].position.x = toBaseLevel(matches[i].position.x, d);
        matches[i].position.y = toBaseLevel(matches[i].position.y, d);
    }
}

void splitNearMatches(FeatureFindResults& results, uint32_t minimumQuality) {
    results.nearMatches.count = 0;
    for (int32_t i = 0; i < results.matches.count; ++i) {
        FeatureFindMatch& match = results.matches[i];
        if (static_cast<int64_t>(match.quality) >= static_cast<int64_t>(minimumQuality))
            continue;
        match.removed = 1;
        if (results.nearMatches.count < kNearMatchCapacity)
            results.nearMatches.append(match);
    }
    compact(results.matches);
    for (int32_t i = 0; i < results.nearMatches.count; ++i)
        results.nearMatches[i].removed = 0;
}

int32_t toFixedAngle(float degrees) {
    // 180 degrees gives 1608.49, cut to 1608; 90 degrees gives 804.
    return truncToInt(static_cast<double>(degrees) * kPi / 180.0f * 512.0f);
}

FeatureFindMatch matchFromCandidate(const CandidatePose& candidate) {
    FeatureFindMatch match;
    match.position = FloatPoint(static_cast<float>(candidate.x) / 512.0f,
                                static_cast<float>(candidate.y) / 512.0f);
    // Multiplying by 29335 and shifting by 9 turns 1/512 radian into 1/512 degree, as 29335/512 is
    // about 57.295. An angle of 804 gives 46065, then 89.97 degrees.
    match.angle = static_cast<float>((candidate.angle * 29335) >> 9) / 512.0f;
    match.quality = static_cast<int32_t>(candidate.quality);
    match.fixedX = candidate.x;
    match.fixedY = candidate.y;
    match.fixedAngle = candidate.angle;
    match.fixedPoseValid = 1;
    return match;
}

} // namespace

// State of one search, living in the frame of search(). What the references name must outlive it,
// and search() fills the leading fields by position, so a field inserted before verifying shifts
// the initialisers.
struct FeatureFinder::SearchRun {
    const FeatureFindBladeParameters& parameters;
    const FeatureFindTarget& target;
    GradientImage& gradient;
    FeatureFindResults& results;
    const StreakList& region;
    HeapArray<CandidatePose> candidates;
    bool verifying;
    int32_t lowestAngle = 0;
    int32_t highestAngle = 0;
    int32_t coarse = 0;
    int32_t startThreshold = 0;
    int32_t keepThreshold = 0;
    // Highest quality kept so far. It starts at 0, so the first poses face a low bar, and the bar
    // rises with what is found.
    int32_t best = 0;

    int32_t mergePosition() const { return verifying ? kVerifyMergePosition : kMergePosition; }
    int32_t mergeAngle() const { return verifying ? kVerifyMergeAngle : kMergeAngle; }
};

bool FeatureFinder::timedOut() const {
    return stopwatch.running && stopwatch.elapsedMs() > stopwatch.timeOutMs;
}

namespace {

void setAngleRange(const FeatureFindBladeParameters& parameters, int32_t& lowest,
                   int32_t& highest) {
    float lo = parameters.minimumAngle;
    float hi = parameters.maximumAngle;
    // The negated test also catches a reversed range. 10 to 12 degrees widens to 8.5 to 13.5, and
    // 20 to 10 becomes 12.5 to 17.5.
    if (!(hi - lo >= kNarrowestRangeDegrees)) {
        const float middle = (lo + hi) * 0.5f;
        lo = middle - kNarrowestRangeDegrees * 0.5f;
        hi = middle + kNarrowestRangeDegrees * 0.5f;
    }
    // Beyond half a turn either side every pose is already covered.
    lowest = std::clamp(toFixedAngle(lo), -kAnglePi, kAnglePi);
    highest = std::clamp(toFixedAngle(hi), -kAnglePi, kAnglePi);
}

// The first close entry decides: the pose replaces it when strictly better and is dropped
// otherwise. Only a pose close to none needs a new slot, so a full list can still improve.
void mergeCandidate(HeapArray<CandidatePose>& candidates, const CandidatePose& pose,
                    int32_t position, int32_t angle, LimitFlags& limits) {
    for (int32_t i = 0; i < candidates.count; ++i) {
        if (!candidatesClose(candidates[i], pose, position, angle))
            continue;
        if (pose.quality > candidates[i].quality)
            candidates[i] = pose;
        return;
    }
    if (candidates.isFull()) {
        limits.truncated = true;
        return;
    }
    candidates.append(pose);
}

// Needed although poses were merged on the way in, because a replacement moves an entry. Entries
// at x = 0 and 6000 are apart; a better pose at 3000 replaces the first and is then within 5120 of
// the second.
void removeDuplicateCandidates(HeapArray<CandidatePose>& candidates, int32_t position,
                               int32_t angle) {
    sortByQuality(candidates.elements, candidates.count);
    for (int32_t i = 0; i < candidates.count; ++i) {
        if (candidates[i].removed)
            continue;
        for (int32_t j = i + 1; j < candidates.count; ++j)
            if (!candidates[j].removed &&
                candidatesClose(candidates[i], candidates[j], position, angle))
                candidates[j].removed = 1;
    }
    compact(candidates);
}

} // namespace

// Takes the edge pixel as each anchor in turn. The direction difference gives the turn, the turned
// anchor's offset gives the translation, and one other anchor must agree with the image before a
// full score is spent on the pose.
void FeatureFinder::considerHypotheses(SearchRun& run, int32_t x, int32_t y, uint16_t word) {
    const FeatureFindTarget& target = run.target;
    const int32_t anchors = tableAnchorCount;
    const int32_t direction = edgeDirection(word);
    for (int32_t w = 0; w < anchors; ++w) {
        const int32_t turn = wrapAngleDifference(
            direction - edgeDirection(target.edges[target.firstAnchor + w].edge));
        if (turn < run.lowestAngle || turn > run.highestAngle)
            continue;
        const GradientPoint& placedW = rotatedAnchor(turn, w);
        const int32_t tx = x - placedW.x;
        const int32_t ty = y - placedW.y;
        for (int32_t j = 0; j < anchors; ++j) {
            if (j == w)
                continue;
            const GradientPoint& placedJ = rotatedAnchor(turn, j);
            const int32_t px = placedJ.x + tx;
            const int32_t py = placedJ.y + ty;
            if (!run.gradient.isInside(px, py))
                continue;
            const uint16_t found = run.gradient.row(py)[px];
            if (!isEdgePixel(found) ||
                std::abs(wrapAngleDifference(edgeDirection(placedJ.edge) - edgeDirection(found))) >=
                    kAnchorAgreement)
                continue;
            CandidatePose pose;
            pose.x = tx * 512;
            pose.y = ty * 512;
            pose.angle = turn;
            // best is 0 until something is kept, so the first pose is scored against 0. Accepting
            // q >= best as well lets a pose below keepThreshold in while nothing better is known,
            // which leaves a candidate to report when the pattern shows only faintly.
            if (scorePose(run.gradient, target, std::min(run.best, run.startThreshold), pose,
                          anchors)) {
                const int32_t q = static_cast<int32_t>(pose.quality);
                if (q >= run.keepThreshold || q >= run.best) {
                    mergeCandidate(run.candidates, pose, run.mergePosition(), run.mergeAngle(),
                                   run.results.limits);
                    run.best = std::max(run.best, q);
                }
            }
            // The pose follows from w alone, so another agreeing j would only score the same pose
            // again. The loop ends here whether or not the score sufficed.
            break;
        }
    }
}

// Hill climbing in rounds: one pass over the 3 x 3 pixel neighbourhood, then one over the angles
// from the position just reached. A further round needs a strictly better quality, so equal scores
// cannot keep it going in circles.
void FeatureFinder::refineCandidate(SearchRun& run, CandidatePose& candidate) {
    const int32_t anchors = tableAnchorCount;
    // A pose scoring strictly above the step's best so far becomes its best.
    const auto tryPose = [&](const CandidatePose& pose, int32_t slack, CandidatePose& best) {
        CandidatePose scored = pose;
        const int32_t threshold = static_cast<int32_t>(best.quality) - slack;
        if (scorePose(run.gradient, run.target, threshold, scored, anchors) &&
            scored.quality > best.quality)
            best = scored;
    };
    const auto takeIfBetter = [&](const CandidatePose& best) {
        if (best.quality <= candidate.quality)
            return false;
        candidate = best;
        return true;
    };
    for (;;) {
        CandidatePose best = candidate;
        for (int32_t dy = -kClimbPixel; dy <= kClimbPixel; dy += kClimbPixel) {
            for (int32_t dx = -kClimbPixel; dx <= kClimbPixel; dx += kClimbPixel) {
                CandidatePose pose = candidate;
                pose.x += dx;
                pose.y += dy;
                tryPose(pose, kTranslationSlack, best);
            }
        }
        bool improved = takeIfBetter(best);
        const int32_t first = std::max(candidate.angle - kClimbAngleReach, run.lowestAngle);
        const int32_t last = std::min(candidate.angle + kClimbAngleReach, run.highestAngle);
        best = candidate;
        for (int32_t angle = first; angle <= last; ++angle) {
            CandidatePose pose = candidate;
            pose.angle = angle;
            tryPose(pose, kRotationSlack, best);
        }
        // takeIfBetter stands first so that the short circuit cannot skip it after a successful
        // translation.
        improved = takeIfBetter(best) || improved;
        if (!improved || timedOut())
            return;
    }
}

int FeatureFinder::findCandidates(SearchRun& run) {
    if (prepareAnchorTable(run.target) != 0)
        return kSearchNoMemory;
    run.coarse = featureFindCoarseQuality(
        static_cast<int32_t>(std::min<uint32_t>(run.parameters.minimumQuality, INT32_MAX)));
    run.startThreshold = std::min(run.coarse, kStartQualityLimit);
    run.keepThreshold = std::min(run.coarse, run.startThreshold + kKeepQualityMargin);
    run.best = 0;
    if (run.region.count == 0)
        return kSearchNoRegion;
    setAngleRange(run.parameters, run.lowestAngle, run.highestAngle);

    for (int32_t i = 0; i < run.region.count; ++i) {
        if (timedOut())
            return kSearchTimedOut;
        const Streak& s = run.region[i];
        if (s.row < 0 || s.row >= run.gradient.height)
            continue;
        const uint16_t* row = run.gradient.row(s.row);
        const int32_t last = std::min<int32_t>(s.end, run.gradient.width - 1);
        // Only every other pixel is tried, in a checkerboard: row 10 takes x = 11, 13, row 11
        // takes x = 10, 12. Streak ends are inclusive and are cut to the image first.
        for (int32_t x = std::max<int32_t>(s.start, 0); x <= last; ++x)
            if (((x + s.row) & 1) != 0 && row[x] >= kMediumEdgeBits)
                considerHypotheses(run, x, s.row, row[x]);
    }
    removeDuplicateCandidates(run.candidates, run.mergePosition(), run.mergeAngle());
    for (int32_t i = 0; i < run.candidates.count; ++i) {
        refineCandidate(run, run.candidates[i]);
        if (timedOut())
            return kSearchTimedOut;
    }

    MatchList& matches = run.results.matches;
    // When no candidate beats the coarse threshold, only the first is passed on, the best one
    // before refinement, so that a near match can still be reported.
    bool anyAboveCoarse = false;
    for (int32_t i = 0; i < run.candidates.count; ++i)
        anyAboveCoarse =
            anyAboveCoarse || run.candidates[i].quality > static_cast<uint32_t>(run.coarse);
    for (int32_t i = 0; i < run.candidates.count; ++i) {
        const bool taken =
            anyAboveCoarse ? run.candidates[i].quality > static_cast<uint32_t>(run.coarse) : i == 0;
        if (!taken)
            continue;
        if (matches.isFull()) {
            run.results.limits.truncated = true;
            break;
        }
        matches.append(matchFromCandidate(run.candidates[i]));
    }
    return kSearchDone;
}

namespace {

// Scores the matches in turn on a copy of the edges, each taking away the edges
// it used, so that a weaker match that lives on a better one's edges loses them.
// Without room for the copy the matches stay as found, and the limits say so.
void rescoreMatches(const FeatureFinder& finder, const FeatureFindTarget& target,
                    const GradientImage& gradient, MatchList& matches, int32_t coarse,
                    BlockHeap* heap, LimitFlags& limits) {
    if (matches.count < 2)
        return;
    const int64_t bytes = static_cast<int64_t>(gradient.pixelCount()) * 2;
    const WorkBuffer buffer(heap, bytes);
    if (buffer.data() == nullptr) {
        limits.allocationFailed = true;
        return;
    }
    std::memcpy(buffer.data(), gradient.pixels, static_cast<size_t>(bytes));
    GradientImage copy(buffer.words(), gradient.width, gradient.height);
    // Order matters: an earlier match takes its edges before a later one is scored, and
    // filterMatches has put the better ones first unless it was switched off. A match that falls
    // below the coarse threshold takes nothing, so its edges stay available to those after it.
    for (int32_t i = 0; i < matches.count; ++i) {
        finder.scoreMatch(target, matches[i], copy);
        if (matches[i].quality < coarse)
            matches[i].removed = 1;
        else
            finder.eraseMatchedEdges(matches[i], target, copy);
    }
    compact(matches);
    sortByQuality(matches.elements, matches.count);
}

int rasterizeSearchRegion(const FeatureFindBladeParameters& parameters, int32_t d,
                          StreakList& region) {
    GenericShape shape = parameters.searchRegion;
    shape.downscale(d);
    const int status = shape.rasterize(region);
    if (status == kShapeStreakListFull)
        return kSearchNoMemory;
    return status == kShapeDone ? kSearchDone : kSearchNoRegion;
}

} // namespace

void FeatureFinder::search(Album& album, const FeatureFindBladeParameters& parameters,
                           const FeatureFindTarget& target, FeatureFindResults& results) {
    // A budget of 100 ms with 30 used arms 63 ms, and one already spent arms 0 instead of a
    // negative time. The stopwatch belongs to the finder and outlives a search, so it has to be
    // stopped explicitly when there is no limit.
    if (parameters.timeOutMs >= 0.0f)
        stopwatch.start(std::max(
            0.0,
            static_cast<double>(parameters.timeOutMs - parameters.timeUsedMs - kTimeOutMarginMs)));
    else
        stopwatch.stop();
    results.clear();

    // The region level comes with the parameters; the target must lie at or
    // above it for the region to be scaled down to the target's level.
    const int32_t level = target.level;
    if (!target.isUsable() || parameters.regionLevel < 0 || parameters.regionLevel > level) {
        results.status = kSearchInvalidTarget;
        return;
    }
    const int32_t d = level - parameters.regionLevel;
    // An already valid level is used as it stands. verifyTarget depends on this: it edits the
    // level in place and then calls search().
    if (!album.gradient.isLevelValid(level) &&
        album.gradient.computeLevel(level, album.gray, secondHeap) != 0) {
        results.status = kSearchNoLevel;
        return;
    }
    GradientImage& gradient = album.gradient.levels[level];
    StreakList region(kStreakWorkListCapacity, secondHeap);
    if (region.allocationFailed) {
        results.status = kSearchNoMemory;
        return;
    }
    int status = rasterizeSearchRegion(parameters, d, region);
    const bool verifying = parameters.verifying != 0;
    if (status == kSearchDone) {
        SearchRun run{parameters, target, gradient,
                      results,    region, HeapArray<CandidatePose>(kCandidateCapacity, secondHeap),
                      verifying};
        if (run.candidates.allocationFailed)
            status = kSearchNoMemory;
        else
            status = findCandidates(run);
    }
    if (status == kSearchDone) {
        filterMatches(results.matches, target.symmetries, parameters.matchFilterMode,
                      verifying ? kVerifyFilterPosition : kFilterPosition,
                      verifying ? kVerifyFilterAngle : kFilterAngle);
        // Verification keeps its matches as filtered and in pixels of the target's level, since
        // verifyTarget subtracts the target's centre at that level.
        if (!verifying)
            rescoreMatches(*this, target, gradient, results.matches,
                           featureFindCoarseQuality(static_cast<int32_t>(
                               std::min<uint32_t>(parameters.minimumQuality, INT32_MAX))),
                           secondHeap, results.limits);
        // Has to follow rescoring, which can push a match below the minimum quality.
        splitNearMatches(results, parameters.minimumQuality);
        if (!verifying) {
            scaleToBaseLevel(results.matches, d);
            scaleToBaseLevel(results.nearMatches, d);
        }
    }
    if (status != kSearchDone) {
        results.matches.count = 0;
        results.nearMatches.count = 0;
    }
    results.status = status;
}

} // namespace VC
