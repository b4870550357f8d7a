#pragma once

// Data Matrix ECC 200 reader for one 8-bit grey image. Seven plain functions
// behind opaque handles: create an engine, configure a handle on it, decode
// through the handle, read the handle's header and records, destroy the
// handle, destroy the engine. A null or unset handle gives null or -1, never
// a fault.

#include "decode/DecodeResultsHeader.h"

#include <cstdint>

struct DataMatrixDecoder;
struct DataMatrixDecoderHandle;

// The eight settings of a handle, clamped by dataMatrixDecoderConfigure.
struct DataMatrixDecoderConfig {
    int32_t maxCodes;        // 1 to 100
    int32_t polarityMode;    // 1 dark on light, 2 light on dark, 3 both
    int32_t orientationMode; // 1 normal, 2 mirrored, 3 both (normal first)
    int32_t speedMode;       // 0 full, 1 half resolution, 2 second extraction,
                             // 3 near-miss retry, 4 both of 2 and 3
    int32_t gradingMask;     // quality measures to take, 0 to 0xFFFF
    int32_t readMode;        // 0 standard, 1 dot-peened, 2 despeckled, 3 both
    int32_t timeLimitMs;     // 0: the default limit
    int32_t imageFilter;     // 0 to 5; larger values are kept and act as 0
};

// Header status of a decode: every symbol decoded, or the best outcome of the
// candidates that were not.
constexpr int32_t kDataMatrixDecoded = 0;
constexpr int32_t kDataMatrixNothingFound = 1;    // no candidate reached an outcome
constexpr int32_t kDataMatrixNoGrid = 2;          // located, no module grid or no bits
constexpr int32_t kDataMatrixNotAnEcc200Grid = 3; // no ECC 200 size fits, or the fit is poor
constexpr int32_t kDataMatrixNotCorrected = 5;    // placement, correction or data failed

constexpr int32_t kDataMatrixDefaultTimeLimitMs = 2000;
constexpr int32_t kDataMatrixMaxRows = 1200;
constexpr int32_t kDataMatrixMaxColumns = 1600;
constexpr int32_t kDataMatrixMaxCodes = 100;
// Handles one engine holds at once; configuring one more gives null.
constexpr int32_t kDataMatrixMaxHandles = 32;

// A corner in pixels of the image as passed to the decode.
struct DataMatrixCorner {
    float row;
    float column;
};

// Measured values and grades (4 best, 0 worst); -1 where not measured.
struct DataMatrixQuality {
    float symbolContrast; // percent
    float axialNonuniformity;
    float gridNonuniformity;
    float fixedPatternAverage;
    float unusedErrorCorrection;
    float printGrowthVertical;
    float printGrowthHorizontal;
    float symbolContrastGrade;
    float axialNonuniformityGrade;
    float gridNonuniformityGrade;
    float fixedPatternDamageGrade;
    float unusedErrorCorrectionGrade;
    float modulationGrade;
    float decodeGrade;
    float overallGrade;
};

// One reported symbol. Corners c0 to c3 go round the upright symbol from the
// upper left: upper left, lower left (the corner of the L), lower right,
// upper right.
struct DataMatrixDecodeResult {
    DataMatrixCorner corners[4];
    int16_t textLength;  // bytes, without the terminator
    const char* text;    // zero-terminated, in the handle's text buffer
    int16_t decodeValue; // codewords repaired; negative when not decoded
    int16_t rows;        // module rows; -1 without a grid, 0 never filled
    int16_t columns;
    uint8_t appendTotal; // structured append; all four 0 without its header
    uint8_t appendPosition;
    uint8_t appendFileId1;
    uint8_t appendFileId2;
    uint8_t mirrored;
    uint8_t dotPeened;
    DataMatrixQuality quality;
};

// An engine for images of at most rows x columns (negative values count as
// 0; at most kDataMatrixMaxRows x kDataMatrixMaxColumns). Null when memory
// runs out.
DataMatrixDecoder* dataMatrixDecoderCreate(int32_t rows, int32_t columns);

// A handle with the clamped settings, registered on the engine. Null for a
// null engine, when the engine already holds kDataMatrixMaxHandles handles,
// or when memory runs out.
DataMatrixDecoderHandle* dataMatrixDecoderConfigure(DataMatrixDecoder* engine, int32_t maxCodes,
                                                    int32_t polarityMode, int32_t orientationMode,
                                                    int32_t speedMode, int32_t gradingMask,
                                                    int32_t readMode, int32_t timeLimitMs,
                                                    int32_t imageFilter);

// Decodes the image given as one pointer per row; the image is not changed.
// -1 for a null handle, 0 for a refused image (the header then says
// nothing found), else the result count of the last search run (negative when
// the time limit cut it off). Callers read the header.
int32_t dataMatrixDecoderDecode(DataMatrixDecoderHandle* handle, int32_t rows, int32_t columns,
                                const uint8_t* const* rowPointers);

const DecodeResultsHeader* dataMatrixDecoderGetResultsHeader(const DataMatrixDecoderHandle* handle);

// Index 0 or less gives the first record, which exists even when the count
// is 0; an index at or above the count gives null.
const DataMatrixDecodeResult* dataMatrixDecoderGetResult(const DataMatrixDecoderHandle* handle,
                                                         int32_t index);

// Frees the handle and sets the caller's pointer to null.
void dataMatrixDecoderDestroyHandle(DataMatrixDecoderHandle** handle);

// Frees the engine with every handle still registered on it and sets the
// caller's pointer to null; destroy handles before their engine.
void dataMatrixDecoderDestroy(DataMatrixDecoder** engine);
