/*
 * Implements a straight path between two points and samples an image along it. Shape queries go
 * through a rectangle built from the end points and the span, so the bounds, the raster and the
 * containment test agree with one another. Sampling works on an integer grid instead: canSample
 * first rules out values the grid cannot be built from, samplingGrid derives the origin and steps,
 * and sampleImage walks the rows with a vectorised kernel. sampledPointAt maps positions back
 * through that same grid, so found positions land where the pixels were read.
 */
#include "vision/paths/LinearPath.h"

#include "vision/geometry/Box.h"
#include "vision/geometry/IntBox.h"
#include "vision/images/Image.h"
#include "vision/paths/EdgeSearchKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace VC {

namespace {

// Positions are held in 1/1024 pixel, and in 1/4096 pixel while stepping.
constexpr double kFixedUnits = 1024.0;
constexpr int64_t kFineScale = 4;
// Half a quarter pixel in 1/4096: positions round to the nearest quarter.
constexpr int64_t kQuarterRounding = 512;
// Below one fixed-point unit the direction cannot be taken from the points.
constexpr float kMinSpineDistance = 1.0f / 1024.0f;

// Adding a half before truncating rounds non-negative values to the nearest unit: 2.5 pixels
// become 2560.
int64_t toFixed(float v) {
    return static_cast<int64_t>(std::trunc(kFixedUnits * v + 0.5));
}

// A component of a step: 0 for a rate of 0.
float stepOver(float component, float rate) {
    return rate != 0.0f ? component / rate : 0.0f;
}

// The sampling divisions are single precision, truncated.
int64_t truncQuotient(float numerator, float denominator) {
    return static_cast<int64_t>(std::trunc(numerator / denominator));
}

} // namespace

// Only the end points move. The span and the sample rates keep their values, so a transform that
// scales changes the length of the path but not its width.
void LinearPath::transform(const Transform& t) {
    startPoint = t.apply(startPoint);
    endPoint = t.apply(endPoint);
}

void LinearPath::inverseTransform(const Transform& t) {
    startPoint = t.applyInverse(startPoint);
    endPoint = t.applyInverse(endPoint);
}

// Each level halves the end points: (80, 40) becomes (20, 10) after two levels. Zero or negative
// levels change nothing, and the span and rates stay as they are.
int LinearPath::downscale(int32_t levels) {
    for (int32_t i = 0; i < levels; ++i) {
        startPoint = FloatPoint(startPoint.x * 0.5f, startPoint.y * 0.5f);
        endPoint = FloatPoint(endPoint.x * 0.5f, endPoint.y * 0.5f);
    }
    return kShapeDone;
}

void LinearPath::print() const {
    std::printf("LinearPath: startPoint={%.2f, %.2f}, endPoint={%.2f, %.2f}, span=%.2f, %.2f "
                "spine samples/px, %.2f span sample/px\n",
                startPoint.x, startPoint.y, endPoint.x, endPoint.y, span, spineSampleRate,
                spanSampleRate);
}

// The length is one pixel more than the distance of the points, so the rectangle reaches half a
// pixel past each of them. From (0, 0) to (9, 0) it is centred at x = 4.5 with length 10 and
// covers x from -0.5 to 9.5.
Rectangle LinearPath::getRectangle() const {
    const float dx = endPoint.x - startPoint.x;
    const float dy = endPoint.y - startPoint.y;
    return Rectangle(getCenter(), getSpineLength(), span, std::atan2(dy, dx));
}

Box LinearPath::getBoundingBox() const {
    return getRectangle().getBoundingBox();
}

IntBox LinearPath::getBoundingIntBox() const {
    return getRectangle().getBoundingIntBox();
}

int LinearPath::rasterize(StreakList& streaks) const {
    return getRectangle().rasterize(streaks);
}

int LinearPath::transformAndRasterize(const Transform& t, StreakList& streaks) const {
    LinearPath moved(*this);
    moved.transform(t);
    return moved.rasterize(streaks);
}

bool LinearPath::contains(const FloatPoint& p) const {
    return getRectangle().contains(p);
}

FloatPoint LinearPath::getCenter() const {
    return FloatPoint((startPoint.x + endPoint.x) * 0.5f, (startPoint.y + endPoint.y) * 0.5f);
}

// The added pixel makes the length at least 1 even for coincident points; samplingGrid and
// canSample subtract it again to get the distance.
float LinearPath::getSpineLength() const {
    const float dx = endPoint.x - startPoint.x;
    const float dy = endPoint.y - startPoint.y;
    return std::sqrt(dx * dx + dy * dy) + 1.0f;
}

int32_t LinearPath::getSpineSampleCount() const {
    return sampleCount(getSpineLength(), spineSampleRate);
}

int32_t LinearPath::getSpanSampleCount() const {
    return sampleCount(span, spanSampleRate);
}

Anchor LinearPath::getAnchor() const {
    Anchor anchor;
    anchor.location = getCenter();
    anchor.angle = std::atan2(endPoint.y - startPoint.y, endPoint.x - startPoint.x);
    return anchor;
}

