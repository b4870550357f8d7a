#include "decode/matrix/qr/QrEdgeDetector.h"

#include <algorithm>

namespace Qr {

LineEdges detectEdges(const uint8_t* pixels, int32_t n, int32_t threshold, int16_t* edges,
                      int32_t capacity) {
    LineEdges found;
    if (n < 2)
        return found;
    int32_t high = pixels[0];
    int32_t low = pixels[0];
    int32_t fall = 0; // steepest step down since the last edge (0 or less)
    int32_t fallAt = 0;
    int32_t rise = 0; // steepest step up since the last edge
    int32_t riseAt = 0;
    int32_t count = 0;
    int32_t contrast = 0;
    bool wantFall = true;
    auto record = [&](int32_t at) {
        if (count < capacity)
            edges[count++] = static_cast<int16_t>(at);
        contrast = std::max(contrast, high - low);
        fall = 0;
        rise = 0;
    };
    int32_t previous = pixels[0];
    for (int32_t t = 1; t < n; ++t) {
        const int32_t current = pixels[t];
        if (high - low > threshold) {
            // An edge is only where the level actually stepped that way.
            if (wantFall) {
                if (fall < 0 && low - current < fall / 4) {
                    record(fallAt);
                    high = low;
                    wantFall = false;
                }
            } else if (rise > 0 && high - current > rise / 4) {
                record(riseAt);
                low = high;
                wantFall = true;
            }
        }
        const int32_t step = current - previous;
        if (step < fall) {
            fall = step;
            fallAt = t;
        } else if (step > rise) {
            rise = step;
            riseAt = t;
        }
        high = std::max(high, previous);
        low = std::min(low, previous);
        previous = current;
    }
    // A line that ends light after its last dark run.
    if (!wantFall && rise > 0 && high - low > threshold)
        record(riseAt);
    found.count = count;
    found.contrast = contrast;
    return found;
}

} // namespace Qr
