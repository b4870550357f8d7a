// The linear scan-line search: a grid of rows and columns from the middle of
// the search area outward; at each segment that looks like bars, a scan line
// across the bars is decoded, the code outlined, read again on ten lines
// across it, judged, and accepted unless it is a code already found.
#include "decode/linear/LinearDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Symbols whose lines are placed a twelfth of their height apart, not an eleventh.
bool isEanOrUpc(int32_t symbology) {
    return symbology == kEan13 || symbology == kEan8 || symbology == kUpcE;
}

int32_t segmentLengthOf(int32_t pixels) {
    if (pixels <= 0)
        return 0;
    // About a quarter of the line: four segments cover it.
    int32_t length = std::max(pixels / kGridSegments, 1);
    const int32_t segments = pixels / length;
    while (segments * length < pixels)
        ++length;
    return length;
}

int32_t roundedWidth(float width) {
    return static_cast<int32_t>(std::lround(width));
}

// What a step of the search ended with.
enum class Probe {
    Next,      // nothing (more) here: go on with the next segment
    Enough,    // the maximum number of codes is reached
    OutOfTime, // the time limit is reached
};

// One candidate: the scan line through a segment's point across its bars,
// decoded as long as it yields codes not read before on it.
class CandidateProbe {
public:
    CandidateProbe(LinearDecoder& engine, const BarDirection& across, int32_t contrastValue)
        : decoder(engine), search(engine.search), direction(across), contrast(contrastValue) {}

    // What every attempt on a candidate begins with.
    static void beginAttempt(LinearDecoder& decoder) {
        if (decoder.headerStatus > kHeaderDecoding)
            decoder.headerStatus = kHeaderDecoding;
        decoder.grading.clearFallback();
    }

    Probe run() {
        int32_t firstLevel = 0;
        for (;;) {
            beginAttempt(decoder);
            decoder.symbologyFlags = search.rememberedFlags;
            decoder.candidateFlag = 1;
            read.value = decoder.decodeAlongDirection(direction, contrast, read.decodability, read.quietZoneMet,
                                                      read.checkValid, read.lineLength, firstLevel);
            decoder.candidateFlag = 0;
            if (decoder.timeLimitReached())
                return Probe::OutOfTime;
            // Only a stretch beyond all read before on this line gives a value.
            if (read.value <= 0)
                return Probe::Next;
            const int32_t codes = decoder.resultCount;
            const int32_t levelRead = decoder.readLevel;
            const Probe outcome = judgeRead();
            if (outcome != Probe::Next)
                return outcome;
            // Until a code is marked the line is sampled as before, and the
            // levels up to the one that read meet again only what they read:
            // the stretch read now lies within the candidate's extent.
            firstLevel = decoder.form == SearchForm::fast && decoder.resultCount == codes ? levelRead + 1 : 0;
        }
    }

private:
    struct Read {
        int32_t value;
        float decodability;
        uint8_t quietZoneMet;
        uint8_t checkValid;
        int32_t lineLength;
    };

    bool singleSymbology() const { return decoder.symbologyNumber != kSeveralSymbologies; }

    // Steps of one read; Next tries the line again.
    Probe judgeRead() {
        const int32_t number = symbologyOf(read.value);
        const bool foreign = singleSymbology() && number != decoder.symbologyNumber;
        decoder.stretchEndPoints(first, last);
        if (decoder.segmentHitsResults(first, last) ||
            (foreign && decoder.segmentHitsForeign(decoder.foreignCount, first, last)))
            return Probe::Next;
        if (decoder.timeLimitReached())
            return Probe::OutOfTime;
        const ImagePoint middle = {(first.row + last.row) / 2, (first.column + last.column) / 2};
        const bool outlined =
            decoder.traceOutline(middle, direction.columnPart, direction.rowPart, first, last, outline);
        if (decoder.timeLimitReached())
            return Probe::OutOfTime;
        if (!outlined || LinearDecoder::outlineShapeAcceptable(number, outline) < 0)
            return Probe::Next;
        keepFirstRead();
        if (foreign) {
            rememberForeign();
            return Probe::Next;
        }
        if (decoder.outlineHitsResults(outline) || decoder.outlineNearResult(outline))
            return Probe::Next;
        return confirmAndAccept(number);
    }

    void keepFirstRead() {
        FirstRead& firstRead = search.firstRead;
        const DecodeBuffer& text = decoder.decoded;
        firstRead.length = std::clamp(text.length, 0, kTextCapacity - 1);
        std::memcpy(firstRead.text, text.text, static_cast<size_t>(firstRead.length));
        firstRead.checkValid = read.checkValid;
        firstRead.elementCount = decoder.run.count;
        LinearDecoder::storeSlotText(decoder.slots[decoder.resultCount], text.text, text.length);
    }

