#pragma once

#include <cstdint>

struct QrDecoder;

// The quiet zone a triple's geometry counts on: the standard one, or the
// narrow one that the relaxed setting allows, whose outer points lie
// nearer the symbol.
enum class QrQuietZone { Standard, Narrow };

// The image side of the search driver: finds the finder patterns in the
// engine's image and turns each candidate symbol into a sampled module grid
// in the work area, with its corners in the engine. The driver decides what
// is decoded, recorded and reported.
//
// Every operation returns -1 as soon as a checkpoint of the engine's timer
// reports the time is up; failure codes are those of the header statuses.
class QrFrontEnd {
public:
    virtual ~QrFrontEnd() = default;

    // At set-up, on the engine's own copy of the image: sharpens it and sets
    // the engine's imageShift to how far the filter moved the image.
    virtual int32_t prefilterImage(QrDecoder& engine) = 0;
    // Finder search of one pass: 0 when candidates stand; any other value
    // ends the whole search (2: no finder pattern at all).
    virtual int32_t findCandidates(QrDecoder& engine) = 0;

    // QR Code stage. The next triple of candidates that may be the finders of
    // one symbol and passes the quiet-zone test: 0, or 2 when none is left.
    virtual int32_t nextTriple(QrDecoder& engine) = 0;
    // Corners, version and sampled grid of the current triple (work area
    // version, size and grid; engine corners): 0 or a failure code.
    virtual int32_t sampleTriple(QrDecoder& engine, QrQuietZone quietZone) = 0;
    // Samples the current triple's grid again at the best sub-module shift.
    virtual int32_t resampleShifted(QrDecoder& engine) = 0;
    // Samples the current triple's grid again with its fourth corner where
    // the other three put it in a parallelogram: 0, or a failure code when
    // that corner is the one found or the grid fails.
    virtual int32_t resampleAsParallelogram(QrDecoder& engine) = 0;
    // Takes the decoded triple's candidates out of the search.
    virtual void removeTriple(QrDecoder& engine) = 0;

    // Micro QR stage. Gathers the candidates no triple took; returns how many.
    virtual int32_t collectSingleFinders(QrDecoder& engine) = 0;
    // Sets up single-finder candidate index: its format word goes through
    // QrDecoder::decodeMicroFormat, its corners into the engine. 0 or 2.
    virtual int32_t setUpMicroQr(QrDecoder& engine, int32_t index) = 0;
    // Refines the corners and samples the grid of the symbol set up.
    virtual int32_t sampleMicroQr(QrDecoder& engine) = 0;
    // Samples that grid again from the corners the set-up found: 0, or a
    // failure code when the refined corners are those or the grid fails.
    virtual int32_t resampleMicroFromSetUp(QrDecoder& engine) = 0;

    // Fills the engine's grade values for the symbol being recorded.
    virtual int32_t gradeSymbol(QrDecoder& engine) = 0;
};
