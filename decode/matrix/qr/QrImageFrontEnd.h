#pragma once

// The image front end of the QR decoder: finds finder patterns in the
// engine's image, groups them into triples (QR Code) or takes them one by
// one (Micro QR), locates each symbol's corners, version and grid, and
// grades what was decoded. The engine owns one; the work of a decode
// allocates nothing.
#include "decode/KeptEngineMemory.h"
#include "decode/matrix/qr/QrDecoder.h"
#include "decode/matrix/qr/QrEdgeDetector.h"
#include "decode/matrix/qr/QrFrontEnd.h"
#include "decode/matrix/qr/QrLineGeometry.h"
#include "decode/matrix/qr/QrLineSupport.h"
#include "decode/matrix/qr/QrPerspectiveTransform.h"
#include "decode/matrix/qr/QrScanStrip.h"
#include "decode/matrix/qr/QrSegmentList.h"

#include <cstdint>

constexpr int32_t kQrMaxCandidates = 42;
constexpr int32_t kQrMaxSingleFinders = 43;

// The symbol being located. Finder points P0 to P3 are, for an upright
// symbol, bottom-left, top-left (the corner finder), top-right and the
// bottom-right point a fourth finder would have; outer point Oi lies beyond
// Pi, outside the symbol. Lines L0 to L3: left, top, right, bottom.
struct QrSymbolGeometry {
    QrPixel finders[4];
    float finderSizes[4] = {};
    QrPoint centre;
    float centreRun = 0.0f;  // m: pixels of a finder's centre run
    float moduleSize = 0.0f; // e = m / 3
    QrPixel outer[4];
    int32_t darkLevel = 0;
    int32_t lightLevel = 0;
    QrLine lines[4];
};

// The first dark edge (or last edge) met along each line across the symbol.
struct QrEdgePoints {
    QrPoint points[kQrEdgePointCapacity];
    int32_t count = 0;
};

class QrImageFrontEnd : public QrFrontEnd, public KeptEngineAllocation<QrImageFrontEnd> {
public:
    int32_t prefilterImage(QrDecoder& engine) override;
    int32_t findCandidates(QrDecoder& engine) override;
    int32_t nextTriple(QrDecoder& engine) override;
    int32_t sampleTriple(QrDecoder& engine, QrQuietZone quietZone) override;
    int32_t resampleShifted(QrDecoder& engine) override;
    int32_t resampleAsParallelogram(QrDecoder& engine) override;
    void removeTriple(QrDecoder& engine) override;
    int32_t collectSingleFinders(QrDecoder& engine) override;
    int32_t setUpMicroQr(QrDecoder& engine, int32_t index) override;
    int32_t sampleMicroQr(QrDecoder& engine) override;
    int32_t resampleMicroFromSetUp(QrDecoder& engine) override;
    int32_t gradeSymbol(QrDecoder& engine) override;

    // Finder search.
    int32_t scanLine(QrDecoder& engine, int32_t budget, int32_t kind, QrPixel start, int32_t dx,
                     int32_t dy, int32_t n, int32_t& threshold);
    // Kinds: 0 rows, 1 diagonals (down and right), 2 columns, 3
    // anti-diagonals (down and left).
    int32_t scanStraightLines(QrDecoder& engine, int32_t kind);
    int32_t scanSlantedLines(QrDecoder& engine, int32_t kind);
    int32_t mergeSegmentLists(QrDecoder& engine);
    void measureCandidateLevels(const QrDecoder& engine, Qr::SegmentCluster& candidate) const;
    void traceStoneOutline(const QrDecoder& engine, Qr::SegmentCluster& candidate) const;

    // Triples.
    void orderTriple();
    bool checkTripleGeometry(const QrDecoder& engine) const;
    int32_t checkQuietZones(const QrDecoder& engine) const;

    // Geometry of a located symbol.
    void setUpFromTriple(QrDecoder& engine);
    void findOuterPoints(const QrDecoder& engine, QrQuietZone quietZone);
    int32_t collectEdgePoints(QrDecoder& engine, int32_t n);
    int32_t fitBoundaryLine(QrDecoder& engine, int32_t n, float outlierLimit);
    int32_t findCorners(QrDecoder& engine, float outlierModules);
    int32_t refitCorners(QrDecoder& engine, float outlierModules);
    int32_t refineCorners(QrDecoder& engine, QrQuietZone quietZone);
    int32_t findVersion(QrDecoder& engine);

    Qr::SegmentList lists[2];
    Qr::SegmentCluster candidates[kQrMaxCandidates];
    int32_t candidateCount = 0;
    // The triple under test (ordered) and where each came from in the list.
    Qr::SegmentCluster triple[3];
    int32_t tripleIndices[3] = {};
    int32_t nextJ = 1;
    int32_t nextK = 2;
    // Finders no triple took: the Micro QR candidates.
    Qr::SegmentCluster singles[kQrMaxSingleFinders];
    int32_t singleCount = 0;