    // A code of another symbology is remembered so later segments over it are
    // skipped; when the list is full the newest replaces the last.
    void rememberForeign() {
        const int32_t at = std::min(decoder.foreignCount, kMaxForeignOutlines - 1);
        decoder.foreignOutlines[at] = outline;
        decoder.foreignCount = at + 1;
    }

    int32_t checkRequired(int32_t number) const {
        switch (number) {
        case kInterleaved2of5: return decoder.active.interleaved2of5Check ? 1 : 0;
        case kCode39: return decoder.active.code39Check ? 1 : 0;
        case kCodabar: return 0; // the engine's Codabar check is never on
        default: return 1;
        }
    }

    Probe confirmAndAccept(int32_t number) {
        // The lines across the code read this symbology alone.
        decoder.symbologyFlags = symbologyFlag(number);
        int32_t selected = 0;
        const int32_t divisions = isEanOrUpc(number) ? 12 : 11;
        if (decoder.placeGradingLines(first, last, outline, divisions, selected) < 0)
            return Probe::Next;

        LinearGradingState& grading = decoder.grading;
        grading.beginSlot(decoder.resultCount);
        if (decoder.active.grading) {
            decoder.measureElementExtremes(read.lineLength);
            grading.addLinearScan(kLineDecoded, read.decodability, selected);
        } else {
            grading.addDecodeOnly(kLineDecoded, selected);
        }
        grading.recordScanLine(selected, read.quietZoneMet, read.checkValid, first.column, first.row, last.column,
                               last.row, decoder.decoded.text, decoder.decoded.length);

        // The other lines are read as far past the symbol as its quiet zones reach.
        const ElementRun& run = decoder.run;
        const int32_t firstExtension = roundedWidth(run.edgePositions[1] - run.edgePositions[0]);
        const int32_t lastExtension =
            roundedWidth(run.edgePositions[run.edgeCount - 1] - run.edgePositions[run.edgeCount - 2]);
        const bool confirmed = decoder.gradeAndConfirmLines(contrast, selected, firstExtension, lastExtension);
        if (decoder.timeLimitReached())
            return Probe::OutOfTime;
        if (!confirmed)
            return Probe::Next;
        const int32_t verdict = grading.verifyCandidate(read.value, checkRequired(number), outline,
                                                        (search.firstRead.elementCount + 1) / 2);
        if (verdict < 0)
            return Probe::Next;

        LinearResultSlot& slot = decoder.slots[decoder.resultCount];
        slot.status = statusOfVerdict(verdict);
        decoder.headerStatus = slot.status;
        LinearDecoder::makeAimId(read.value, slot);
        writeOutline(slot, outline);
        if (++decoder.resultCount >= decoder.active.maxCodes)
            return Probe::Enough;
        // With the code marked, the line now finds the next code along it.
        decoder.markCoverage(outline);
        return Probe::Next;
    }

    LinearDecoder& decoder;
    LinearSearchState& search;
    const BarDirection direction;
    const int32_t contrast;
    Read read = {};
    ImagePoint first = {};
    ImagePoint last = {};
    CodeOutline outline = {};
};

// A line probed before at the same contrast and bar size, with no run read
// on any line since, reads nothing again: the fast form passes over it.
Probe probeCandidate(LinearDecoder& decoder, const BarDirection& direction, int32_t contrast) {
    if (decoder.form == SearchForm::plain ||
        !decoder.clipLineToImage(direction.point.column, direction.point.row, direction.columnPart,
                                 direction.rowPart))
        return CandidateProbe(decoder, direction, contrast).run();
    SeenLines& seen = decoder.search.seenLines;
    const ScanLine& line = decoder.line;
    const int32_t firstRow = line.firstRow;
    const int32_t firstColumn = line.firstColumn;
    const int32_t lastRow = line.lastRow;
    const int32_t lastColumn = line.lastColumn;
    const uint8_t smallBars = line.smallBars;
    if (seen.seen(firstRow, firstColumn, lastRow, lastColumn, smallBars, contrast)) {
        CandidateProbe::beginAttempt(decoder);
        return Probe::Next;
    }
    const Probe outcome = CandidateProbe(decoder, direction, contrast).run();
    if (decoder.runRead != 0)
        seen.forget();
    else if (decoder.pharmacodeRunRead == 0 && outcome == Probe::Next)
        seen.add(firstRow, firstColumn, lastRow, lastColumn, smallBars, contrast);
    return outcome;
}

