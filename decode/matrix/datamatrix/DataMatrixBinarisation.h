#pragma once

// The working image turned into modules and background: thresholds spread
// from the trusted tiles over their neighbours, then every accepted tile is
// cut at its own threshold.

#include "decode/matrix/datamatrix/DataMatrixEngine.h"

#include <algorithm>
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
// per pixel the cut is integer and free of branches.
class ThresholdCut {
public:
    ThresholdCut(int32_t mid, float halfWidth);

    // In place over [first, end).
    void apply(uint8_t* first, uint8_t* end) const {
        // In 16 bits, which the vector units multiply in one step: within
        // the ramp the offset times the slope stays within 127 of 0.
        for (uint8_t* pixel = first; pixel < end; ++pixel) {
            const int16_t value = *pixel;
            const int16_t offset =
                static_cast<int16_t>(std::min(std::max(value, rampFirst_), rampLast_) - mid_);
            const int16_t ramp = static_cast<int16_t>(std::min(
                std::max(static_cast<int16_t>(offset * slope_ + 128), int16_t{0}), int16_t{255}));
            const int16_t step = value < mid_ ? 0 : 255;
            *pixel = static_cast<uint8_t>(value >= rampFirst_ && value <= rampLast_ ? ramp : step);
        }
    }

private:
    int16_t mid_;
    int16_t rampFirst_;
    int16_t rampLast_;
    int16_t slope_;
};

} // namespace DataMatrix
