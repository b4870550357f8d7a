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

// Samples across the edge and the side sums of the last steps.
class EdgeFollower {
public:
    EdgeFollower(const LinearDecoder& engine, bool outsideLight) : decoder(engine), light(outsideLight) {}

    // The five samples across the edge at the point, -2 to +2.
    void sample(double row, double column, double acrossRow, double acrossColumn, int32_t* values) const {
        for (int32_t k = -2; k <= 2; ++k) {
            const int32_t r = static_cast<int32_t>(std::lround(row + k * acrossRow));
            const int32_t c = static_cast<int32_t>(std::lround(column + k * acrossColumn));
            values[k + 2] = decoder.pixel(r, c);
        }
    }

    // The edge ended when this step's and the last step's samples are all on
    // one side: all near the lighter side's level, or all near the darker's.
    bool ended(const int32_t* now, const int32_t* before) const {
        const int32_t high = std::max(outer, inner);
        const int32_t low = std::min(outer, inner);
        const double margin = (high - low) / 128.0;
        const int32_t scale = 2 * steps;
        bool allLight = true;
        bool allDark = true;
        for (const int32_t* values : {now, before})
            for (int32_t k = 0; k < kAcrossSamples; ++k) {
                allLight = allLight && scale * values[k] > high - margin;
                allDark = allDark && scale * values[k] < low + margin;
            }
        return allLight || allDark;
    }

    bool faded() const { return steps > 0 && std::abs(outer - inner) < kFadedSides; }

    void add(const int32_t* values) {
        if (steps == 0) {
            int32_t sum = 0;
            for (int32_t k = 0; k < kAcrossSamples; ++k)
                sum += values[k];
            mid = static_cast<double>(sum) / kAcrossSamples;
        }
        if (steps == kSummedSteps) {
            const int32_t oldest = (newest + 1) % kSummedSteps;
            outer -= outerSums[oldest];
            inner -= innerSums[oldest];
            --steps;
        }
        newest = (newest + 1) % kSummedSteps;
        // The centre sample counts to the side it lies on, with its neighbour
        // there; so a first or last bar narrower than the samples reach still
        // gives its side two samples of its own.
        const bool centreOuter = (values[2] > mid) == light;
        outerSums[newest] = centreOuter ? values[1] + values[2] : values[0] + values[1];
        innerSums[newest] = centreOuter ? values[3] + values[4] : values[2] + values[3];
        outer += outerSums[newest];
        inner += innerSums[newest];
        ++steps;
        mid = (outer + inner) / (4.0 * steps);
    }

    // The bars are seldom exactly along the walk: a neighbour of the centre on
    // the wrong side means the edge has moved past it, and the walk follows,
    // one pixel toward it (-1 or +1); 0 while the edge lies between them.
    int32_t drift(const int32_t* values) const {
        const bool outerDark = values[1] < mid;
        const bool innerDark = values[3] < mid;
        if (outerDark == light)
            return -1;
        return innerDark != light ? 1 : 0;
    }

private:
    const LinearDecoder& decoder;
    const bool light; // the outer side, toward -2, is the lighter one
    int32_t outerSums[kSummedSteps] = {};
    int32_t innerSums[kSummedSteps] = {};
    int32_t newest = kSummedSteps - 1;
    int32_t steps = 0;
    int32_t outer = 0;
    int32_t inner = 0;
    double mid = 0.0;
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
    // the symbol begins with a dark bar.
    EdgeFollower follower(*this, run.colourFlag == 1);
    double row = start.row;
    double column = start.column;
    int32_t before[kAcrossSamples] = {};
    int32_t now[kAcrossSamples] = {};
    ImagePoint at = start;
    for (bool first = true;; first = false) {
        at = {static_cast<int32_t>(std::lround(row)), static_cast<int32_t>(std::lround(column))};
        if (at.row <= kBorderMargin || at.row >= rows - 1 - kBorderMargin || at.column <= kBorderMargin ||
            at.column >= columns - 1 - kBorderMargin)
            return at;
        follower.sample(row, column, acrossRow, acrossColumn, now);
        if (!first && (follower.ended(now, before) || follower.faded()))
            return at;
        follower.add(now);
        const int32_t drift = follower.drift(now);
        row += drift * acrossRow + stepRow;
        column += drift * acrossColumn + stepColumn;
        std::copy(now, now + kAcrossSamples, before);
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