// The search area: 2 pixels off the first borders, 3 off the last.
SearchArea searchAreaOf(const LinearDecoderConfig& active, int32_t rows, int32_t columns) {
    SearchArea area{};
    area.firstColumn = std::max(2, std::min(active.firstColumn, active.lastColumn));
    area.lastColumn = std::min(columns - 3, std::max(active.firstColumn, active.lastColumn));
    area.firstRow = std::max(2, std::min(active.firstRow, active.lastRow));
    area.lastRow = std::min(rows - 3, std::max(active.firstRow, active.lastRow));
    area.middleColumn = (area.firstColumn + area.lastColumn + 1) / 2;
    area.middleRow = (area.firstRow + area.lastRow + 1) / 2;
    area.columnHalfRange = area.middleColumn - area.firstColumn - 1;
    area.rowHalfRange = area.middleRow - area.firstRow - 1;
    area.rowSegmentLength = segmentLengthOf(area.lastColumn - area.firstColumn + 1);
    area.columnSegmentLength = segmentLengthOf(area.lastRow - area.firstRow + 1);
    return area;
}

} // namespace

int32_t LinearDecoder::decodeSampledLine(int32_t contrast, int32_t lineLength, float& decodability,
                                         uint8_t& quietZoneMet, uint8_t& checkValid, bool resampleAcross,
                                         int32_t firstLevel) {
    if (timeLimitReached())
        return kLineMissed;
    // Strong edges have twice the segment's contrast value in grey levels.
    const int32_t threshold = 10 * contrast * lineLength;
    // A line whose edges at their own extremes read nothing is read again
    // with the edges at the level of their neighbourhood, where a blurred
    // narrow element keeps its width; a line sampled one pixel wide is then
    // sampled again five pixels across, where noise leaves fewer false
    // edges among weak narrow elements. The candidate is judged afresh.
    const CandidateExtent extent = candidateExtent;
    int32_t value = kNothingNew;
    for (const bool resampled : {false, true}) {
        if (resampled) {
            if (!resampleAcross || line.fiveAcross != 0 || sampleScanLine(true) == 0)
                return value;
        }
        for (const EdgeLevel level : {EdgeLevel::extremes, EdgeLevel::neighbourhood}) {
            candidateExtent = extent;
            line.reread = resampled || level != EdgeLevel::extremes ? 1 : 0;
            const bool again = level != EdgeLevel::extremes && form == SearchForm::fast;
            if (!(again ? placeEdgesAgain(level) : extractEdges(threshold, lineLength, level)))
                break;
            const int32_t levelIndex = level == EdgeLevel::extremes ? 0 : 1;
            if (!resampled && levelIndex < firstLevel)
                continue;
            decodability = -1.0f;
            quietZoneMet = 0;
            checkValid = 0;
            value = decodeScanLine(threshold, lineLength, decodability, quietZoneMet, checkValid);
            if (value >= 0 && !resampled)
                readLevel = levelIndex;
            if (value >= 0 || timedOut != 0)
                return value;
            // While no width decoder read a run on the candidate, the
            // record notes whether Pharmacode reads one on the same edges;
            // once it does, the candidate is probed again for it anyway.
            if (recordingPharmacode != 0 && candidateFlag != 0 && runRead == 0 && pharmacodeRunRead == 0 &&
                !resampled)
                notePharmacodeRun(level, threshold, lineLength);
        }
    }
    return value;
}

// Only on a candidate's first reading, where nothing was read on it before.
void LinearDecoder::notePharmacodeRun(EdgeLevel level, int32_t threshold, int32_t lineLength) {
    const uint32_t flags = symbologyFlags;
    const CandidateExtent extent = candidateExtent;
    // The edges stand where this level placed them; the dispatcher moved
    // only the lists, amplitudes and marks.
    restoreExtractedLists(level != EdgeLevel::extremes);
    if (!timeLimitReached()) {
        symbologyFlags = symbologyFlag(kPharmacode);
        candidateExtent = kEmptyCandidateExtent;
        float decodability = -1.0f;
        uint8_t quietZoneMet = 0;
        uint8_t checkValid = 0;
        // A run too short to count for the candidate ends nothing there.
        if (decodeScanLine(threshold, lineLength, decodability, quietZoneMet, checkValid) >= 0)
            pharmacodeRunRead = 1;
        runRead = 0;
    }
    symbologyFlags = flags;
    candidateExtent = extent;
}

