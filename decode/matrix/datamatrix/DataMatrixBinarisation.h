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

// Grey values cut at mid: 0 below, 255 above, and a steep ramp within
// halfWidth of it, so that a value on the threshold stays undecided. The
// ramp's bounds are taken once, in float as the values compare with them;
// per pixel the cut is integer and free of branches, sixteen pixels at a
// time where the vector unit allows.
class ThresholdCut {
public:
    ThresholdCut(int32_t mid, float halfWidth);

    // In place over [first, end).
    void apply(uint8_t* first, uint8_t* end) const;
    // In place over columns [first, end) of rowCount rows.
    void applyToRows(uint8_t* const* rows, int32_t rowCount, int32_t first, int32_t end) const;

private:
    uint8_t cut(uint8_t value) const;

    int16_t mid_;
    int16_t rampFirst_;
    int16_t rampLast_;
    int16_t slope_;
};

} // namespace DataMatrix
