// The outline of a decoded code: its first and last edge followed along the
// bars until they end, in both senses.
#include "decode/linear/LinearDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The walk stops this close to the border, where the samples across the edge
// would leave the image.
constexpr int32_t kBorderMargin = 3;
constexpr int32_t kSummedSteps = 5;
constexpr int32_t kAcrossSamples = 5;
// Side sums closer than this: the edge has faded out.
constexpr int32_t kFadedSides = 20;
constexpr double kHundredths = 100.0;
constexpr double kPlausibleArea = 0.01;

// lround for the walk's positions without the library call: the truncated
// part is exact, and so is what it leaves. Positions beyond int32, as from a
// direction without a finite size, take the library's answer.
[[gnu::always_inline]] inline int32_t roundHalfAway(double value) {
    constexpr double kIntRange = 2147483647.0;
    if (!(std::fabs(value) < kIntRange))
        return static_cast<int32_t>(std::lround(value));
    const int32_t whole = static_cast<int32_t>(value);
    const double part = value - whole;
    return whole + (part >= 0.5 ? 1 : 0) - (part <= -0.5 ? 1 : 0);
}

// The five samples across the edge, -2 to +2. The helpers here and below
// are forced inline: the sanitized builds' checks otherwise keep them calls,
// made several times a step.
struct AcrossSamples {
    int32_t v0, v1, v2, v3, v4;
    [[gnu::always_inline]] int32_t lowest() const { return std::min(std::min(std::min(v0, v1), std::min(v2, v3)), v4); }
    [[gnu::always_inline]] int32_t highest() const { return std::max(std::max(std::max(v0, v1), std::max(v2, v3)), v4); }
};

// A side's sums of the last steps, the newest last. What was never summed
// counts 0, so the oldest can always be taken off.
class SideSums {
public:
    // Takes the step's sum in; gives the one that drops out.
    [[gnu::always_inline]] int32_t push(int32_t newest) {
        const int32_t oldest = s0;
        s0 = s1;
        s1 = s2;
        s2 = s3;
        s3 = s4;
        s4 = newest;
        return oldest;
    }

private:
    int32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0;
};

} // namespace

bool outlineSidePlausible(ImagePoint from, ImagePoint to, ImagePoint point) {
    // In doubles: L^4 passes 2^31 for sides longer than about 215 pixels.
    const double twiceArea = static_cast<double>(
        crossProduct(to.row - from.row, to.column - from.column, point.row - from.row, point.column - from.column));
    const double squared = static_cast<double>(squaredDistance(from, to));
    return std::fabs(twiceArea) <= kPlausibleArea * squared * squared;
}

