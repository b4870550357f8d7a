#include "decode/matrix/qr/QrEdgeDetector.h"

#include <algorithm>

namespace Qr {

namespace {

struct Detector {
    int16_t* edges;
    int32_t capacity;
    LineEdges found;
    int32_t high = 0;
    int32_t low = 0;
    int32_t fall = 0; // steepest step down since the last edge (0 or less)
    int32_t fallAt = 0;
    int32_t rise = 0; // steepest step up since the last edge
    int32_t riseAt = 0;

    void record(int32_t at) {
        if (found.count < capacity)
            edges[found.count++] = static_cast<int16_t>(at);
        found.contrast = std::max(found.contrast, high - low);
        fall = 0;
        rise = 0;
    }
};

} // namespace

LineEdges detectEdges(const uint8_t* pixels, int32_t n, int32_t threshold, int16_t* edges,
                      int32_t capacity) {
    Detector d{edges, capacity, {}};
    if (n < 2)
        return d.found;
    d.high = d.low = pixels[0];
    bool wantFall = true;
    for (int32_t t = 1; t < n; ++t) {
        const int32_t previous = pixels[t - 1];
        const int32_t current = pixels[t];
        if (d.high - d.low > threshold) {
            // An edge is only where the level actually stepped that way.
            if (wantFall && d.fall < 0 && d.low - current < d.fall / 4) {
                d.record(d.fallAt);
                d.high = d.low;
                wantFall = false;
            } else if (!wantFall && d.rise > 0 && d.high - current > d.rise / 4) {
                d.record(d.riseAt);
                d.low = d.high;
                wantFall = true;
            }
        }
        const int32_t step = current - previous;
        if (step < d.fall) {
            d.fall = step;
            d.fallAt = t;
        }
        if (step > d.rise) {
            d.rise = step;
            d.riseAt = t;
        }
        d.high = std::max(d.high, previous);
        d.low = std::min(d.low, previous);
    }
    // A line that ends light after its last dark run.
    if (!wantFall && d.rise > 0 && d.high - d.low > threshold)
        d.record(d.riseAt);
    return d.found;
}

} // namespace Qr
