#pragma once

#include "decode/matrix/datamatrix/DataMatrixEngine.h"

#include <cstdint>

namespace DataMatrix {

// A record before it is filled.
DataMatrixDecodeResult freshResult();

// Keeps a candidate's outcome: a decoded symbol makes the decode a success;
// the other outcomes compete for the best failure.
void recordOutcome(DataMatrixDecoder& engine, int32_t outcome);

// What a decoded candidate does to the search.
enum class RecordStep {
    Continue,   // more symbols are wanted
    SearchEnds, // enough symbols, or the text buffer is full
    TimedOut,   // the record could not be completed
};

// Writes the current candidate, just decoded, to the next record with its
// text at the first free byte of the text buffer.
RecordStep recordDecodedSymbol(DataMatrixDecoder& engine, int32_t decodeValue);

// Ends a search run: when no record was written and nothing decoded, the
// best failure becomes current and fills record 0. Returns the run's records.
int32_t finishSearch(DataMatrixDecoder& engine);

// Fills record index from the current candidate; the text goes to
// textOffset in the text buffer. False when the time limit passed first.
bool fillResult(DataMatrixDecoder& engine, int32_t index, int32_t decodeValue, int32_t textOffset);

} // namespace DataMatrix
