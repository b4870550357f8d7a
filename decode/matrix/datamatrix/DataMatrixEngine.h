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
// A grid given up on: it lies on a symbol already reported.
constexpr float kRejectedFit = 101.0f;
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

// The working image is measured in square tiles; a large image gets larger
// tiles so that the grid stays within these bounds.
constexpr int32_t kTileSize = 25;
constexpr int32_t kMaxTileRows = 49;
constexpr int32_t kMaxTileColumns = 65;
constexpr int32_t kMaxTiles = kMaxTileRows * kMaxTileColumns;
constexpr int16_t kNoLevel = -1;

// The grey levels of one tile. The working levels change as thresholds
// spread; the kept copy serves the near-miss retry.
struct Tile {
    int16_t light; // kNoLevel when none
    int16_t dark;
    int16_t threshold; // kNoLevel when the tile has no contrast of its own
    int16_t keptLight;
    int16_t keptDark;
    int16_t transitions;
    int16_t priority;
    uint8_t accepted;
    uint8_t minimum; // darkest and brightest grey, for the symbol contrast
    uint8_t maximum;
};

struct TileGrid {
    int32_t size; // pixels a side
    int32_t rows;
    int32_t columns;
    int32_t mostTransitions;
    Tile tiles[kMaxTiles];
    int16_t accepted[kMaxTiles]; // tiles in the order they were accepted
    int32_t acceptedCount;
};

// A dot of a dot-peened symbol in the edge image.
struct Dot {
    int16_t row;
    int16_t column;
    int16_t cells;    // of the third-resolution dot map
    int16_t distance; // to the nearest dot, 0 before it is known
};

constexpr int32_t kMaxDots = 800;
constexpr int32_t kDotDistanceBins = 100;

// A cell of the third-resolution candidate map (or of the dot map).
struct MapCell {
    int16_t row;
    int16_t column;
};

// Cells a region growth or a dot's flood fill holds at once.
constexpr int32_t kRegionStackCells = 32000;

// A candidate that reached a grid and did not decode, kept for a retry on a
// locally stretched image.
struct NearMiss {
    Point corners[4];
    uint8_t polarity;
    int32_t area;
};

constexpr int32_t kMaxNearMisses = 11;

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
    const uint8_t* const* callerRows; // the image as passed to this decode
    int32_t callerRowCount;

    DataMatrix::TileGrid tileGrid;
    float thresholdFraction;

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
    DataMatrix::Dot dots[DataMatrix::kMaxDots];
    int32_t dotCount;
    int32_t dotDistances[DataMatrix::kDotDistanceBins];
    DataMatrix::MapCell regionStack[DataMatrix::kRegionStackCells];

    // The candidate map's rows and columns in use by this search run.
    int32_t mapFirstRow;
    int32_t mapLastRow;
    int32_t mapFirstColumn;
    int32_t mapLastColumn;
    DataMatrix::NearMiss nearMisses[DataMatrix::kMaxNearMisses];
    int32_t nearMissCount;
    // Working corners of the symbols this search run reported.
    DataMatrix::Point reported[kDataMatrixMaxCodes][4];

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
