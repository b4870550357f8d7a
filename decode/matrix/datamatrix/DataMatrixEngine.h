#pragma once

// The records behind the Data Matrix decoder's handles: the engine with its
// buffers, the current candidate and the best failure. Every stage of the
// engine works on these.

#include "decode/matrix/datamatrix/DataMatrixDecoder.h"
#include "decode/matrix/datamatrix/DataMatrixGeometry.h"
#include "decode/matrix/datamatrix/DataMatrixPlacement.h"
#include "decode/matrix/datamatrix/DataMatrixSymbolContext.h"
#include "decode/matrix/datamatrix/DataMatrixTimer.h"

#include <cstdint>

namespace DataMatrix {

constexpr int32_t kGridBytes = kGridStride * kGridStride;
// A handle's text buffer holds this many texts at the most.
constexpr int32_t kMaxTextBuffers = 10;

// Polarity of a candidate: the grey value of its modules.
constexpr uint8_t kDarkModules = 0;
constexpr uint8_t kLightModules = 255;
constexpr uint8_t kUndecidedPolarity = 127;

// How far a candidate got.
constexpr int32_t kStageNone = 0;
constexpr int32_t kStageThreeCorners = 3;
constexpr int32_t kStageGrid = 4; // four corners and a module grid

constexpr float kUnmeasuredFit = 9999.0f;
// A decode value for a grid that was not corrected and decoded.
constexpr int32_t kNotDecoded = -1;

// The module grid of a candidate, as the grid fitting leaves it. After a
// mirrored reading rows and columns are those of the transposed grid.
struct Candidate {
    int32_t stage;
    Point working[4]; // c0 to c3; c1 the corner of the L
    Point result[4];
    int32_t rows; // -1 without a grid
    int32_t columns;
    Transform transform;
    float uOffset;
    float vOffset;
    float moduleSize[2];    // pixels a module along sides c2-c3 and c3-c0
    int32_t clockDark[2];   // tenths of the clock tracks c2-c3 and c3-c0 that are dark
    int32_t clockLight[2];  // and light
    bool mirrored;
    float fitError; // 0 best, 100 worst
};

// The failed candidate reported when nothing is decoded.
struct BestFailure {
    int32_t status;
    float fitError;
    bool hasGrid;
    Candidate candidate;
    uint8_t polarity;
    bool dotPeened;
    uint8_t moduleGrey[kGridBytes];
    int32_t codewordCount;
};

} // namespace DataMatrix

struct DataMatrixDecoderHandle {
    DataMatrixDecoder* engine;
    DataMatrixDecoderConfig config;
    DecodeResultsHeader header;
    DataMatrixDecodeResult* results; // config.maxCodes records
    char* textBuffer;
    int32_t textBufferBytes;
    uint8_t* quarterBuffer; // dot-peened reading only
    int32_t sharpeningLevel;
};

struct DataMatrixDecoder {
    bool initialised;
    int32_t rowLimit;
    int32_t columnLimit;
    DataMatrixDecoderConfig config; // of the handle decoding
    DataMatrix::DecodeTimer timer;

    // The image being read: rows and columns, and a row table that points
    // into the working copy (or the retry copy).
    int32_t rows;
    int32_t columns;
    uint8_t** rowPointers;
    uint8_t* workingCopy; // rowLimit x columnLimit
    uint8_t* retryCopy;

    // Third-resolution candidate map and its rows.
    uint8_t* map;
    uint8_t** mapRows;
    int32_t mapRowCount;
    int32_t mapColumnCount;

    // Edge statistics of the adaptive sharpening filter, kept per engine so
    // that engines never share working storage.
    uint32_t sharpeningHistograms[3][257];
    int32_t sharpeningLevel;
    int32_t dotPitch;         // of the dot-peened path, half-resolution pixels
    int32_t dotSizeAllowance;

    uint8_t polarity; // kDarkModules or kLightModules for the current candidate
    uint8_t polarityComplement;
    DataMatrix::Candidate candidate;
    uint8_t bitGrid[DataMatrix::kGridBytes];    // 1 for a module of the symbol's colour
    uint8_t moduleGrey[DataMatrix::kGridBytes]; // mean grey of each module
    int32_t segmentGrades[5];
    int32_t modulationGrade;
    DataMatrix::SymbolContext* symbol;
    int32_t lastDecodeValue; // of the last grid decoded

    DataMatrix::BestFailure best;
    int32_t decodeStatus;
    int32_t resultsRecorded;
    int32_t textBytesUsed;
    bool dotPeenedRun; // this search runs on the dot-peened path

    // The decoding handle's buffers.
    DataMatrixDecodeResult* results;
    char* textBuffer;
    int32_t textBufferBytes;
    uint8_t* quarterBuffer;

    DataMatrixDecoderHandle* handles[kDataMatrixMaxHandles];
    int32_t handleCount;
};

namespace DataMatrix {

// The first steps of a decode: the handle's settings and buffers go to the
// engine, the timer starts and what a decode leaves behind is cleared.
void beginDecode(DataMatrixDecoderHandle& handle);
void resetDecodeState(DataMatrixDecoder& engine);

} // namespace DataMatrix
