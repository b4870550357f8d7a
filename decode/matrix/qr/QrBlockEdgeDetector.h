#pragma once

#include "decode/matrix/qr/QrEdgeDetector.h"

#include <cstdint>

namespace Qr {

// The edges detectEdges finds, found faster: the line is taken in blocks,
// and a block whose levels stay within the threshold of the range so far,
// without a step steeper than the steepest since the last edge, is passed
// over whole. Most of a frame is such background.
LineEdges detectEdgesByBlocks(const uint8_t* pixels, int32_t n, int32_t threshold, int16_t* edges,
                              int32_t capacity);

} // namespace Qr
