/*
 * Turns one image's candidate map into recorded symbols. The polarity mode selects the cell
 * classes to map, the map is walked outward from its centre in two passes, and a cell of a wanted
 * class is grown into a region, completed to four pixel corners, given a polarity, then fitted and
 * decoded. These steps share engine.candidate, so a result must be recorded or kept as a near miss
 * before the next cell is tried. A CellStep carries the reason for stopping back to the run, which
 * uses it to decide whether near misses are retried and the results finished.
 */
#include "decode/matrix/datamatrix/DataMatrixSearch.h"

#include "decode/matrix/datamatrix/DataMatrixCandidateMap.h"
#include "decode/matrix/datamatrix/DataMatrixGridFitting.h"
#include "decode/matrix/datamatrix/DataMatrixLineSampling.h"
#include "decode/matrix/datamatrix/DataMatrixNearMisses.h"

#include <algorithm>

namespace DataMatrix {

namespace {

constexpr int32_t kDarkModulesOnly = 1;
constexpr int32_t kLightModulesOnly = 2;
constexpr int32_t kLeastImageSide = 10;
constexpr int32_t kShortestMixedSide = 12;
constexpr uint8_t kLightGrey = 128;
constexpr float kPolarityOffsets[] = {2.0f, 5.0f};
// Speed modes that keep the near misses for a retry.
constexpr int32_t kNearMissRetry = 3;
constexpr int32_t kNearMissRetryAndSecondExtraction = 4;

// Which cell classes a polarity mode searches, and the class the second
// pass turns to after each.
struct ClassRule {
    uint8_t mask;
    uint8_t afterDark;
    uint8_t afterLight;
    uint8_t afterMixed;
};

// The mixed class is in every mask because such a region shows its polarity only after growing;
// suitsPolarityMode then drops the ones of the unwanted colour.
ClassRule classRule(int32_t polarityMode) {
    if (polarityMode == kDarkModulesOnly)
        return {kDarkClass | kMixedClass, kDarkClass, kDarkClass, kDarkClass};
    if (polarityMode == kLightModulesOnly)
        return {kLightClass | kMixedClass, kLightClass, kLightClass, kLightClass};
    return {kDarkClass | kLightClass | kMixedClass, kLightClass, kDarkClass, kDarkClass};
}

uint8_t nextClass(const ClassRule& rule, uint8_t current) {
    return current == kDarkClass ? rule.afterDark
                                 : current == kLightClass ? rule.afterLight : rule.afterMixed;
}

bool retriesNearMisses(const DataMatrixDecoder& engine) {
    return engine.config.speedMode == kNearMissRetry ||
           engine.config.speedMode == kNearMissRetryAndSecondExtraction;
}

// The corners found in map cells become pixels; a parallelogram gives the
// fourth when the region showed three.
void completeCandidate(DataMatrixDecoder& engine) {
    Candidate& candidate = engine.candidate;
    Point* c = candidate.working;
    if (candidate.stage == kStageThreeCorners) {
        // c[1] is the corner between the two arms. With c[0] = (10, 2), c[1] = (20, 2) and c[2] =
        // (20, 12) the fourth corner becomes (10, 12).
        c[3] = c[0] + c[2] - c[1];
        candidate.stage = kStageGrid;
    }
    for (Point& p : candidate.working) {
        // A map cell is three pixels wide, so row 5 becomes 15.5. The lower limit lifts a corner
        // in cell 0 to cell 1, pixel 3.5.
        p.row = 3 * std::clamp(p.row, 1.0f, static_cast<float>(engine.rows - 2)) + 0.5f;
        p.column = 3 * std::clamp(p.column, 1.0f, static_cast<float>(engine.columns - 2)) + 0.5f;
    }
}

// Light pixels just outside the arms at c1 against dark ones: outside a
// symbol lies its background.
uint8_t polarityOfMixedRegion(const DataMatrixDecoder& engine) {
    const Point* c = engine.candidate.working;
    const Point first = c[0] - c[1];
    const Point second = c[2] - c[1];
    const int32_t f = static_cast<int32_t>(length(first));
    const int32_t g = static_cast<int32_t>(length(second));
    // The lengths were cut to whole pixels, so each arm needs at least 13. This also keeps the
    // divisions by length below away from zero. The undecided result makes tryCell drop the
    // candidate in every polarity mode.
    if (f <= kShortestMixedSide || g <= kShortestMixedSide)
        return kUndecidedPolarity;
    // Unit vectors pointing out of the symbol: the line beside one arm is shifted against the
    // direction of the other arm.
    const Point awayFromSecond = second * (-1.0f / length(second));
    const Point awayFromFirst = first * (-1.0f / length(first));
    int32_t light = 0;
    int32_t dark = 0;
    for (const float offset : kPolarityOffsets) {
        const int32_t counted =
            countAlongLine(engine, c[1] + awayFromSecond * offset, first, f, kLightGrey, 255) +
            countAlongLine(engine, c[1] + awayFromFirst * offset, second, g, kLightGrey, 255);
        light += counted;
        dark += f + g - counted;
        // The lines two pixels out settle it when one colour has more than twice the other. For
        // arms of 20 and 20, 30 light against 10 dark stops here, while 25 against 15 adds the
        // lines five pixels out to the same totals.
        if (2 * light < dark || 2 * dark < light)
            break;
    }
    // An equal count falls to light modules.
    return dark < light ? kDarkModules : kLightModules;
}

uint8_t candidatePolarity(const DataMatrixDecoder& engine, uint8_t cellClass) {
    if (cellClass == kDarkClass)
        return kDarkModules;
    if (cellClass == kLightClass)
        return kLightModules;
    return polarityOfMixedRegion(engine);
}

// A mode other than the two single-colour ones accepts both decided polarities.
bool suitsPolarityMode(int32_t mode, uint8_t polarity) {
    if (polarity == kUndecidedPolarity)
        return false;
    return !(mode == kDarkModulesOnly && polarity != kDarkModules) &&
           !(mode == kLightModulesOnly && polarity != kLightModules);
}

enum class CellStep {
    Next,
    SearchEnds,
    TimedOut,
    FittingTimedOut,
};

// Takes one cell through growing, fitting and recording. Next covers failure as well as success,
// so the walk goes on after a region that gave no symbol.
CellStep tryCell(DataMatrixDecoder& engine, int32_t row, int32_t column, uint8_t cellClass) {
    if (!growCandidate(engine, row, column, cellClass))
        return CellStep::TimedOut;
    Candidate& candidate = engine.candidate;
    if (candidate.stage == kStageNone)
        return CellStep::Next;
    completeCandidate(engine);
    const uint8_t polarity = candidatePolarity(engine, cellClass);
    if (!suitsPolarityMode(engine.config.polarityMode, polarity))
        return CellStep::Next;
    // The two values are set together, before fitting, so that they always belong to the candidate
    // in hand.
    engine.polarity = polarity;
    engine.polarityComplement = static_cast<uint8_t>(255 - polarity);
    const int32_t value = fitAndDecode(engine);
    // Checked before the value is used, and reported apart from other timeouts, because the run
    // then returns -1 without finishSearch.
    if (engine.timer.expired)
        return CellStep::FittingTimedOut;
    // The stage is read again after fitting; only a failure still at the grid stage is kept.
    if (value < 0 && candidate.stage == kStageGrid && retriesNearMisses(engine))
        offerNearMiss(engine);
    if (engine.timer.checkpoint())
        return CellStep::TimedOut;
    if (value < 0)
        return engine.timer.checkpoint() ? CellStep::TimedOut : CellStep::Next;
    switch (recordSearchedSymbol(engine, value)) {
    case RecordStep::Continue:
        return CellStep::Next;
    case RecordStep::SearchEnds:
        return CellStep::SearchEnds;
    default:
        return CellStep::TimedOut;
    }
}

// The rings around the map's centre, nearest first, twice: the first pass
// takes only cells of the class in hand, the second turns to the class of
// each cell it meets.
CellStep walkRings(DataMatrixDecoder& engine, const ClassRule& rule) {
    const int32_t firstRow = engine.mapFirstRow, lastRow = engine.mapLastRow;
    const int32_t firstColumn = engine.mapFirstColumn, lastColumn = engine.mapLastColumn;
    const int32_t centreRow = (firstRow + lastRow) / 2;
    const int32_t centreColumn = (firstColumn + lastColumn) / 2;
    // Changed only in the second pass, so the whole first pass takes mixed cells alone.
    uint8_t current = kMixedClass;
    for (int32_t pass = 0; pass < 2; ++pass) {
        int32_t top = centreRow, bottom = centreRow, left = centreColumn, right = centreColumn;
        CellStep step = CellStep::Next;
        const auto visit = [&](int32_t i, int32_t j) {
            // Read afresh at each visit, since recording a symbol may have cleared its cells from
            // the map in the meantime.
            const uint8_t classes = engine.mapRows[i][j] & (kDarkClass | kLightClass | kMixedClass);
            if (classes == 0)
                return true;
            if ((classes & current) == 0) {
                if (pass == 0)
                    return true;
                current = nextClass(rule, current);
            }
            step = tryCell(engine, i, j, current);
            return step == CellStep::Next;
        };
        for (int32_t ring = 0;; ++ring) {
            // The last row and column are exclusive. For rows 0 to 10 the centre is 5; bottom
            // stops at 9 after four rings and top at 0 after five. A side that can no longer move
            // is not walked again, while the others go on.
            const bool up = top > firstRow;
            const bool down = bottom < lastRow - 1;
            const bool toLeft = left > firstColumn;
            const bool toRight = right < lastColumn - 1;
            if (!up && !down && !toLeft && !toRight)
                break;
            top -= up ? 1 : 0;
            bottom += down ? 1 : 0;
            left -= toLeft ? 1 : 0;
            right += toRight ? 1 : 0;
            if (ring % 2 == 0 && engine.timer.checkpoint())
                return CellStep::TimedOut;
            for (int32_t j = left; down && j <= right; ++j)
                if (!visit(bottom, j))
                    return step;
            for (int32_t j = left; up && j <= right; ++j)
                if (!visit(top, j))
                    return step;
            for (int32_t i = top; toRight && i <= bottom; ++i)
                if (!visit(i, right))
                    return step;
            for (int32_t i = top; toLeft && i <= bottom; ++i)
                if (!visit(i, left))
                    return step;
        }
    }
    return CellStep::Next;
}

} // namespace

RecordStep recordSearchedSymbol(DataMatrixDecoder& engine, int32_t decodeValue) {
    if (engine.config.maxCodes > 1)
        clearSymbolFromMap(engine);
    const int32_t before = engine.resultsRecorded;
    const RecordStep step = recordDecodedSymbol(engine, decodeValue);
    // Copied only when a record was added, so that the corners stand at the same index as their
    // result.
    if (engine.resultsRecorded > before)
        std::copy(engine.candidate.result, engine.candidate.result + 4, engine.reported[before]);
    return step;
}

int32_t runCandidateSearch(DataMatrixDecoder& engine) {
    // Near misses of an earlier run must not be retried in this one.
    engine.nearMissCount = 0;
    // Both sides must be short to refuse the image; one of 8 x 40 is still searched.
    if (engine.rows < kLeastImageSide && engine.columns < kLeastImageSide)
        return -1;
    const ClassRule rule = classRule(engine.config.polarityMode);
    const MapBuild map =
        engine.timer.checkpoint() ? MapBuild::TimedOut : buildCandidateMap(engine, rule.mask);
    if (map == MapBuild::TimedOut)
        return finishSearch(engine);
    // An empty map has no cell to grow a region from.
    const CellStep step = map == MapBuild::Cells ? walkRings(engine, rule) : CellStep::Next;
    if (step == CellStep::FittingTimedOut)
        return -1;
    // A walk that ended early because enough was recorded still comes here; one that ran out of
    // time goes straight to finishing.
    if (step != CellStep::TimedOut && retriesNearMisses(engine))
        retryNearMisses(engine);
    return finishSearch(engine);
}

} // namespace DataMatrix