ImagePoint LinearDecoder::traceEdgeEnd(float barColumn, float barRow, ImagePoint start, ImagePoint reference) {
    const double major = std::max(std::fabs(barColumn), std::fabs(barRow));
    if (!(major > 0.0))
        return start;
    // Along the bar in hundredths of a pixel, one pixel of the larger part a step.
    const double stepColumn = std::lround(kHundredths * barColumn / major) / kHundredths;
    const double stepRow = std::lround(kHundredths * barRow / major) / kHundredths;
    // Across it, toward the reference point inside the code.
    double acrossColumn = stepRow;
    double acrossRow = -stepColumn;
    if (acrossColumn * (reference.column - start.column) + acrossRow * (reference.row - start.row) < 0.0) {
        acrossColumn = -acrossColumn;
        acrossRow = -acrossRow;
    }
    const double acrossMajor = std::max(std::fabs(acrossColumn), std::fabs(acrossRow));
    acrossColumn /= acrossMajor;
    acrossRow /= acrossMajor;

    // Outside the code's first and last edge lies its quiet zone: light when
    // the symbol begins with a dark bar. The outer side lies toward -2.
    const bool light = run.colourFlag == 1;
    double row = start.row;
    double column = start.column;
    // The last step's samples, by their extremes, and the sides' sums.
    int32_t lowestBefore = 0;
    int32_t highestBefore = 0;
    SideSums outerSums;
    SideSums innerSums;
    int32_t steps = 0;
    int32_t outer = 0;
    int32_t inner = 0;
    double mid = 0.0;
    for (bool first = true;; first = false) {
        const ImagePoint at = {roundHalfAway(row), roundHalfAway(column)};
        if (at.row <= kBorderMargin || at.row >= rows - 1 - kBorderMargin || at.column <= kBorderMargin ||
            at.column >= columns - 1 - kBorderMargin)
            return at;
        const AcrossSamples now = {
            pixel(roundHalfAway(row + -2 * acrossRow), roundHalfAway(column + -2 * acrossColumn)),
            pixel(roundHalfAway(row + -1 * acrossRow), roundHalfAway(column + -1 * acrossColumn)),
            pixel(at.row, at.column),
            pixel(roundHalfAway(row + 1 * acrossRow), roundHalfAway(column + 1 * acrossColumn)),
            pixel(roundHalfAway(row + 2 * acrossRow), roundHalfAway(column + 2 * acrossColumn))};
        const int32_t lowest = now.lowest();
        const int32_t highest = now.highest();
        if (!first) {
            // The edge ended when this step's and the last step's samples are
            // all on one side: all near the lighter side's level, or all near
            // the darker's. It faded when the sides came too close.
            const int32_t high = std::max(outer, inner);
            const int32_t low = std::min(outer, inner);
            const double margin = (high - low) / 128.0;
            const int32_t scale = 2 * steps;
            const bool allLight = scale * std::min(lowest, lowestBefore) > high - margin;
            const bool allDark = scale * std::max(highest, highestBefore) < low + margin;
            if (allLight || allDark || std::abs(outer - inner) < kFadedSides)
                return at;
        }
        if (steps == 0)
            mid = static_cast<double>(now.v0 + now.v1 + now.v2 + now.v3 + now.v4) / kAcrossSamples;
        // The centre sample counts to the side it lies on, with its neighbour
        // there; so a first or last bar narrower than the samples reach still
        // gives its side two samples of its own.
        const bool centreOuter = (now.v2 > mid) == light;
        const int32_t outerSum = centreOuter ? now.v1 + now.v2 : now.v0 + now.v1;
        const int32_t innerSum = centreOuter ? now.v3 + now.v4 : now.v2 + now.v3;
        outer += outerSum - outerSums.push(outerSum);
        inner += innerSum - innerSums.push(innerSum);
        steps = std::min(steps + 1, kSummedSteps);
        mid = (outer + inner) / (4.0 * steps);
        // The bars are seldom exactly along the walk: a neighbour of the
        // centre on the wrong side means the edge has moved past it, and the
        // walk follows, one pixel toward it; not while the edge lies between.
        const bool outerDark = now.v1 < mid;
        const bool innerDark = now.v3 < mid;
        const int32_t drift = outerDark == light ? -1 : (innerDark != light ? 1 : 0);
        row += drift * acrossRow + stepRow;
        column += drift * acrossColumn + stepColumn;
        lowestBefore = lowest;
        highestBefore = highest;
    }
}

bool LinearDecoder::traceOutline(ImagePoint reference, float scanColumn, float scanRow, ImagePoint first,
                                 ImagePoint last, CodeOutline& outline) {
    // The bar direction: the scan direction turned by a right angle, both ways.
    const float senses[2][2] = {{-scanRow, scanColumn}, {scanRow, -scanColumn}};
    const bool reversed = run.reversed != 0;
    const float* one = senses[reversed ? 1 : 0];
    const float* other = senses[reversed ? 0 : 1];
    ImagePoint* c = outline.corners;
    c[0] = traceEdgeEnd(one[0], one[1], first, reference);
    if (timeLimitReached())
        return false;
    c[3] = traceEdgeEnd(one[0], one[1], last, reference);
    if (timeLimitReached())
        return false;
    c[1] = traceEdgeEnd(other[0], other[1], first, reference);
    if (timeLimitReached())
        return false;
    c[2] = traceEdgeEnd(other[0], other[1], last, reference);
    if (timeLimitReached())
        return false;
    if (!outlineSidePlausible(c[0], c[1], first) || !outlineSidePlausible(c[3], c[2], last))
        return false;
    // Seen from inside the code, corner 3 comes before corner 0 (image x to
    // the right, y down), so an upright code read from the left gets its
    // corners upper left, lower left, lower right, upper right.
    if (crossProduct(c[3].row - reference.row, c[3].column - reference.column, c[0].row - reference.row,
              c[0].column - reference.column) > 0) {
        std::swap(c[0], c[1]);
        std::swap(c[2], c[3]);
    }
    return true;
}

int32_t LinearDecoder::outlineShapeAcceptable(int32_t symbology, const CodeOutline& outline) {
    if (symbology != kPharmacode)
        return 1;
    // A Pharmacode's few bars are told from clutter by their proportions.
    const ImagePoint* c = outline.corners;
    const int64_t first = squaredDistance(c[0], c[1]);
    const int64_t last = squaredDistance(c[3], c[2]);
    const int64_t length = std::max(squaredDistance(c[1], c[2]), squaredDistance(c[0], c[3]));
    const int64_t height = std::max(first, last);
    const bool passes = 4 * length >= height && 1024 * height >= length && 25 * first >= last && 25 * last >= first;
    return passes ? 1 : -1;
}
