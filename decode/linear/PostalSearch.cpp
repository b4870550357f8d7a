// The postal bar-row search: postal bars differ in height, not width, so the
// row of bars is located first (blocks scored by their edges, merged along
// lines, probed for regularly spaced bars, their ends refined) and then read
// with one scan line through it.
#include "decode/linear/LinearDecoder.h"
#include "decode/linear/PostalSearchSteps.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using PostalSearchSteps::kLeastCandidateScore;
using PostalSearchSteps::kUnit256;
using PostalSearchSteps::scaleDirection;

namespace {

// Turns a chosen region of the image into at most one stored postal result. searchPostal picks a
// Locator by the enabled symbology, and locateRow uses it to probe the candidates, keep the best
// run of bars, refine its ends and probe once more along the refined row. The row's ends and pitch
// then steer the sampling, and the sampled line is decoded into the slot at resultCount. Work
// passes through the engine's shared state (postalSearch, line, search.histogram, decoded), so the
// steps depend on their order. A reached time limit or a failed step ends the search without a new
// result.
constexpr int32_t kCandidateCapacity = 15;
constexpr int32_t kIntelligentMailCount = 65;
// An exclusive bound: nearerTo takes 67 bars in the first pass and refuses 68.
constexpr int32_t kTooManyIntelligentMailBars = 68;
// Works out as min(52 + 3, 98) = 55, so 54 bars is the most a first probe may count.
constexpr int32_t kTooManyTargetBars = std::min(kTargetBarCount + 3, 98);
constexpr int32_t kLeastIntelligentMailScore = 50;
constexpr int32_t kLeastPostalScore = 10;

// What tells the postal locators apart.
struct Locator {
    bool centred;
    // Moves both ends in place, so the row's direction and middle must be worked out again
    // afterwards.
    void (LinearDecoder::*refine)(ImagePoint& first, ImagePoint& last);
    // How far apart the refined ends must lie, squared.
    int64_t leastRefinedSquaredLength;
    // Whether candidates too weak to probe, or whose probe found nothing,
    // leave the candidate list.
    bool dropsFruitless;
    // The count a probe must reach, given the best so far.
    int32_t (*countToBeat)(int32_t best);
    // Whether a probe's count replaces the best; `refined` for the probe
    // along the refined row.
    bool (*better)(int32_t count, int32_t best, bool refined);
};

// Gives -1 while nothing has been found. The bound only steers the probe; better still decides
// whether its count is kept.
int32_t oneShortOfBest(int32_t best) {
    return best - 1;
}
int32_t theBest(int32_t best) {
    return best;
}
// On a tie the earlier candidate stays, but the probe along the refined row wins, since its line
// is the better placed one.
bool postnetBetter(int32_t count, int32_t best, bool refined) {
    return refined ? count >= best : count > best;
}
// Rows of a known bar count: the count nearest it wins, and a row of a few
// bars more is some other row.
bool nearerTo(int32_t target, int32_t tooMany, int32_t count, int32_t best, bool refined) {
    const int32_t nearer = std::abs(count - target);
    const int32_t was = std::abs(best - target);
    // The refined probe is not held to tooMany; the distance to the target limits it instead. With
    // target 65 and best 63, a count of 67 passes (2 against 2) and 68 does not.
    if (refined)
        return count >= best && nearer <= was;
    // From best 60 a count of 66 wins, being 1 off the target instead of 5; a later 67 is 2 off
    // and loses. The count must also grow, so a row above the target is never exchanged for a
    // shorter one.
    return count > best && count < tooMany && nearer < was;
}
bool intelligentMailBetter(int32_t count, int32_t best, bool refined) {
    return nearerTo(kIntelligentMailCount, kTooManyIntelligentMailBars, count, best, refined);
}
bool targetCountBetter(int32_t count, int32_t best, bool refined) {
    return nearerTo(kTargetBarCount, kTooManyTargetBars, count, best, refined);
}

// The least squared length of 100 means ends at least 10 pixels apart; the 40 of
// kTargetCountLocator means a little over 6.
constexpr Locator kPostnetLocator = {
    false, &LinearDecoder::refineRowEnds, 100, false, oneShortOfBest, postnetBetter};
constexpr Locator kIntelligentMailLocator = {
    true, &LinearDecoder::refineRowEndsLong, 100, false, theBest, intelligentMailBetter};
constexpr Locator kTargetCountLocator = {
    true, &LinearDecoder::refineRowEndsTarget, 40, true, oneShortOfBest, targetCountBetter};

int32_t probeWith(LinearDecoder& engine, const Locator& locator, ImagePoint at, int32_t rowPart,
                  int32_t columnPart, int32_t score, int32_t best, int32_t offsets, int32_t turns,
                  int32_t step, BarRowProbe& result) {
    const int32_t toBeat = locator.countToBeat(best);
    return locator.centred ? engine.probeBarRowCentred(at.row, at.column, rowPart, columnPart,
                                                       score, toBeat, offsets, turns, step, result)
                           : engine.probeBarRow(at.row, at.column, rowPart, columnPart, score,
                                                toBeat, offsets, turns, step, result);
}

int32_t locateRow(LinearDecoder& engine, const Locator& locator, int32_t firstColumn,
                  int32_t firstRow, int32_t lastColumn, int32_t lastRow, ImagePoint& first,
                  ImagePoint& last, int32_t& pitch) {
    const int32_t count =
        engine.findPostalCandidates(firstColumn, firstRow, lastColumn, lastRow, kCandidateCapacity);
    PostalSearchState& p = engine.postalSearch;
    int32_t best = 0;
    BarRowProbe kept{};
    int32_t remaining = 0;
    for (int32_t i = 0; i < count; ++i) {
        // Copied because the loop compacts the same array in place; remaining never passes i, so
        // no unread candidate is overwritten.
        const PostalCandidate c = p.candidates[i];
        int32_t found = 0;
        if (c.score >= kLeastCandidateScore) {
            BarRowProbe probe{};
            found = probeWith(engine, locator, {c.row, c.column}, c.rowPart, c.columnPart, c.score,
                              best, 1, 3, 4, probe);
            if (engine.timeLimitReached())
                return 0;
            if (found > 0 && locator.better(found, best, false)) {
                best = found;
                kept = probe;
            }
        }
        // A candidate too weak to probe still has found at 0, so this one test covers both kinds
        // of fruitless candidate.
        if (!locator.dropsFruitless || found != 0)
            p.candidates[remaining++] = c;
    }
    p.candidateCount = remaining;
    if (best == 0)
        return 0;
    auto refine = [&](BarRowProbe& row) { (engine.*locator.refine)(row.first, row.last); };
    refine(kept);
    // The length test also ensures that the two ends differ, so the direction taken from them
    // below is not zero.
    if (engine.timeLimitReached() ||
        squaredDistance(kept.first, kept.last) < locator.leastRefinedSquaredLength)
        return 0;

    // Once more along the refined row, from its middle.
    int32_t rowPart = kept.last.row - kept.first.row;
    int32_t columnPart = kept.last.column - kept.first.column;
    // Brings the direction to the units the candidates use: ends 30 rows and 200 columns apart
    // give 38 and 256.
    scaleDirection(rowPart, columnPart, kUnit256);
    const ImagePoint middle = {(kept.first.row + kept.last.row) / 2,
                               (kept.first.column + kept.last.column) / 2};
    BarRowProbe again{};
    // The step grows with the pitch found, and the added 1 keeps it above zero: a pitch of 40
    // gives 3, one of 10 gives 1.
    const int32_t found = probeWith(engine, locator, middle, rowPart, columnPart, best, best, 7, 1,
                                    kept.pitch / 16 + 1, again);
    if (found > 0 && locator.better(found, best, true)) {
        best = found;
        kept = again;
        // The new probe brings its own unrefined ends. If it was refused, the ends refined earlier
        // stand.
        refine(kept);
    }
    if (engine.timeLimitReached())
        return 0;
    // The outputs are written only here, so a return of 0 leaves the caller's values untouched.
    first = kept.first;
    last = kept.last;
    pitch = kept.pitch;
    return best;
}

// The locator of the selection, and the least score its row must have; none
// for a mixture of postal kinds.
struct SelectedLocator {
    const Locator* locator;
    // Compared with the bar count locateRow returns; as it is above zero for each locator, a row
    // not found fails the same test.
    int32_t leastScore;
};

SelectedLocator locatorOf(uint32_t flags) {
    // Compares the whole flag word, so a second enabled symbology makes every test fail.
    if (flags == symbologyFlag(kPostnet))
        return {&kPostnetLocator, kLeastPostalScore};
    if (flags == symbologyFlag(kIntelligentMail))
        return {&kIntelligentMailLocator, kLeastIntelligentMailScore};
    if (flags == symbologyFlag(kThirdPostalLocator))
        return {&kTargetCountLocator, kLeastPostalScore};
    return {nullptr, 0};
}

} // namespace

