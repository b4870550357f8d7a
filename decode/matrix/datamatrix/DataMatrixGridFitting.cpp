/*
 * Drives one candidate from rough corners to a decode value in at most two looks. The first look
 * refines the sides coarse to fine, finds the L, estimates the grid, and samples it only if it
 * fits well enough; the second repeats this from corners rebuilt out of the arms and clock tracks.
 * The steps share the engine's candidate, so their order matters: each reads the corners, grid or
 * fit the one before left there. The timer is polled between steps, and a time-out ends the work
 * with kNotDecoded.
 */
#include "decode/matrix/datamatrix/DataMatrixGridFitting.h"

#include "decode/matrix/datamatrix/DataMatrixEdgeSearch.h"
#include "decode/matrix/datamatrix/DataMatrixFinder.h"
#include "decode/matrix/datamatrix/DataMatrixGridEstimate.h"
#include "decode/matrix/datamatrix/DataMatrixResults.h"
#include "decode/matrix/datamatrix/DataMatrixSampling.h"

#include <algorithm>
#include <iterator>

namespace DataMatrix {

namespace {

// An arm of 720 gives a search scale of 0.5; below 288 the floor of 0.2 takes over, so steps stop
// shrinking with the symbol.
constexpr float kSearchScaleBase = 1440.0f;
constexpr float kLeastSearchScale = 0.2f;
constexpr float kEdgeThresholdRaise = 1.1f;
constexpr float kLastRefinementRange = 0.7f;
// Lower than the limit of 40 up to which estimateGrid still searches offsets, so a grid starting
// at 38 can be moved under 35 and sampled.
constexpr float kSampledFit = 35.0f;
constexpr float kCornersMoved = 20.0f; // squared pixels over the four corners
constexpr int32_t kSecondExtractionModes[] = {2, 4};

struct Refinement {
    float step;
    float range;
    float threshold;
};

// The sides move in ever finer steps; each pass must leave sound corners.
bool refineAll(DataMatrixDecoder& engine, int32_t firstSide, const Refinement* passes,
               int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const int32_t sound =
            refineSides(engine, firstSide, passes[i].step, passes[i].range, passes[i].threshold);
        if (sound < 1 || engine.timer.expired)
            return false;
    }
    return true;
}

bool takesSecondExtraction(const DataMatrixDecoder& engine) {
    return std::find(std::begin(kSecondExtractionModes), std::end(kSecondExtractionModes),
                     engine.config.speedMode) != std::end(kSecondExtractionModes);
}

// Samples the grid into bits and decodes them, with the clock-track
// alignment as a second try where the speed mode allows it.
int32_t extractAndDecode(DataMatrixDecoder& engine) {
    const int32_t methods = takesSecondExtraction(engine) ? kSecondExtraction : kFirstExtraction;
    int32_t value = kNotDecoded;
    // A value of 0 is a success with nothing repaired, so only a negative one leads to the next
    // method.
    for (int32_t method = kFirstExtraction; method <= methods && value < 0; ++method) {
        if (extractBits(engine, method))
            value = decodeGrid(engine);
        else if (!engine.timer.expired)
            recordOutcome(engine, kDataMatrixNoGrid);
        if (engine.timer.checkpoint())
            return kNotDecoded;
    }
    return value;
}

float squaredMovement(const Point (&before)[4], const Point (&after)[4]) {
    float moved = 0;
    for (int32_t i = 0; i < 4; ++i) {
        const Point d = after[i] - before[i];
        moved += d.row * d.row + d.column * d.column;
    }
    return moved;
}

// The second look: the arms stretched to their ends, the fourth corner put
// where the clock tracks meet, and the clock sides refined again.
bool prepareSecondPass(DataMatrixDecoder& engine, float longestArm, float scale) {
    Point* c = engine.candidate.working;
    if (!extendArms(engine))
        return false;
    // Completes the parallelogram from the corner of the L, c[1]: with c[1] at (0, 0), c[0] at (0,
    // 90) and c[2] at (80, 0) it gives (80, 90). It needs the arms already extended, and is the
    // start refineClockCorner works from.
    c[3] = c[2] + c[0] - c[1];
    refineClockCorner(engine);
    if (engine.timer.checkpoint())
        return false;
    const float fraction = engine.thresholdFraction * kEdgeThresholdRaise;
    const Refinement sound[] = {{1.5f, longestArm / 4, fraction}, {6 * scale, longestArm / 4, fraction}};
    if (!refineAll(engine, 2, sound, 2))
        return false;
    if (refineSides(engine, 2, 3 * scale, 10, fraction) <= 0 || engine.timer.expired)
        return false;
    // The result is ignored: this finest pass, at the unraised threshold, cannot reject the
    // candidate.
    refineSides(engine, 0, scale, kLastRefinementRange, engine.thresholdFraction);
    return !engine.timer.checkpoint();
}

} // namespace