FloatPoint LinearPath::pointAt(const FloatPoint& position) const {
    const float length = getSpineLength();
    // Dividing by the length and not the distance makes a step shorter than a pixel. From (0, 0)
    // to (9, 0) at rate 1 a step is 0.9, so position 10 lands exactly on the end point.
    const float gx = length != 0.0f ? (endPoint.x - startPoint.x) / length : 0.0f;
    const float gy = length != 0.0f ? (endPoint.y - startPoint.y) / length : 0.0f;
    const FloatPoint along(stepOver(gx, spineSampleRate), stepOver(gy, spineSampleRate));
    // The direction turned by a quarter turn, (-gy, gx), points from one row to the next.
    const FloatPoint across(stepOver(-gy, spanSampleRate), stepOver(gx, spanSampleRate));
    // Integer division picks the row on the spine: with 5 rows, y = 2 gives an offset of 0.
    const float rows = position.y - static_cast<float>(getSpanSampleCount() / 2);
    return FloatPoint(startPoint.x + position.x * along.x + rows * across.x,
                      startPoint.y + position.x * along.y + rows * across.y);
}

FloatPoint LinearPath::sampledPointAt(const FloatPoint& position) const {
    if (!canSample())
        return startPoint;
    // The sampler's fixed-point steps fall short of a pixel by up to 1/1024,
    // so the point is mapped through the sampler's own grid.
    const SamplingGrid grid = samplingGrid();
    // The grid origin is the centre of the first sample, at position 0.5, so half a sample is
    // taken off both coordinates.
    const double k = static_cast<double>(position.x) - 0.5;
    const double r = static_cast<double>(position.y) - 0.5;
    return FloatPoint(
        static_cast<float>((grid.x0 + k * grid.along.x + r * grid.across.x) / kFixedUnits),
        static_cast<float>((grid.y0 + k * grid.along.y + r * grid.across.y) / kFixedUnits));
}

FloatPoint LinearPath::pointAt(int16_t spineIndex, int16_t spanIndex) const {
    return pointAt(FloatPoint(spineIndex, spanIndex));
}

// Call this only after canSample has agreed: the divisions below need non-zero rates and a
// non-zero distance.
LinearPath::SamplingGrid LinearPath::samplingGrid() const {
    // Unit direction in 1/1024 pixel, from the fixed-point end points.
    const int64_t dxq = toFixed(endPoint.x) - toFixed(startPoint.x);
    const int64_t dyq = toFixed(endPoint.y) - toFixed(startPoint.y);
    const float length = getSpineLength();
    const float distance = length - 1.0f;
    // One unit step is added to the point difference, so that dividing by the longer length still
    // gives a full pixel. From (0, 0) to (9, 0) the difference is 9216 and the step 1024, and
    // (9216 + 1024) / 10 gives 1024.
    const int64_t sy1 = truncQuotient(static_cast<float>(dyq), distance);
    const int64_t sx1 = truncQuotient(static_cast<float>(dxq), distance);
    const int64_t uy = truncQuotient(static_cast<float>(dyq + sy1), length);
    const int64_t ux = truncQuotient(static_cast<float>(dxq + sx1), length);

    SamplingGrid grid;
    grid.along = {truncQuotient(static_cast<float>(ux), spineSampleRate),
                  truncQuotient(static_cast<float>(uy), spineSampleRate)};
    grid.across = {truncQuotient(static_cast<float>(-uy), spanSampleRate),
                   truncQuotient(static_cast<float>(ux), spanSampleRate)};
    // Half a pixel along and across from the start, less half the rows.
    const int64_t half = getSpanSampleCount() / 2;
    // For a path along x from (0, 0) with 5 rows at rate 1, x0 is 512 and y0 is -2 * 1024 + 512 =
    // -1536, so the first row runs 1.5 pixels above the spine.
    grid.x0 = toFixed(startPoint.x) - half * grid.across.x + (ux >> 1) + ((-uy) >> 1);
    grid.y0 = toFixed(startPoint.y) - half * grid.across.y + (uy >> 1) + (ux >> 1);
    return grid;
}

// A NaN fails these comparisons too, so a path with one is refused before any conversion to
// integers.
bool LinearPath::canSample() const {
    const bool inRange = isWithinPathRange(startPoint.x) && isWithinPathRange(startPoint.y) &&
                         isWithinPathRange(endPoint.x) && isWithinPathRange(endPoint.y) &&
                         isWithinPathRange(span);
    return inRange && hasUsableRates() && getSpineLength() - 1.0f >= kMinSpineDistance;
}

int LinearPath::sampleImage(const GrayImage& source, GrayImage& destination) const {
    if (!canSample())
        return kPathInvalid;
    // Only the part common to the path and the destination is written; pixels of a larger
    // destination beyond it keep their content.
    const int32_t columns = std::min(getSpineSampleCount(), destination.width);
    const int32_t rows = std::min(getSpanSampleCount(), destination.height);
    const SamplingGrid grid = samplingGrid();
    // The rounding half is added once to the start and carried along by the integer steps. An x0
    // of 512 becomes 2560, which shifted right by 10 gives quarter pixel 2, that is 0.5 pixel.
    int64_t rowX = kFineScale * grid.x0 + kQuarterRounding;
    int64_t rowY = kFineScale * grid.y0 + kQuarterRounding;
    const EdgeSearchKernels& kernels = edgeSearchKernels();
    for (int32_t i = 0; i < rows; ++i) {
        kernels.quarterPixelRow(source, rowX, rowY, kFineScale * grid.along.x,
                                kFineScale * grid.along.y, columns, destination.row(i));
        // Row starts advance by whole integer steps, so no rounding error builds up from row to
        // row.
        rowX += kFineScale * grid.across.x;
        rowY += kFineScale * grid.across.y;
    }
    return kShapeDone;
}

} // namespace VC
