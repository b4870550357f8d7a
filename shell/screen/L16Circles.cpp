/*
 * Draws rings, arcs and filled polygons as one-row pieces handed to fill, which clips them to the
 * view. Circle and Arc go row by row and use halfSpan for both the outer edge and the hole, so the
 * line width grows inwards from the radius. Polygon instead collects where its edges cross each
 * row and fills between pairs of crossings.
 */
#include "shell/screen/L16Screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The largest x >= 0 with x * x + dy * dy within the radius (a point counts
// when its distance is below radius + 1/2); -1 when the row misses.
int32_t halfSpan(int64_t radius, int64_t dy) {
    // (radius + 1/2) squared is radius * radius + radius + 1/4, and the quarter cannot matter
    // between integers. Radius 5 at dy = 3 gives 25 + 5 - 9 = 21, so x is 4.
    const int64_t limit = radius * radius + radius - dy * dy;
    // The radius needs its own test: -1 at dy = 0 would give a limit of 0 and pass as a hit.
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
    // Radius 5 and width 2 leave a hole of radius 3, so the middle row paints offsets 4 and 5 on
    // each side. A width above the radius makes this negative, and the disc is filled solid.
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

namespace {

constexpr int32_t kDegreesPerTurn = 360;

int32_t foldDegrees(int32_t degrees) {
    // The remainder keeps the sign of the dividend, so -90 stays -90 here and needs the added turn
    // to become 270.
    const int32_t folded = degrees % kDegreesPerTurn;
    return folded < 0 ? folded + kDegreesPerTurn : folded;
}

// Degrees in [0, 360) of the offset, counterclockwise with y up.
double screenDegrees(int32_t dx, int32_t dy) {
    // dy is negated because screen rows grow downwards.
    const double degrees = std::atan2(-double(dy), double(dx)) * 180.0 / M_PI;
    return degrees < 0.0 ? degrees + kDegreesPerTurn : degrees;
}

} // namespace

void L16Screen::Arc(int32_t cx, int32_t cy, int32_t radius, int32_t start, int32_t end,
                    COLORVAL color, int32_t width) {
    if (radius < 0 || width < 1)
        return;
    // The ends are ordered before folding, so swapping start and end gives the same arc. From -90
    // to 90 folds to first = 270 and last = 90, and the test below then accepts angles on either
    // side of 0.
    const int32_t first = foldDegrees(std::min(start, end));
    const int32_t last = foldDegrees(std::max(start, end));
    const int32_t inner = radius - width;
    for (int32_t dy = -radius; dy <= radius; ++dy) {
        const int32_t outer = halfSpan(radius, dy);
        const int32_t hole = std::abs(dy) <= inner ? halfSpan(inner, dy) : -1;
        for (int32_t dx = -outer; dx <= outer; ++dx) {
            if (std::abs(dx) <= hole)
                continue;
            const double a = screenDegrees(dx, dy);
            const bool inside = first <= last ? a >= first && a <= last : a >= first || a <= last;
            if (inside)
                fill(PegRect(cx + dx, cy + dy, cx + dx, cy + dy), color);
        }
    }
}

void L16Screen::Polygon(const PegPoint* points, int32_t count, COLORVAL color) {
    if (points == nullptr || count < 3)
        return;
    int32_t top = points[0].y, bottom = points[0].y;
    for (int32_t i = 1; i < count; ++i) {
        top = std::min<int32_t>(top, points[i].y);
        bottom = std::max<int32_t>(bottom, points[i].y);
    }
    std::vector<double> crossings;
    // Only visible rows are scanned; fill clips the columns.
    for (int32_t y = std::max<int32_t>(top, mView.top);
         y <= std::min<int32_t>(bottom, mView.bottom); ++y) {
        crossings.clear();
        for (int32_t i = 0; i < count; ++i) {
            const PegPoint& a = points[i];
            const PegPoint& b = points[(i + 1) % count];
            // Half-open in y, so a vertex between two edges counts once.
            if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y))
                crossings.push_back(a.x + double(y - a.y) * (b.x - a.x) / double(b.y - a.y));
        }
        // Sorted crossings alternate between entering and leaving the shape, so each pair bounds
        // an inside span. Crossings at 2.3 and 6.8 fill columns 3 to 6.
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            fill(PegRect(int32_t(std::ceil(crossings[i])), y, int32_t(std::floor(crossings[i + 1])),
                         y),
                 color);
    }
}
