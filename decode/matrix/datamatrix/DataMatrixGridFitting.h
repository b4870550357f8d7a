#pragma once

// The fitting and decoding of one candidate: its sides refined onto the
// symbol, the L found, the grid estimated, sampled and decoded, and once
// more with the corners refined from the clock tracks.

#include "decode/matrix/datamatrix/DataMatrixEngine.h"

#include <cstdint>

namespace DataMatrix {

// Fits and decodes the current candidate (four working corners and a
// polarity) and records its outcome. Returns the decode value: the
// codewords repaired when it decoded, else negative; the timer tells a
// time-out.
int32_t fitAndDecode(DataMatrixDecoder& engine);

} // namespace DataMatrix