    QrSymbolGeometry symbol;
    // The corners of the Micro QR symbol set up, before they were refined.
    QrPoint setUpCorners[4];
    QrEdgePoints edgePoints[2];
    QrPointGroup groups[kQrMaxPointGroups];
    Qr::PerspectiveTransform transform;
    // Function-module mismatches of the version accepted.
    int32_t acceptedMismatches = 0;

private:
    static constexpr int32_t kOutlineWindow = 80;
    using StoneMask = bool[kOutlineWindow][kOutlineWindow];
    static void refineStoneCorners(const StoneMask& filled, Qr::ShortPoint centre, int32_t reach,
                                   const Qr::ShortPoint* extremes, Qr::ShortPoint* corners);
    // A line's edges found beforehand in a lane, or none.
    struct KnownEdges {
        const Qr::LineEdges* found = nullptr;
        Qr::ByteLaneMarks* marks = nullptr;
        int32_t lane = 0;
    };
    static bool scannable(const QrDecoder& engine, QrPixel start, int32_t dx, int32_t dy, int32_t n);
    static QrPixel neighbourOf(int32_t kind, QrPixel start);
    int32_t scanLineOf(QrDecoder& engine, int32_t kind, QrPixel start, int32_t dx, int32_t dy, int32_t n,
                       int32_t& threshold, KnownEdges known);
    static Qr::ByteStrip pairedStrip(const QrDecoder& engine, int32_t kind, const Qr::ScanStrip& strip);
    int32_t scanStrip(QrDecoder& engine, int32_t kind, const Qr::ScanStrip& strip, int32_t& threshold);
    int32_t addToStrip(QrDecoder& engine, int32_t kind, Qr::ScanStrip& strip, QrPixel start, int32_t n,
                       int32_t& threshold);
    int32_t fillList(QrDecoder& engine, int32_t l);
    const uint8_t* linePixelsOf(const QrDecoder& engine, QrPixel start, int32_t dx, int32_t dy, int32_t n);
    int32_t addPatterns(QrDecoder& engine, int32_t kind, QrPixel start, int32_t dx, int32_t dy,
                        const Qr::LineEdges& found, const int16_t* edges);
    int32_t mergeCrossingClusters(QrDecoder& engine);
    int32_t mergeNeighbouringClusters(QrDecoder& engine);
    void keepCandidates(const QrDecoder& engine);
    void removeCandidate(int32_t index);
    bool tryTriple(const QrDecoder& engine, int32_t j, int32_t k);
    void moveToSingles(int32_t index);
    void refineOuterPoints(const QrDecoder& engine);
    Qr::ByteLaneMarks byteLaneMarks();
    Qr::ByteLanes readCrossingLines(const QrDecoder& engine, int32_t first, int32_t count);
    void expectThresholds(int32_t start, int32_t threshold, int32_t count, int32_t contrasts[Qr::kByteLanes],
                          int32_t expected[Qr::kByteLanes]) const;
    int32_t groupEdgePoints(const QrEdgePoints& list, int32_t& groupCount);
    void refineLine(const QrEdgePoints& list, QrLine& line);

    // One scan line or line across the symbol: its pixels, their grey
    // levels and edges; the paths along two sides of a symbol.
    QrPixel linePoints[kQrImageSideLimit];
    uint8_t linePixels[kQrImageSideLimit];
    int16_t edges[kQrImageSideLimit];
    // Lines in byte lanes, where each step lies, the marks the lanes leave
    // and the edges read off them: a strip's scan lines and their neighbours
    // while the finder search runs, the lines across a symbol after it.
    uint8_t laneLevels[kQrImageSideLimit * Qr::kByteLanes];
    const uint8_t* laneSteps[kQrImageSideLimit];
    Qr::MarkGroup laneMarks[kQrImageSideLimit / Qr::kMarkGroupSteps + 1];
    int16_t laneEdges[kQrImageSideLimit * Qr::kByteLanes];
    QrPixel paths[2][kQrImageSideLimit];
    // Thirty-two lines across the symbol at a time: their grey levels and
    // lengths, put in the byte lanes above.
    uint8_t crossingPixels[Qr::kByteLanes][kQrImageSideLimit];
    int32_t crossingLengths[Qr::kByteLanes] = {};
    // The groups' stored points, the last group first: the order their
    // support for a line is counted in.
    Qr::SupportPoints supportPoints;
    // The edge points on a line being refined.
    QrPoint onLine[kQrEdgePointCapacity];
};
