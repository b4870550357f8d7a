#pragma once

#include "decode/DecodeResultsHeader.h"

#include <cstdint>

// The QR Code and Micro QR decoder as its callers see it: create an engine,
// configure a handle on it, decode an 8-bit grey image through the handle,
// read the handle's header and results, destroy the handle and the engine.
// Null handles and engines give null or -1, never a fault.

struct QrDecoder;
struct QrDecoderHandle;

// Settings of one handle, clamped by qrDecoderConfigure.
struct QrDecoderConfig {
    int32_t maxCodes = 1;     // most symbols to report, 1 to 10
    int32_t polarityMode = 1; // 1 dark on light, 2 light on dark, 3 both (dark on light first)
    int32_t reserved2 = 1;
    int32_t reserved3 = 0;
    int32_t gradingMask = 0; // non-zero: grade every decoded symbol
    int32_t reserved5 = 0;
    int32_t timeLimitMs = 0; // one decode's limit; 0 none
    int32_t prefilter = 0;   // 1: sharpen the image before the search
    int32_t symbolKinds = 0; // 0 QR Code only, 1 Micro QR only, 2 both (QR Code first)
    int32_t relaxedQuietZone = 0;
};

constexpr int32_t kQrMaxCodes = 10;
constexpr int32_t kQrGradeValues = 14;

// One reported symbol. Corners are (row, column) in image pixels, in the
// order top-right, top-left, bottom-left, bottom-right of the upright symbol.
struct QrDecodeResult {
    float corners[4][2] = {};
    int32_t textLength = 0;         // UTF-16 units without the terminator
    const char16_t* text = nullptr; // valid until the engine's next decode or destruction
    int32_t correctedCodewords = -1; // repaired codeword errors; -1 not corrected, -13 uncorrectable
    int32_t symbolSize = 0;          // modules on a side
    int32_t version = 0;             // 1 to 40, or 1 to 4 for M1 to M4
    int32_t levelLetter = 0;         // 'L', 'M', 'Q' or 'H'
    int32_t mask = 0;
    int32_t micro = 0; // 1 Micro QR
    int32_t pass = 0;  // 1 found as passed, 2 found in the inverted image
    float grades[kQrGradeValues] = {};
};

// Returns the decode's outcomes of qrDecoderDecode.
constexpr int32_t kQrDecodeNoHandle = -1;
constexpr int32_t kQrDecodeStopped = 0; // time limit, refused image or no engine
constexpr int32_t kQrDecodeComplete = 1;

// Header statuses after a decode.
constexpr int32_t kQrStatusDecoded = 0;      // count symbols decoded
constexpr int32_t kQrStatusNotStarted = 1;   // the image was refused or its set-up ran out of time
constexpr int32_t kQrStatusNothingFound = 2; // no symbol decoded, no failure recorded
// 3 and above: nothing decoded; one failure record holds the corners of the
// first symbol that failed with that code.
constexpr int32_t kQrStatusGeometry = 3;     // geometry, version, timing or format
constexpr int32_t kQrStatusCorrection = 4;   // a Reed-Solomon block uncorrectable
constexpr int32_t kQrStatusData = 5;         // malformed or overlong data
constexpr int32_t kQrStatusStructuredAppend = 10;
constexpr int32_t kQrStatusEci = 11;
constexpr int32_t kQrStatusMode14 = 12;
constexpr int32_t kQrStatusMode15 = 13;

// Width and height are not used.
QrDecoder* qrDecoderCreate(int32_t width, int32_t height);
// Null when memory runs out, the engine is null or holds 32 handles already.
QrDecoderHandle* qrDecoderConfigure(QrDecoder* engine, QrDecoderConfig config);
// rows holds one pointer to width 8-bit pixels for each of the height rows;
// the image is only read. Sizes of 0 or less and null rows are refused.
int32_t qrDecoderDecode(QrDecoderHandle* handle, int32_t height, int32_t width,
                        const uint8_t* const* rows);
const DecodeResultsHeader* qrDecoderGetResultsHeader(QrDecoderHandle* handle);
// Index 0 to count - 1: the results; count: an empty record while fewer than
// maxCodes were found; any other index: the first record with empty text.
const QrDecodeResult* qrDecoderGetResult(QrDecoderHandle* handle, int32_t index);
void qrDecoderDestroyHandle(QrDecoderHandle** handle);
void qrDecoderDestroy(QrDecoder** engine);
