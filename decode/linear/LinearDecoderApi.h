#pragma once

// The call interface of the linear decoder: create an engine, configure a
// handle on it, decode through the handle, read the handle's header and
// results, destroy the handle, destroy the engine. Handles are opaque; an
// invalid one yields null, -1 or nothing, never a fault. Every handle of an
// engine shares its results: a decode through one replaces what all see.

#include "decode/DecodeResultsHeader.h"

#include <cstdint>

struct LinearDecoderHandle;
struct PostalGradingRecord;

constexpr int32_t kResultLines = 10;
constexpr int32_t kResultGradeValues = 27;
constexpr int32_t kLinearDecodeBadHandle = -1;

// One graded scan line of a result.
struct LinearScanLineResult {
    // The symbol's two ends on the line: column, row, column, row.
    int16_t x0;
    int16_t y0;
    int16_t x1;
    int16_t y1;
    uint8_t selected; // 1 for the line reported as the code's line
    uint8_t quietZoneMet;
    uint8_t checkValid;
    uint8_t textLength;
    const char* text; // what this line decoded, zero-terminated
};

// One result as the caller reads it.
struct LinearDecodeResult {
    int16_t status; // 0 read; 6 check failed, 7 too few scans, 8 no quiet zone
    int16_t corners[8]; // four (row, column) pairs
    int16_t symbology;
    uint8_t selectedLine;
    uint8_t textLength;
    const char* text; // zero-terminated; its AIM identifier is the 3 bytes before it
    LinearScanLineResult lines[kResultLines];
    // The selected line's measures (0 to 8) and grades (9 to 17) and the
    // symbol's grades (18 to 26); all 0 when grading is off.
    float grades[kResultGradeValues];
    const PostalGradingRecord* postalGrading;
};

// A new engine and its first handle with the default settings; null when
// memory runs out. The sizes are not used.
LinearDecoderHandle* linearDecoderCreate(int32_t width, int32_t height);

// A new handle on the handle's engine with these settings; null for an
// invalid handle, when memory runs out, or when the engine holds 31 handles.
LinearDecoderHandle* linearDecoderConfigure(LinearDecoderHandle* handle, int32_t maxCodes,
                                            int32_t symbology, int32_t timeLimitMs,
                                            int32_t grading, int32_t interleaved2of5Check,
                                            int32_t code39Check, int32_t quietZone,
                                            int32_t spareElements, int32_t intelligentMailDepth,
                                            int32_t pharmacodeDirection, int32_t orientation,
                                            int32_t step, int32_t firstColumn, int32_t lastColumn,
                                            int32_t firstRow, int32_t lastRow);

// Decodes the 8-bit grey image given by one pointer per row: 1 when it left
// at least one result, 0 when not (also for an image it refuses: more than
// 4000 or fewer than 5 rows or columns, or a null row), -1 for an invalid handle.
int32_t linearDecoderDecode(LinearDecoderHandle* handle, int32_t rows, int32_t columns,
                            const uint8_t* const* rowPointers);

// The same decode of an image the caller vouches holds the pixels of the
// image of the engine's last decode (the row pointers may differ). A search
// for some of the width-modulated symbologies (Code 128 to UPC-E) that the
// last decode searched for, with its settings but the number of codes and
// the time limit, then probes again only the lines across bars where the
// last one read a run, and reads what a whole search would; so does one for
// Pharmacode after a search that expected it.
int32_t linearDecoderDecodeSameImage(LinearDecoderHandle* handle, int32_t rows, int32_t columns,
                                     const uint8_t* const* rowPointers);

// Tells the engine whether a Pharmacode decode of the same image follows its
// next decodes (expected 1, else 0): a search for width-modulated
// symbologies then also offers each line it reads to Pharmacode's
// dispatcher and notes where it read a run, so that the Pharmacode decode,
// told the image is the same, probes again only those lines and reads what
// a whole search would. 0, or -1 for an invalid handle.
int32_t linearDecoderExpectPharmacode(LinearDecoderHandle* handle, int32_t expected);

// The handle's header, refreshed from the engine; null for an invalid handle.
const DecodeResultsHeader* linearDecoderGetResultsHeader(LinearDecoderHandle* handle);

// Result index of the last decode; null for an invalid handle or an index
// not below the header's count as last refreshed, the engine's count or the
// handle's own room.
const LinearDecodeResult* linearDecoderGetResult(LinearDecoderHandle* handle, int32_t index);

// Frees the handle and clears the caller's pointer; nothing for a null
// pointer or an invalid handle.
void linearDecoderDestroyHandle(LinearDecoderHandle** handle);

// Frees the handle, every other handle of its engine and the engine, and
// clears the caller's pointer; nothing for a null pointer or an invalid handle.
void linearDecoderDestroy(LinearDecoderHandle** handle);
