/*
 * Runs the tracker over one line, seeded with pixel 0 so that stepping starts at pixel 1; shorter
 * lines give no edges.
 */
#include "decode/matrix/qr/QrEdgeDetector.h"

namespace Qr {

LineEdges detectEdges(const uint8_t* pixels, int32_t n, int32_t threshold, int16_t* edges,
                      int32_t capacity) {
    if (n < 2)
        return {};
    EdgeTracker tracker(pixels[0], threshold, edges, capacity);
    for (int32_t t = 1; t < n; ++t)
        tracker.step(t, pixels[t - 1], pixels[t]);
    return tracker.finish();
}

} // namespace Qr