int32_t LinearDecoder::decodeAlongDirection(const BarDirection& direction, int32_t contrast, float& decodability,
                                            uint8_t& quietZoneMet, uint8_t& checkValid, int32_t& lineLength,
                                            int32_t firstLevel) {
    if (firstLevel > 1)
        return kNothingNew;
    if (!clipLineToImage(direction.point.column, direction.point.row, direction.columnPart, direction.rowPart))
        return kLineMissed;
    sampleScanLine();
    lineLength = std::min(std::max(std::abs(line.lastRow - line.firstRow), std::abs(line.lastColumn - line.firstColumn)),
                          kMaxNarrowLength);
    return decodeSampledLine(contrast, lineLength, decodability, quietZoneMet, checkValid, false, firstLevel);
}

int32_t LinearDecoder::decodeSegmentLine(ImagePoint first, ImagePoint last, int32_t firstExtension,
                                         int32_t lastExtension, int32_t contrast, float& decodability,
                                         uint8_t& quietZoneMet, uint8_t& checkValid, int32_t& lineLength) {
    if (sampleSegment(first.column, first.row, last.column, last.row, firstExtension, lastExtension, lineLength) == 0)
        return kLineMissed;
    lineLength = std::clamp(lineLength, 1, kMaxNarrowLength);
    const int32_t value = decodeSampledLine(contrast, lineLength, decodability, quietZoneMet, checkValid, true);
    if (value == kNoSymbol && active.grading) {
        // A line that read nothing is graded whole, as one stretch.
        const int32_t m = run.edgeCount;
        std::memmove(run.edgePositions + 1, run.edgePositions, sizeof(float) * m);
        std::memmove(run.edgeIndices + 1, run.edgeIndices, sizeof(int32_t) * m);
        run.edgePositions[0] = 0.0f;
        run.edgePositions[m + 1] = static_cast<float>(line.sampleCount - 1);
        run.edgeIndices[0] = run.edgeIndices[m + 1] = kNoEdge;
        run.edgeCount = m + 2;
    }
    return value;
}

void LinearDecoder::beginLinearSearch() {
    search.rememberedFlags = symbologyFlags;
    foreignCount = 0;
    search.seenLines.forget();
    search.area = searchAreaOf(active, rows, columns);
    if (headerStatus > kHeaderSearching)
        headerStatus = kHeaderSearching;
    grading.clearFallback();
}

bool LinearDecoder::passesOver(ImagePoint first, ImagePoint last) const {
    return isCovered(first.row, first.column) || isCovered(last.row, last.column) ||
           (symbologyNumber != kSeveralSymbologies && segmentHitsForeign(foreignCount, first, last));
}

// A segment of a grid line with few edges, whose direction was estimated
// from a probe line: Pharmacode alone takes fewer matched edges for it.
bool LinearDecoder::fewSegmentEdges() const {
    const int32_t count = search.gridEdges.count;
    return count >= kFewestDirectionEdges && count < kFewEdgeLimit && line.smallBars == 0;
}

bool LinearDecoder::searchLinear() {
    beginLinearSearch();
    searchRecord.begin(symbologyFlags, active, rows, columns, notingPharmacode != 0 && form == SearchForm::fast);
    recordingPharmacode = searchRecord.pharmacode ? 1 : 0;
    const bool found = walkGrid();
    recordingPharmacode = 0;
    return found;
}

bool LinearDecoder::walkGrid() {
    const SearchArea& area = search.area;
    GridWalk walk = startGridWalk(area, active.orientation, active.step);
    GridLine grid{};
    while (walk.next(grid)) {
        const int32_t first = grid.horizontal ? area.firstColumn : area.firstRow;
        const int32_t last = grid.horizontal ? area.lastColumn : area.lastRow;
        const int32_t length = grid.horizontal ? area.rowSegmentLength : area.columnSegmentLength;
        int32_t segments = 0;
        findLineSegments(segments, length, grid.horizontal, grid.position, first, last);
        for (int32_t k = 0; k < segments; ++k) {
            const LineSegment segment = search.segments[k];
            if (segment.activity == 0)
                continue;
            if (timeLimitReached())
                break;
            const int32_t from = std::max(k * length + first, 1);
            const int32_t to = std::min(from + length, last - 2);
            const ImagePoint a = grid.horizontal ? ImagePoint{grid.position, from} : ImagePoint{from, grid.position};
            const ImagePoint b = grid.horizontal ? ImagePoint{grid.position, to} : ImagePoint{to, grid.position};
            if (to <= from)
                continue;
            const bool passed = passesOver(a, b);
            // A search for fewer symbologies may not have found the code
            // that covers the segment: the record has it probed.
            if (passed && !searchRecord.complete)
                continue;
            const BarDirection direction = estimateBarDirection(from, to, grid.position, grid.horizontal,
                                                                segment.contrast);
            const uint8_t ownDirection = recordingPharmacode != 0 && fewSegmentEdges() ? 1 : 0;
            const uint8_t horizontal = grid.horizontal ? 1 : 0;
            RecordedCandidate candidate = {a, b, direction, line.smallBars, segment.contrast, 1, 1, ownDirection,
                                           horizontal};
            if (!direction.found) {
                if (ownDirection != 0)
                    searchRecord.add(candidate);
                continue;
            }
            if (passed) {
                searchRecord.add(candidate);
                continue;
            }
            // After a code is read its marks leave samples out of the lines.
            const bool marked = resultCount > 0;
            candidateExtent = kEmptyCandidateExtent;
            runRead = 0;
            pharmacodeRunRead = 0;
            const Probe outcome = probeCandidate(*this, direction, segment.contrast);
            candidate.runRead = runRead;
            candidate.pharmacodeRun = runRead != 0 || pharmacodeRunRead != 0 || marked ? 1 : 0;
            searchRecord.add(candidate);
            if (outcome == Probe::Enough) {
                searchRecord.spoil();
                return true;
            }
            if (outcome == Probe::OutOfTime)
                break;
        }
        if (timeLimitReached())
            break;
    }
    if (timedOut != 0)
        searchRecord.spoil();
    return finishLinearSearch();
}