int32_t fitAndDecode(DataMatrixDecoder& engine) {
    Candidate& candidate = engine.candidate;
    if (engine.timer.checkpoint())
        return kNotDecoded;
    candidate.fitError = kUnmeasuredFit;
    if (!passesSanityTest(engine) || engine.timer.checkpoint())
        return kNotDecoded;
    candidate.rows = -1;
    candidate.columns = -1;
    const Point* c = candidate.working;
    const float longestArm = std::max(extent(c[0] - c[1]), extent(c[2] - c[1]));
    const float scale = std::max(longestArm / kSearchScaleBase, kLeastSearchScale);
    const float fraction = engine.thresholdFraction * kEdgeThresholdRaise;
    // With a scale of 0.5 the steps are 1.5, 4, 2.5 and 1.5, followed by the separate pass at 0.5
    // below.
    const Refinement first[] = {{1.5f, longestArm / 8, fraction},
                                {8 * scale, longestArm / 4, fraction},
                                {5 * scale, 20, fraction},
                                {3 * scale, 10, fraction}};
    if (!refineAll(engine, 0, first, 4)) {
        candidate.stage = kStageNone;
        return kNotDecoded;
    }
    refineSides(engine, 0, scale, kLastRefinementRange, engine.thresholdFraction);
    if (engine.timer.checkpoint())
        return kNotDecoded;

    int32_t value = kNotDecoded;
    bool secondPass = false;
    Point saved[4];
    for (;;) {
        if (engine.timer.checkpoint())
            return kNotDecoded;
        if (!identifyFinder(engine)) {
            candidate.stage = kStageNone;
            if (engine.timer.expired)
                return kNotDecoded;
            // A more telling outcome recorded earlier is not overwritten by a missing finder.
            if (engine.best.status == kDataMatrixNothingFound || engine.best.status == kDataMatrixNoGrid)
                recordOutcome(engine, kDataMatrixNoGrid);
            break;
        }
        if (engine.timer.checkpoint() || !estimateGrid(engine) || engine.timer.checkpoint())
            return kNotDecoded;
        if (candidate.fitError >= kSampledFit)
            recordOutcome(engine, kDataMatrixNotAnEcc200Grid);
        else
            value = extractAndDecode(engine);
        if (engine.timer.checkpoint())
            return kNotDecoded;
        if (value >= 0 || secondPass)
            break;
        secondPass = true;
        // Kept both to measure how far the second look moves the corners and to put them back
        // afterwards.
        std::copy(candidate.working, candidate.working + 4, saved);
        if (!prepareSecondPass(engine, longestArm, scale)) {
            if (engine.timer.expired)
                return kNotDecoded;
            candidate.stage = kStageNone;
            break;
        }
        // Nearly unmoved corners would only repeat a rejected fit: four corners moved 2 pixels
        // each sum to 16 and stop here, 2.5 pixels each sum to 25 and go on. A grid that was
        // sampled but not decoded gets its second look however little moved.
        if (squaredMovement(saved, candidate.working) <= kCornersMoved &&
            candidate.fitError >= kSampledFit)
            break;
    }
    // The working corners return to those of the first look even when the second one decoded.
    if (secondPass)
        std::copy(saved, saved + 4, candidate.working);
    return candidate.stage == kStageNone ? kNotDecoded : value;
}

} // namespace DataMatrix
