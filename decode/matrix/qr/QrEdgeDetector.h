#pragma once

#include <cstdint>

namespace Qr {

// Edges along one line of pixels, by a hysteresis on the grey level: an edge
// counts once the level has moved more than the threshold and come back by
// a quarter of its steepest step. Edges alternate, the first where the line
// turns dark (position of its first dark pixel), the next where it turns
// light again (its first light pixel).
struct LineEdges {
    int32_t count = 0;
    int32_t contrast = 0; // the largest swing seen at an edge
};

// At most one edge a pixel, so n entries always suffice; capacity still bounds them.
LineEdges detectEdges(const uint8_t* pixels, int32_t n, int32_t threshold, int16_t* edges,
                      int32_t capacity);

} // namespace Qr
