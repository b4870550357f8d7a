#pragma once

// Candidates that reached a module grid without decoding, kept for one more
// try at the end of a search on a copy of the image whose contrast is
// stretched locally around them.

#include "decode/matrix/datamatrix/DataMatrixEngine.h"

namespace DataMatrix {

// Keeps the current candidate among the largest near misses.
void offerNearMiss(DataMatrixDecoder& engine);

// Tries the near misses again, largest first, while more symbols are
// wanted. False on a time-out.
bool retryNearMisses(DataMatrixDecoder& engine);

} // namespace DataMatrix
