#pragma once

// One search run over the prepared working image: the candidate map walked
// in rings from its centre, a candidate taken from each region grown there,
// its polarity decided, fitted and decoded, and the decoded symbols
// recorded.

#include "decode/matrix/datamatrix/DataMatrixEngine.h"
#include "decode/matrix/datamatrix/DataMatrixResults.h"

#include <cstdint>

namespace DataMatrix {

// One search run: the number of result records, -1 when the time limit
// cut off the fitting of a candidate.
int32_t runCandidateSearch(DataMatrixDecoder& engine);

// Records the current candidate, just decoded, after clearing its cells
// from the map when more symbols are wanted.
RecordStep recordSearchedSymbol(DataMatrixDecoder& engine, int32_t decodeValue);

} // namespace DataMatrix