int32_t LinearDecoder::locatePostnetRow(int32_t firstColumn, int32_t firstRow, int32_t lastColumn,
                                        int32_t lastRow, ImagePoint& first, ImagePoint& last,
                                        int32_t& pitch) {
    return locateRow(*this, kPostnetLocator, firstColumn, firstRow, lastColumn, lastRow, first,
                     last, pitch);
}

int32_t LinearDecoder::locateIntelligentMailRow(int32_t firstColumn, int32_t firstRow,
                                                int32_t lastColumn, int32_t lastRow,
                                                ImagePoint& first, ImagePoint& last,
                                                int32_t& pitch) {
    return locateRow(*this, kIntelligentMailLocator, firstColumn, firstRow, lastColumn, lastRow,
                     first, last, pitch);
}

int32_t LinearDecoder::locateTargetCountRow(int32_t firstColumn, int32_t firstRow,
                                            int32_t lastColumn, int32_t lastRow, ImagePoint& first,
                                            ImagePoint& last, int32_t& pitch) {
    return locateRow(*this, kTargetCountLocator, firstColumn, firstRow, lastColumn, lastRow, first,
                     last, pitch);
}

bool LinearDecoder::searchPostal() {
    if (headerStatus > kHeaderSearching)
        headerStatus = kHeaderSearching;
    grading.clearFallback();
    grading.beginSlot(resultCount);
    const SelectedLocator selected = locatorOf(symbologyFlags);
    if (selected.locator == nullptr || resultCount >= kMaxResults)
        return false;

    // The active region's corners may come in either order; the search gets them sorted.
    const int32_t firstColumn = std::min(active.firstColumn, active.lastColumn);
    const int32_t lastColumn = std::max(active.firstColumn, active.lastColumn);
    const int32_t firstRow = std::min(active.firstRow, active.lastRow);
    const int32_t lastRow = std::max(active.firstRow, active.lastRow);
    ImagePoint first{};
    ImagePoint last{};
    int32_t pitch = 0;
    const int32_t score = locateRow(*this, *selected.locator, firstColumn, firstRow, lastColumn,
                                    lastRow, first, last, pitch);
    if (timeLimitReached() || score < selected.leastScore)
        return false;

    if (headerStatus > kHeaderDecoding)
        headerStatus = kHeaderDecoding;
    line.smallBars = 0;
    int32_t length = 0;
    // Takes column before row, unlike the probes. The line reaches two pitches past each end,
    // which the histogram below leaves out again.
    if (sampleSegment(first.column, first.row, last.column, last.row, 2 * pitch, 2 * pitch,
                      length) == 0 ||
        timeLimitReached())
        return false;
    // The lower bound of 1 keeps the division by length below from dividing by zero.
    length = std::clamp(length, 1, kMaxNarrowLength);

    // The contrast of the row, without the reach beyond its ends.
    int32_t* histogram = search.histogram;
    std::fill_n(histogram, kGreyLevels, 0);
    // With a pitch of 10 and 300 samples, samples 21 to 278 are counted.
    const int32_t from = 2 * pitch + 1;
    const int32_t to = line.sampleCount - 2 * pitch - 1;
    for (int32_t i = std::max(from, 0); i < std::min(to, line.sampleCount); ++i)
        ++histogram[std::clamp(line.samples[i] / (kSampleScale * length), 0, kGreyLevels - 1)];
    int32_t contrast = 0;
    segmentContrast(line.sampleCount - 4 * pitch, histogram, contrast);

    candidateExtent = kEmptyCandidateExtent;
    candidateFlag = 0;
    float decodability = -1.0f;
    uint8_t quietZoneMet = 0;
    uint8_t checkValid = 0;
    const int32_t value =
        decodeSampledLine(contrast, length, decodability, quietZoneMet, checkValid);
    if (value < 0)
        return false;

    ImagePoint start{};
    ImagePoint end{};
    stretchEndPoints(start, end);
    // decodePostnet writes the corners into slots[resultCount] while decoding, so resultCount must
    // not move before the rest of the slot is filled.
    LinearResultSlot& slot = slots[resultCount];
    storeSlotText(slot, decoded.text, decoded.length);
    if (active.grading) {
        measureElementExtremes(length);
        grading.addPostalScan(kLineDecoded, 0);
        if (symbologyOf(value) == kIntelligentMail)
            measurePostalBarLevels(run.reversed != 0, kIntelligentMailBars);
    } else {
        grading.addDecodeOnly(kLineDecoded, 0);
    }
    grading.recordScanLine(0, quietZoneMet, checkValid, start.column, start.row, end.column,
                           end.row, decoded.text, decoded.length);

    // A failed check outranks the quiet zone. The symbol still counts as a result: decodePostnet
    // returns kPostnet with its text even when the digit sum is, say, 31 rather than 30.
    slot.status = checkValid == kCheckFailed ? kResultCheckFailed
                  : quietZoneMet != 0        ? kResultRead
                                             : kResultNoQuietZone;
    makeAimId(value, slot);
    ++resultCount;
    // The header tells the caller how the read went, a failed check included.
    headerStatus = slot.status;
    return true;
}
