#include "shell/L16Screen.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The largest x >= 0 with x * x + dy * dy within the radius (a point counts
// when its distance is below radius + 1/2); -1 when the row misses.
int32_t halfSpan(int64_t radius, int64_t dy) {
    const int64_t limit = radius * radius + radius - dy * dy;
    if (radius < 0 || limit < 0)
        return -1;
    int64_t x = 0;
    while ((x + 1) * (x + 1) <= limit)
        ++x;
    return int32_t(x);
}

} // namespace

void L16Screen::Circle(int32_t cx, int32_t cy, int32_t radius, COLORVAL color, int32_t width) {
    if (radius < 0 || width < 1)
        return;
    const int32_t inner = radius - width;
    for (int32_t dy = -radius; dy <= radius; ++dy) {
        const int32_t outer = halfSpan(radius, dy);
        const int32_t hole = std::abs(dy) <= inner ? halfSpan(inner, dy) : -1;
        if (hole < 0) {
            fill(PegRect(cx - outer, cy + dy, cx + outer, cy + dy), color);
            continue;
        }
        fill(PegRect(cx - outer, cy + dy, cx - hole - 1, cy + dy), color);
        fill(PegRect(cx + hole + 1, cy + dy, cx + outer, cy + dy), color);
    }
}
