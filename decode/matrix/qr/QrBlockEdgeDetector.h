#pragma once

#include "decode/matrix/qr/QrEdgeDetector.h"

#include <cstdint>

namespace Qr {

// The edges detectEdges finds, found faster: the line is taken in blocks
// whose steps are worked out side by side up to the first that makes an
// edge, which alone is stepped through; a run of blocks at one level
// (paper and quiet zones) is passed over whole.
LineEdges detectEdgesByBlocks(const uint8_t* pixels, int32_t n, int32_t threshold, int16_t* edges,
                              int32_t capacity);

} // namespace Qr
