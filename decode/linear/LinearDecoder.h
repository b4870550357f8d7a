#pragma once

#include "decode/KeptEngineMemory.h"
#include "decode/linear/CodeOutline.h"
#include "decode/linear/DecodeStopwatch.h"
#include "decode/linear/ElementRun.h"
#include "decode/linear/IntelligentMailCode.h"
#include "decode/linear/LinearDecoderConfig.h"
#include "decode/linear/LinearGradingState.h"
#include "decode/linear/LinearResultSlot.h"
#include "decode/linear/LinearSearchState.h"
#include "decode/linear/PostalGradingRecord.h"
#include "decode/linear/PostalSearchState.h"
#include "decode/linear/ScanLine.h"
#include "decode/linear/SearchRecord.h"
#include "decode/linear/SegmentLevels.h"
#include "decode/linear/WidthDecoders.h"

#include <cstdint>

struct LinearDecoderHandle;

// One byte of the coverage map stands for a block of 4 x 4 pixels, so the
// map covers images of up to 4000 pixels a side.
constexpr int32_t kCoverageBlock = 4;
constexpr int32_t kCoverageSide = 1001;
constexpr int32_t kMaxImageSide = 4000;
static_assert(kMaxImageSide / kCoverageBlock + 1 <= kCoverageSide);
// The scan-line search keeps 2 pixels off the first borders and 3 off the
// last; a smaller image has no pixel to search.
constexpr int32_t kMinImageSide = 2 + 3;

constexpr int32_t kMaxHandles = 31;

// How the engine searches: the fast form skips work that cannot change what
// is read; the plain form does every step as described, for the tests that
// hold the two alike.
enum class SearchForm : uint8_t {
    fast,
    plain,
};

// The dispatcher's answer while a candidate is probed and its line read
// nothing beyond what was read on it before.
constexpr int32_t kNothingNew = -2;
// A line that missed the image or ran out of time.
constexpr int32_t kLineMissed = -3;

// The engine: one record, allocated once, that holds the image, every working
// buffer, the results and the configuration. Decoding allocates nothing.
struct LinearDecoder : KeptEngineAllocation<LinearDecoder> {
    // The image of the current decode; its pixels are only read.
    int32_t rows;
    int32_t columns;
    const uint8_t* const* rowPointers;

    // Non-zero where a code already found lies.
    uint8_t coverage[kCoverageSide][kCoverageSide];
    // Set once a block of this decode is marked: until then no sample lies
    // on a code found, and a line's samples need not be looked up.
    uint8_t coverageMarked;

    int32_t resultCount;
    int32_t headerStatus;
    int32_t timedOut;
    LinearResultSlot slots[kMaxResults];

    DecodeBuffer decoded;

    uint32_t limitTicks; // 0: no limit
    DecodeStopwatch stopwatch;

    // The clamped configuration of the last decode.
    LinearDecoderConfig active;
    uint32_t symbologyFlags;
    int32_t symbologyNumber; // kSeveralSymbologies when more than one is selected

    ScanLine line;
    ElementRun run;
    // Set by the scan-line search while it probes a candidate line.
    uint8_t candidateFlag;
    CandidateExtent candidateExtent;

    // The linear search: its grid and candidate, and the codes of another
    // symbology than the one selected that it met.
    LinearSearchState search;
    CodeOutline foreignOutlines[kMaxForeignOutlines];
    int32_t foreignCount;

    PostalSearchState postalSearch;
    IntelligentMailState intelligentMail;

    LinearGradingState grading;
    PostalGradingRecord postalGrading;
    // Where each graded line's text is copied for the caller.
    char lineTexts[kMaxResults][kGradedLines][kTextCapacity];

    LinearDecoderHandle* handles[kMaxHandles];
    int32_t handleCount;
    SearchForm form;

    // Set when a width decoder reads a run; cleared before each candidate.
    uint8_t runRead;
    SearchRecord searchRecord;
    // Set by the caller when a Pharmacode decode of the same image follows:
    // a search for width-modulated symbologies then also offers each line it
    // reads to Pharmacode's dispatcher, and notes in `pharmacodeRunRead`
    // whether it read a run there, for the record.
    uint8_t notingPharmacode;
    uint8_t pharmacodeRunRead;
    // Set while a search builds a record that notes Pharmacode's runs.
    uint8_t recordingPharmacode;
    // The edge level (0 at the extremes, 1 at the neighbourhood) whose
    // dispatch gave decodeSampledLine's last read of a line sampled once.
    int32_t readLevel;