namespace {

// What a search over the record does with one of its candidates.
enum class RecordedStep {
    skip,       // no candidate here for this search
    emptyProbe, // a probe would read nothing
    probe,
};

} // namespace

bool LinearDecoder::searchRecorded(bool forPharmacode) {
    beginLinearSearch();
    for (int32_t i = 0; i < searchRecord.count; ++i) {
        const RecordedCandidate& candidate = searchRecord.candidates[i];
        if (timeLimitReached())
            return finishLinearSearch();
        // Kept for Pharmacode alone.
        if (!forPharmacode && !candidate.direction.found)
            continue;
        if (passesOver(candidate.first, candidate.last))
            continue;
        BarDirection direction = candidate.direction;
        line.smallBars = candidate.smallBars;
        RecordedStep step = RecordedStep::probe;
        if (forPharmacode && candidate.ownDirection != 0) {
            const bool horizontal = candidate.horizontal != 0;
            const int32_t position = horizontal ? candidate.first.row : candidate.first.column;
            const int32_t from = horizontal ? candidate.first.column : candidate.first.row;
            const int32_t to = horizontal ? candidate.last.column : candidate.last.row;
            direction = estimateBarDirection(from, to, position, horizontal, candidate.contrast);
            step = direction.found ? RecordedStep::probe : RecordedStep::skip;
        } else if (forPharmacode) {
            // Once a code is read its marks may change the lines after it.
            if (candidate.pharmacodeRun == 0 && resultCount == 0)
                step = RecordedStep::emptyProbe;
        } else if (candidate.runRead == 0) {
            // No decoder read a run on its lines: alone, one of them reads none.
            step = RecordedStep::emptyProbe;
        }
        if (step == RecordedStep::skip)
            continue;
        if (step == RecordedStep::emptyProbe) {
            CandidateProbe::beginAttempt(*this);
            continue;
        }
        candidateExtent = kEmptyCandidateExtent;
        const Probe outcome = CandidateProbe(*this, direction, candidate.contrast).run();
        if (outcome == Probe::Enough)
            return true;
        if (outcome == Probe::OutOfTime)
            return finishLinearSearch();
    }
    return finishLinearSearch();
}

bool LinearDecoder::finishLinearSearch() {
    const FallbackCandidate& fallback = grading.fallback;
    if (fallback.flags != 0 && resultCount < kMaxResults && !outlineHitsResults(fallback.outline) &&
        !outlineNearResult(fallback.outline)) {
        LinearResultSlot& slot = slots[resultCount];
        grading.beginSlot(resultCount);
        GradingSlot& graded = grading.current();
        const int32_t selected = std::clamp(fallback.selectedLine, 0, kGradedLines - 1);
        graded.selectedLine = fallback.selectedLine;
        std::copy(fallback.lines, fallback.lines + kGradedLines, graded.lines);
        graded.measures[selected] = fallback.measures;
        graded.grades[selected] = fallback.grades;
        graded.symbol = fallback.symbol;
        slot.status = statusOfVerdict(fallback.flags);
        storeSlotText(slot, graded.lines[selected].text, graded.lines[selected].textLength);
        makeAimId(fallback.symbology, slot);
        writeOutline(slot, fallback.outline);
        if (++resultCount == 1)
            headerStatus = slot.status;
    }
    return resultCount > 0;
}
