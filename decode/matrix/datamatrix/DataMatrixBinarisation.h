#pragma once

// The working image turned into modules and background: thresholds spread
// from the trusted tiles over their neighbours, then every accepted tile is
// cut at its own threshold.

#include "decode/matrix/datamatrix/DataMatrixEngine.h"

#include <cstdint>

namespace DataMatrix {

// Accepts the trusted tiles and spreads their levels to the tiles around
// them. False on a time-out.
bool spreadThresholds(DataMatrixDecoder& engine);

// Pixels of the accepted tiles become 0 or 255, or a grey value near the
// tile's threshold; the other tiles within their bounding box become 127.
// False on a time-out.
bool binarise(DataMatrixDecoder& engine);

// Grey values cut at mid, in place: 0 below, 255 above, and a steep ramp
// within halfWidth of it, so that a value on the threshold stays undecided.
void cutAt(uint8_t* first, uint8_t* end, int32_t mid, float halfWidth);

} // namespace DataMatrix