    // Frame.
    void init();
    void clampConfig(const LinearDecoderConfig& config, int32_t imageRows, int32_t imageColumns);
    void setSymbology(int32_t value);
    void setTimeLimit(int32_t milliseconds);
    void setImage(int32_t imageRows, int32_t imageColumns, const uint8_t* const* imageRowPointers);
    // Forgets the results of the last decode.
    void clearResults();
    bool timeLimitReached();
    bool runsPostalSearch() const;
    bool searchLinear();
    // The grid of the scan-line search and each candidate's probe.
    bool walkGrid();
    bool fewSegmentEdges() const;
    // The scan-line search over the candidates of the record, on the image
    // it was made on: only those where a run was read are probed again.
    // For Pharmacode, only the lines where its dispatcher read a run, and
    // the segments of few edges estimate their direction again.
    bool searchRecorded(bool forPharmacode);
    // Pharmacode's dispatcher on the edges of the line just read at this
    // level, as it would meet them: sets pharmacodeRunRead when it reads a run.
    void notePharmacodeRun(EdgeLevel level, int32_t threshold, int32_t lineLength);
    void beginLinearSearch();
    // A segment the search passes over: it lies on a code found, or for a
    // single symbology on a code of another.
    bool passesOver(ImagePoint first, ImagePoint last) const;
    bool searchPostal();
    static void makeAimId(int32_t readValue, LinearResultSlot& slot);
    static void storeSlotText(LinearResultSlot& slot, const char* text, int32_t length);

    // Scan-line sampling and edges.
    bool clipLineToImage(int32_t column, int32_t row, float columnStep, float rowStep);
    // Narrow sampling takes one pixel a sample, or with `narrowFiveAcross`
    // the sum of five across the line's longer axis.
    int32_t sampleScanLine(bool narrowFiveAcross = false);
    int32_t sampleSegment(int32_t firstColumn, int32_t firstRow, int32_t lastColumn,
                          int32_t lastRow, int32_t firstExtension, int32_t lastExtension,
                          int32_t& length);
    bool extractEdges(int32_t strongThreshold, int32_t lineLength, EdgeLevel level = EdgeLevel::extremes);
    // The edges of the last extraction as it left them, placed at another
    // level: which edges there are and how they rank rest on their amplitudes
    // alone. False when the time limit was reached.
    bool placeEdgesAgain(EdgeLevel level);
    void keepExtractedEdges();
    // The edge lists as the last extraction left them; with `keepPositions`
    // the edges stay where they were placed since.
    void restoreExtractedLists(bool keepPositions);
    void stretchEndPoints(ImagePoint& first, ImagePoint& last) const;
    void measureElementExtremes(int32_t lineLength);

    // Scan-line decode: the symbology number of what the line read,
    // kNoSymbol, or kNothingNew.
    int32_t decodeScanLine(int32_t quietEdgeAmplitude, int32_t lineLength, float& decodability,
                           uint8_t& quietZoneMet, uint8_t& checkValid);
    // The same with the decoders of the given table, in its order.
    int32_t decodeScanLine(const WidthDecoderEntry* decoders, int32_t decoderCount,
                           int32_t quietEdgeAmplitude, int32_t lineLength, float& decodability,
                           uint8_t& quietZoneMet, uint8_t& checkValid);

    // Linear scan-line search.
    bool findLineSegments(int32_t& segmentCount, int32_t segmentLength, bool horizontal,
                          int32_t linePosition, int32_t first, int32_t last);
    static bool segmentContrast(int32_t pixelCount, const int32_t* histogram, int32_t& contrast);
    // The same from the segment's levels.
    static bool segmentContrast(const SegmentLevels& levels, int32_t& contrast);
    BarDirection estimateBarDirection(int32_t first, int32_t last, int32_t linePosition, bool horizontal,
                                      int32_t contrast);
    int32_t findSegmentEdges(uint8_t& firstRising, int32_t first, int32_t last, int32_t linePosition,
                             SegmentEdges& edges, int32_t threshold, bool horizontal);
    int32_t matchEdgeLists(uint8_t gridFirstRising, int32_t gridCount, uint8_t probeFirstRising,
                           int32_t probeCount);
    // The dispatcher's value, or kNoSymbol, kNothingNew (no edges, or nothing
    // new on the candidate) or kLineMissed (off the image, or out of time).
    // From `firstLevel` on: the levels before it are known to read nothing
    // new on the line (a line read again after a run at one of them, with no
    // code marked since); past the last level nothing is sampled.
    int32_t decodeAlongDirection(const BarDirection& direction, int32_t contrast, float& decodability,
                                 uint8_t& quietZoneMet, uint8_t& checkValid, int32_t& lineLength,
                                 int32_t firstLevel = 0);
    // Edges and the dispatcher on the line just sampled, the levels before
    // `firstLevel` extracted but not dispatched; a read leaves its level in
    // `readLevel`. With `resampleAcross`, a line sampled one pixel wide that
    // reads nothing is sampled again five pixels across.
    int32_t decodeSampledLine(int32_t contrast, int32_t lineLength, float& decodability, uint8_t& quietZoneMet,
                              uint8_t& checkValid, bool resampleAcross = false, int32_t firstLevel = 0);
    int32_t decodeSegmentLine(ImagePoint first, ImagePoint last, int32_t firstExtension,
                              int32_t lastExtension, int32_t contrast, float& decodability,
                              uint8_t& quietZoneMet, uint8_t& checkValid, int32_t& lineLength);
    int32_t placeGradingLines(ImagePoint first, ImagePoint last, const CodeOutline& outline,
                              int32_t divisions, int32_t& selected);
    bool gradeAndConfirmLines(int32_t contrast, int32_t& selected, int32_t firstExtension,
                              int32_t lastExtension);
    bool finishLinearSearch();

