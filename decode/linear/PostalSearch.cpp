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

constexpr int32_t kCandidateCapacity = 15;
constexpr int32_t kIntelligentMailCount = 65;
constexpr int32_t kTooManyIntelligentMailBars = 68;
constexpr int32_t kLeastIntelligentMailScore = 50;
constexpr int32_t kLeastPostalScore = 10;
constexpr int64_t kLeastRefinedSquaredLength = 100;

// What tells the postal locators apart.
struct Locator {
    bool centred;
    bool euclidean;
    // The count a probe must reach, given the best so far.
    int32_t (*countToBeat)(int32_t best);
    // Whether a probe's count replaces the best; `refined` for the probe
    // along the refined row.
    bool (*better)(int32_t count, int32_t best, bool refined);
};

int32_t postnetCountToBeat(int32_t best) {
    return best - 1;
}
bool postnetBetter(int32_t count, int32_t best, bool refined) {
    return refined ? count >= best : count > best;
}
int32_t intelligentMailCountToBeat(int32_t best) {
    return best;
}
bool intelligentMailBetter(int32_t count, int32_t best, bool refined) {
    const int32_t nearer = std::abs(count - kIntelligentMailCount);
    const int32_t was = std::abs(best - kIntelligentMailCount);
    if (refined)
        return count >= best && nearer <= was;
    return count > best && count < kTooManyIntelligentMailBars && nearer < was;
}

constexpr Locator kPostnetLocator = {false, false, postnetCountToBeat, postnetBetter};
constexpr Locator kIntelligentMailLocator = {true, true, intelligentMailCountToBeat,
                                             intelligentMailBetter};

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
    int32_t best = 0;
    BarRowProbe kept{};
    for (int32_t i = 0; i < count; ++i) {
        const PostalCandidate& c = engine.postalSearch.candidates[i];
        if (c.score < kLeastCandidateScore)
            continue;
        BarRowProbe probe{};
        const int32_t found = probeWith(engine, locator, {c.row, c.column}, c.rowPart, c.columnPart,
                                        c.score, best, 1, 3, 4, probe);
        if (engine.timeLimitReached())
            return 0;
        if (found > 0 && locator.better(found, best, false)) {
            best = found;
            kept = probe;
        }
    }
    if (best == 0)
        return 0;
    auto refine = [&](BarRowProbe& row) {
        if (locator.euclidean)
            engine.refineRowEndsLong(row.first, row.last);
        else
            engine.refineRowEnds(row.first, row.last);
    };
    refine(kept);
    if (engine.timeLimitReached() ||
        squaredDistance(kept.first, kept.last) < kLeastRefinedSquaredLength)
        return 0;

    // Once more along the refined row, from its middle.
    int32_t rowPart = kept.last.row - kept.first.row;
    int32_t columnPart = kept.last.column - kept.first.column;
    scaleDirection(rowPart, columnPart, kUnit256);
    const ImagePoint middle = {(kept.first.row + kept.last.row) / 2,
                               (kept.first.column + kept.last.column) / 2};
    BarRowProbe again{};
    const int32_t found = probeWith(engine, locator, middle, rowPart, columnPart, best, best, 7, 1,
                                    kept.pitch / 16 + 1, again);
    if (found > 0 && locator.better(found, best, true)) {
        best = found;
        kept = again;
        refine(kept);
    }
    if (engine.timeLimitReached())
        return 0;
    first = kept.first;
    last = kept.last;
    pitch = kept.pitch;
    return best;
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

bool LinearDecoder::searchPostal() {
    if (headerStatus > kHeaderSearching)
        headerStatus = kHeaderSearching;
    grading.clearFallback();
    grading.beginSlot(resultCount);
    // The third postal kind has no decoder, so its locator is not run.
    const bool postnet = symbologyFlags == symbologyFlag(kPostnet);
    if ((!postnet && symbologyFlags != symbologyFlag(kIntelligentMail)) ||
        resultCount >= kMaxResults)
        return false;

    const int32_t firstColumn = std::min(active.firstColumn, active.lastColumn);
    const int32_t lastColumn = std::max(active.firstColumn, active.lastColumn);
    const int32_t firstRow = std::min(active.firstRow, active.lastRow);
    const int32_t lastRow = std::max(active.firstRow, active.lastRow);
    ImagePoint first{};
    ImagePoint last{};
    int32_t pitch = 0;
    const int32_t score =
        postnet ? locatePostnetRow(firstColumn, firstRow, lastColumn, lastRow, first, last, pitch)
                : locateIntelligentMailRow(firstColumn, firstRow, lastColumn, lastRow, first, last,
                                           pitch);
    if (timeLimitReached() || score < (postnet ? kLeastPostalScore : kLeastIntelligentMailScore))
        return false;

    if (headerStatus > kHeaderDecoding)
        headerStatus = kHeaderDecoding;
    line.smallBars = 0;
    int32_t length = 0;
    if (sampleSegment(first.column, first.row, last.column, last.row, 2 * pitch, 2 * pitch,
                      length) == 0 ||
        timeLimitReached())
        return false;
    length = std::clamp(length, 1, kMaxNarrowLength);

    // The contrast of the row, without the reach beyond its ends.
    int32_t* histogram = search.histogram;
    std::fill_n(histogram, kGreyLevels, 0);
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

    slot.status = checkValid == kCheckFailed ? kResultCheckFailed
                  : quietZoneMet != 0        ? kResultRead
                                             : kResultNoQuietZone;
    makeAimId(value, slot);
    ++resultCount;
    // The header tells the caller how the read went, a failed check included.
    headerStatus = slot.status;
    return true;
}
