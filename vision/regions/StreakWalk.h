#pragma once

#include "vision/geometry/Streak.h"

#include <algorithm>
#include <cstdint>

namespace VC {

// Pixel limits of a walk over streaks, corners included.
struct PixelLimits {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = -1;
    int32_t y1 = -1;
};

// Calls visit(x, y) for every streak pixel within the limits, in streak order.
template <class Visit>
void forEachStreakPixel(const StreakList& streaks, const PixelLimits& limits, Visit&& visit) {
    for (int32_t i = 0; i < streaks.count; ++i) {
        const Streak& s = streaks[i];
        if (s.row < limits.y0 || s.row > limits.y1)
            continue;
        const int32_t first = std::max<int32_t>(s.start, limits.x0);
        const int32_t last = std::min<int32_t>(s.end, limits.x1);
        for (int32_t x = first; x <= last; ++x)
            visit(x, static_cast<int32_t>(s.row));
    }
}

} // namespace VC