    // Code outline, coverage map and duplicate tests.
    bool traceOutline(ImagePoint reference, float scanColumn, float scanRow, ImagePoint first,
                      ImagePoint last, CodeOutline& outline);
    ImagePoint traceEdgeEnd(float barColumn, float barRow, ImagePoint start, ImagePoint reference);
    static bool segmentsCross(ImagePoint a0, ImagePoint a1, ImagePoint b0, ImagePoint b1);
    bool segmentHitsResults(ImagePoint first, ImagePoint last) const;
    bool segmentHitsForeign(int32_t count, ImagePoint first, ImagePoint last) const;
    bool outlineHitsResults(const CodeOutline& outline) const;
    bool outlineNearResult(const CodeOutline& outline) const;
    static int32_t outlineShapeAcceptable(int32_t symbology, const CodeOutline& outline);
    void markCoverage(const CodeOutline& outline);
    void markCoverageBlock(int32_t blockRow, int32_t blockColumn) {
        coverage[blockRow][blockColumn] = 1;
        coverageMarked = 1;
    }

    // Postal bar-row search.
    int32_t findPostalCandidates(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow,
                                 int32_t capacity);
    int32_t locatePostnetRow(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow,
                             ImagePoint& first, ImagePoint& last, int32_t& pitch);
    int32_t locateIntelligentMailRow(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow,
                                     ImagePoint& first, ImagePoint& last, int32_t& pitch);
    int32_t locateTargetCountRow(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow,
                                 ImagePoint& first, ImagePoint& last, int32_t& pitch);
    int32_t probeBarRow(int32_t row, int32_t column, int32_t rowPart, int32_t columnPart, int32_t candidateScore,
                        int32_t countToBeat, int32_t offsets, int32_t turns, int32_t step, BarRowProbe& result);
    int32_t probeBarRowCentred(int32_t row, int32_t column, int32_t rowPart, int32_t columnPart,
                               int32_t candidateScore, int32_t countToBeat, int32_t offsets, int32_t turns,
                               int32_t step, BarRowProbe& result);
    bool extendToInset(int32_t row, int32_t column, int32_t rowPart, int32_t columnPart, ImagePoint& first,
                       ImagePoint& last) const;
    void refineRowEnds(ImagePoint& first, ImagePoint& last);
    void refineRowEndsLong(ImagePoint& first, ImagePoint& last);
    void refineRowEndsTarget(ImagePoint& first, ImagePoint& last);
    // The band walk of the Intelligent Mail quiet zones.
    bool measureBarLength(int32_t targetColumn, int32_t targetRow, int32_t startColumn, int32_t startRow,
                          int32_t acrossColumn, int32_t acrossRow, int32_t& steps);
    void measurePostalBarLevels(bool reversed, int32_t barCount);

    // Forced inline: in the sanitized builds their checks make these read
    // accessors too large for the inliner, and a call per pixel costs more
    // than the read.
    [[gnu::always_inline]] bool isCovered(int32_t row, int32_t column) const {
        return coverage[row / kCoverageBlock][column / kCoverageBlock] != 0;
    }
    bool onImageBorder(int32_t row, int32_t column) const {
        return row == 0 || row == rows - 1 || column == 0 || column == columns - 1;
    }
    [[gnu::always_inline]] uint8_t pixel(int32_t row, int32_t column) const { return rowPointers[row][column]; }
};
