#include "decode/linear/PostalBarTrace.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Probes read two pixels along the walk on either side: the walk keeps off
// the border by this much, its side probes by one more.
constexpr int32_t kWalkBorder = 3;
constexpr int32_t kSideBorder = 4;

// The per-pixel helpers are forced inline: in the sanitized builds their
// checks make them too large for the inliner, and a call per pixel costs more
// than the read.
[[gnu::always_inline]] inline ImagePoint offsetBy(const ImagePoint& p, const ImagePoint& d, int32_t sign = 1) {
    return {p.row + sign * d.row, p.column + sign * d.column};
}

class BarWalk {
public:
    BarWalk(const LinearDecoder& engine, const ImagePoint& walkDirection, const ImagePoint& side)
        : decoder(engine), walk(walkDirection), across(side) {
        major = std::max(std::abs(walk.row), std::abs(walk.column));
        // Whole parts of 1.5 and 2 unit steps, the unit step being the walk
        // direction divided by its larger component.
        nearStep = {3 * walk.row / (2 * major), 3 * walk.column / (2 * major)};
        farStep = {2 * walk.row / major, 2 * walk.column / major};
    }

    // The last point on the bar, walking from `start`.
    ImagePoint run(ImagePoint point) {
        ImagePoint end = point;
        int32_t brightest = 0;
        int32_t spread = 0;
        int32_t accumulator = 0;
        const bool rowMajor = std::abs(walk.row) >= std::abs(walk.column);
        const int32_t minor = rowMajor ? std::abs(walk.column) : std::abs(walk.row);
        while (!nearBorder(point, kWalkBorder) && !nearBorder(offsetBy(point, across), kSideBorder) &&
               !nearBorder(offsetBy(point, across, -1), kSideBorder)) {
            const int32_t first = probe(offsetBy(point, across, -1));
            const int32_t centre = probe(point);
            const int32_t second = probe(offsetBy(point, across));
            const int32_t hi = std::max({first, centre, second});
            const int32_t lo = std::min({first, centre, second});
            brightest = std::max(brightest, hi);
            spread = std::max(spread, hi - lo);
            if (lo >= brightest - spread / 3)
                break;
            end = point;

            // One line-drawing step along the walk.
            accumulator += minor;
            const bool minorStep = 2 * accumulator >= major;
            if (minorStep)
                accumulator -= major;
            const ImagePoint drift = minorStep ? (rowMajor ? ImagePoint{0, sign(walk.column)}
                                                           : ImagePoint{sign(walk.row), 0})
                                               : ImagePoint{0, 0};
            // Keep the walk on the bar's edge: off a bright centre onto the
            // dark side, off a dark second side onto the bright one. A slanted
            // bar's edge moves with the line-drawing step: when that step
            // already goes to the bright side, the walk does not go twice.
            if (centre * 8 > 5 * hi + 3 * lo) {
                point = offsetBy(point, across, second == lo ? 1 : -1);
            } else if (second < spread / 4 && (second == hi || first == hi)) {
                const int32_t towards = second == hi ? 1 : -1;
                if (drift.row != towards * across.row || drift.column != towards * across.column)
                    point = offsetBy(point, across, towards);
            }
            if (rowMajor)
                point = {point.row + sign(walk.row), point.column + drift.column};
            else
                point = {point.row + drift.row, point.column + sign(walk.column)};
        }
        return end;
    }

private:
    static int32_t sign(int32_t v) { return (v > 0) - (v < 0); }

    [[gnu::always_inline]] bool nearBorder(const ImagePoint& p, int32_t margin) const {
        return p.row < margin || p.column < margin || p.row >= decoder.rows - margin ||
               p.column >= decoder.columns - margin;
    }

    // The mean of five pixels along the walk through `p`.
    [[gnu::always_inline]] int32_t probe(const ImagePoint& p) const {
        const int32_t sum = decoder.pixel(p.row, p.column) + pixelAt(p, nearStep, 1) +
                            pixelAt(p, nearStep, -1) + pixelAt(p, farStep, 1) + pixelAt(p, farStep, -1);
        return sum / 5;
    }
    [[gnu::always_inline]] int32_t pixelAt(const ImagePoint& p, const ImagePoint& step, int32_t sign) const {
        const ImagePoint q = offsetBy(p, step, sign);
        return decoder.pixel(q.row, q.column);
    }

    const LinearDecoder& decoder;
    const ImagePoint walk;
    const ImagePoint across;
    int32_t major;
    ImagePoint nearStep;
    ImagePoint farStep;
};

} // namespace

PostalBarEnds tracePostalBar(const LinearDecoder& engine, ImagePoint start, int32_t rowStep,
                             int32_t columnStep) {
    if (rowStep == 0 && columnStep == 0)
        return {start, start};
    // Left of the scan direction, rows growing downwards.
    const ImagePoint up = {-columnStep, rowStep};
    const ImagePoint down = {columnStep, -rowStep};
    // The side probes lie one pixel along the scan's larger component.
    const ImagePoint side = std::abs(columnStep) >= std::abs(rowStep)
                                ? ImagePoint{0, columnStep > 0 ? 1 : -1}
                                : ImagePoint{rowStep > 0 ? 1 : -1, 0};
    return {BarWalk(engine, up, side).run(start), BarWalk(engine, down, side).run(start)};
}
