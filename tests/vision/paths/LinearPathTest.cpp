/*
 * Tests a straight band by looking at where its samples are read from. Simple images show single
 * reads, modelBand repeats the whole fixed-point calculation for tilted paths, and a ramp image
 * ties sampledPointAt to the positions really sampled. The two mappings differ on purpose in these
 * tests: pointAt moves by d / (d + 1) of a pixel per sample at rate 1, sampledPointAt by a full
 * pixel. The remaining cases cover refused input, the limits of the destination, transforms,
 * coverage and printing.
 */
#include "vision/paths/LinearPath.h"
#include "vision/geometry/Box.h"
#include "vision/images/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using VC::FloatPoint;
using VC::GrayImage;
using VC::LinearPath;

// Every pixel of its own value (never 0), so a sample shows which pixel it read.
void fillDistinct(GrayImage& image) {
    // Values run from 3 to 252 and repeat across a larger image, but neighbours differ: one column
    // changes the sum by 7 and one row by 13. Staying above 1 keeps them apart from the results
    // for black and for positions off the image.
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            image.row(y)[x] = static_cast<uint8_t>((x * 7 + y * 13) % 250 + 3);
}

// The ends are 10 apart, so at one sample a pixel the band is 11 x 5. Tests with a fixed band size
// or fixed coordinates depend on these numbers.
LinearPath horizontalPath() {
    return LinearPath(FloatPoint(10, 10), FloatPoint(20, 10), 5.0f, 1.0f, 1.0f);
}

TEST(LinearPathTest, MeasuresSpineSpanAndAnchor) {
    const LinearPath path = horizontalPath();
    // The length is the distance plus 1, so that the pixels at both ends count: from 10 to 20 that
    // is 11.
    EXPECT_FLOAT_EQ(path.getSpineLength(), 11.0f);
    EXPECT_EQ(path.getSpineSampleCount(), 11);
    EXPECT_EQ(path.getSpanSampleCount(), 5);
    EXPECT_FALSE(path.isClosed());
    // The anchor sits midway between the end points and takes the angle of the path.
    const VC::Anchor anchor = path.getAnchor();
    EXPECT_FLOAT_EQ(anchor.location.x, 15.0f);
    EXPECT_FLOAT_EQ(anchor.location.y, 10.0f);
    EXPECT_FLOAT_EQ(anchor.angle, 0.0f);
}

TEST(LinearPathTest, SamplesPixelCentresAlongAHorizontalPath) {
    GrayImage image(40, 30);
    fillDistinct(image);
    GrayImage band(11, 5);
    ASSERT_EQ(horizontalPath().sampleImage(image, band), 0);
    // Columns 10 to 20, rows 8 to 12: the pixels from start to end, the
    // middle row on the path's own row.
    for (int32_t r = 0; r < 5; ++r)
        for (int32_t k = 0; k < 11; ++k)
            EXPECT_EQ(band.row(r)[k], image.row(8 + r)[10 + k]) << r << "," << k;
}

TEST(LinearPathTest, RowsOfADownwardPathRunRightToLeft) {
    GrayImage image(40, 30);
    fillDistinct(image);
    // Sampling starts half a pixel along and half a pixel across. Across points to smaller x here,
    // so the middle row is centred at 10 - 0.5 = 9.5 and reads column 9; row 0, two steps back,
    // reads column 11.
    const LinearPath path(FloatPoint(10, 10), FloatPoint(10, 20), 5.0f, 1.0f, 1.0f);
    GrayImage band(11, 5);
    ASSERT_EQ(path.sampleImage(image, band), 0);
    // Across is the direction turned a quarter clockwise, (-1, 0).
    for (int32_t r = 0; r < 5; ++r)
        for (int32_t k = 0; k < 11; ++k)
            EXPECT_EQ(band.row(r)[k], image.row(10 + k)[11 - r]) << r << "," << k;
}

TEST(LinearPathTest, TwoSamplesAPixelAlsoReadPixelBorders) {
    GrayImage image(40, 30);
    fillDistinct(image);
    const LinearPath path(FloatPoint(10, 10), FloatPoint(20, 10), 1.0f, 2.0f, 1.0f);
    ASSERT_EQ(path.getSpineSampleCount(), 22);
    GrayImage band(22, 1);
    ASSERT_EQ(path.sampleImage(image, band), 0);
    const uint8_t* row = image.row(10);
    for (int32_t k = 0; k < 22; ++k) {
        // Sample k is centred at x = 10.5 + k / 2. Sample 2 is at 11.5, the centre of pixel 11,
        // and sample 3 at 12, the border between pixels 11 and 12.
        const int32_t pixel = 10 + k / 2;
        // On a border the 4 x 4 box takes two columns of each pixel, rounded up.
        const int32_t expected = k % 2 == 0 ? row[pixel] : (row[pixel] + row[pixel + 1] + 1) / 2;
        EXPECT_EQ(band.row(0)[k], expected) << k;
    }
}

TEST(LinearPathTest, BlackSamplesAsOneInsideAndZeroOutside) {
    GrayImage image(20, 20);
    image.fill(0);
    // The half pixel added to the start of -6.25 gives the first centre, -5.75.
    const LinearPath path(FloatPoint(-6.25f, 10), FloatPoint(3.75f, 10), 1.0f, 1.0f, 1.0f);
    GrayImage band(11, 1);
    ASSERT_EQ(path.sampleImage(image, band), 0);
    // Sample k is centred at x = k - 5.75: sample 6 at quarter position 1 is
    // still outside, sample 7 at quarter position 5 inside.
    for (int32_t k = 0; k < 11; ++k)
        EXPECT_EQ(band.row(0)[k], k >= 7 ? 1 : 0) << k;
}

TEST(LinearPathTest, MidGreySamplesToItsGreyValue) {
    GrayImage image(64, 64);
    image.fill(128);
    // Tilt, broken coordinates and uneven rates put the samples at many different quarter
    // positions, yet the box mean of equal pixels must come back exact: (16 * 128 + 8) >> 4 is
    // 128.
    const LinearPath path(FloatPoint(12.3f, 20.7f), FloatPoint(50.1f, 41.9f), 9.0f, 1.5f, 0.75f);
    GrayImage band(path.getSpineSampleCount(), path.getSpanSampleCount());
    ASSERT_EQ(path.sampleImage(image, band), 0);
    for (int32_t r = 0; r < band.height; ++r)
        for (int32_t k = 0; k < band.width; ++k)
            ASSERT_EQ(band.row(r)[k], 128);
}

// sampleImage written out from its fixed-point steps, in single precision as
// they are stated: positions in 1/1024 pixel, the direction over the spine
// length d + 1 (d = sqrt(dx * dx + dy * dy)), half a pixel along and across
// from the start, 1/4096-pixel stepping, the 4 x 4 quarter-pixel box.
int64_t fixed1024(float v) {
    // Adding a half and cutting toward zero rounds positive values to the nearest unit, but not
    // negative ones: -6.25 becomes -6399, not -6400. Using floor or round instead would change the
    // model for such starts.
    return static_cast<int64_t>(std::trunc(1024.0f * v + 0.5f));
}

// The division is done in single precision and the result cut toward zero; both decide the last
// unit, so neither may be changed to double or to rounding. Denominators must not be 0.
int64_t quotient(float numerator, float denominator) {
    return static_cast<int64_t>(std::trunc(numerator / denominator));
}

uint8_t quarterBox(const GrayImage& image, int64_t qx, int64_t qy) {
    // The box covers quarter positions from 2 before to 1 after, and all 16 must lie in the image.
    // For a width of 20 that allows qx from 2 to 78.
    if (qy < 2 || qy >= 4 * image.height - 1 || qx < 2 || qx >= 4 * image.width - 1)
        return 0;
    int32_t sum = 0;
    // The shift by 2 finds the pixel of each quarter position. For qx = 42 the box spans 40 to 43,
    // all in pixel 10; for qx = 44 it spans 42 to 45, half in pixel 10 and half in pixel 11.
    for (int64_t i = -2; i <= 1; ++i)
        for (int64_t j = -2; j <= 1; ++j)
            sum += image.row(static_cast<int32_t>((qy + i) >> 2))[(qx + j) >> 2];
    // Adding 8 rounds the mean of 16 to the nearest value. A mean of 0 is raised to 1, which
    // reserves 0 for samples off the image.
    const int32_t mean = (sum + 8) >> 4;
    return static_cast<uint8_t>(mean == 0 ? 1 : mean);
}

// Returns the samples row by row, the order in which the test reads the band's pixels. The ends
// must differ and both rates must be non-zero, since the steps are divided by the distance and by
// the rates.
std::vector<uint8_t> modelBand(const LinearPath& path, const GrayImage& image) {
    const FloatPoint s = path.startPoint, e = path.endPoint;
    const float dx = e.x - s.x, dy = e.y - s.y;
    const float length = std::sqrt(dx * dx + dy * dy) + 1.0f;
    const int64_t columns = static_cast<int64_t>(length * path.spineSampleRate);
    const int64_t rows = static_cast<int64_t>(path.span * path.spanSampleRate);
    const int64_t dxq = fixed1024(e.x) - fixed1024(s.x);
    const int64_t dyq = fixed1024(e.y) - fixed1024(s.y);
    // The difference is lengthened by one pixel in its own direction and then divided by d + 1,
    // which gives a direction of about 1024 units. For ends 10 apart along x: 10240 / 10 = 1024,
    // then (10240 + 1024) / 11 = 1024. Each division cuts, so the order of the steps shows in the
    // result.
    const int64_t sy1 = quotient(float(dyq), length - 1.0f);
    const int64_t sx1 = quotient(float(dxq), length - 1.0f);
    const int64_t uy = quotient(float(dyq + sy1), length);
    const int64_t ux = quotient(float(dxq + sx1), length);
    const int64_t alongX = quotient(float(ux), path.spineSampleRate);
    const int64_t alongY = quotient(float(uy), path.spineSampleRate);
    // Across is the direction turned a quarter, (-uy, ux), so a path to the right has its rows
    // going toward larger y.
    const int64_t acrossX = quotient(float(-uy), path.spanSampleRate);
    const int64_t acrossY = quotient(float(ux), path.spanSampleRate);
    const int64_t half = rows / 2;
    // Moves back by half the rows, then half a pixel along and half a pixel across. For (10, 10)
    // to (20, 10) with 5 rows, x0 is 10240 + 512, or 10.5 pixels, and y0 is 10240 - 2048 + 512, or
    // 8.5. The negated uy is shifted, not the shifted value negated: for uy = 3 these give -2 and
    // -1.
    const int64_t x0 = fixed1024(s.x) - half * acrossX + (ux >> 1) + ((-uy) >> 1);
    const int64_t y0 = fixed1024(s.y) - half * acrossY + (uy >> 1) + (ux >> 1);
    std::vector<uint8_t> band;
    for (int64_t i = 0; i < rows; ++i)
        for (int64_t j = 0; j < columns; ++j) {
            // Positions are now in 1/4096 pixel, where a quarter pixel is 1024, so the added 512
            // makes the shift by 10 round to the nearest quarter. The start x of 10752 gives 43520
            // >> 10 = 42, or 10.5 pixels.
            const int64_t x = 4 * x0 + 512 + 4 * i * acrossX + 4 * j * alongX;
            const int64_t y = 4 * y0 + 512 + 4 * i * acrossY + 4 * j * alongY;
            band.push_back(quarterBox(image, x >> 10, y >> 10));
        }
    return band;
}

// Tilted paths at sample rates along and across other than 1, and paths whose
// spine length (taken by hypot) or steps (divided in double precision) would
// come out one unit different.
TEST(LinearPathTest, SamplesAsTheFixedPointStepsSay) {
    GrayImage image(210, 210);
    std::mt19937 random(5);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            image.row(y)[x] = static_cast<uint8_t>(random());
    const struct {
        FloatPoint start, end;
        float span, spineRate, spanRate;
    } cases[] = {
        {{30, 40}, {170, 95}, 9, 1.0f, 1.0f},
        {{150.5f, 20.25f}, {60.75f, 180}, 7, 0.5f, 2.0f},
        {{12, 190}, {190, 12}, 6, 1.5f, 0.75f},
        {{100, 100}, {100.25f, 30}, 5, 3.0f, 1.0f},
        {{20.3f, 60.7f}, {120.1f, 61.9f}, 13, 2.0f, 0.5f},
        {{170.20401f, 142.084579f}, {74.2851639f, 152.514893f}, 1, 1.0f, 1.0f},
        {{143.5f, 54.375f}, {167.25f, 68.375f}, 7, 3.0f, 0.75f},
        {{56.75f, 48.625f}, {165, 108.875f}, 1, 0.5f, 0.5f},
        {{32.8222618f, 36.7694664f}, {155.825195f, 36.746685f}, 5, 3.0f, 0.5f},
        {{146.942749f, 163.90686f}, {4.72302437f, 163.950928f}, 13, 0.5f, 2.0f},
    };
    for (const auto& c : cases) {
        const LinearPath path(c.start, c.end, c.span, c.spineRate, c.spanRate);
        const std::vector<uint8_t> expected = modelBand(path, image);
        const int32_t n = path.getSpineSampleCount();
        const int32_t m = path.getSpanSampleCount();
        // A difference in the counts is reported here on its own, before the values are compared.
        ASSERT_EQ(expected.size(), size_t(n) * m) << c.start.x << "," << c.start.y;
        GrayImage band(n, m);
        ASSERT_EQ(path.sampleImage(image, band), 0);
        // The whole buffer is compared in one go, which relies on the rows following each other
        // without gaps.
        EXPECT_EQ(std::vector<uint8_t>(band.pixels, band.pixels + band.pixelCount()), expected)
            << "path from " << c.start.x << "," << c.start.y;
    }
}

TEST(LinearPathTest, RefusesToSampleWhatHasNoDirectionOrNoRate) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The second case has distinct ends, but 5 and 5.0002 both become 5120 in units of 1/1024
    // pixel, so no direction is left. The distant end is a finite number and is still refused.
    const struct {
        const char* name;
        LinearPath path;
    } cases[] = {
        {"coincident ends", LinearPath(FloatPoint(5, 5), FloatPoint(5, 5), 3.0f, 1.0f, 1.0f)},
        {"ends closer than the fixed point",
         LinearPath(FloatPoint(5, 5), FloatPoint(5.0002f, 5), 3.0f, 1.0f, 1.0f)},
        {"NaN start", LinearPath(FloatPoint(nan, 5), FloatPoint(9, 5), 3.0f, 1.0f, 1.0f)},
        {"infinite end", LinearPath(FloatPoint(1, 5), FloatPoint(inf, 5), 3.0f, 1.0f, 1.0f)},
        {"far beyond any image",
         LinearPath(FloatPoint(1, 5), FloatPoint(3e9f, 5), 3.0f, 1.0f, 1.0f)},
        {"zero spine rate", LinearPath(FloatPoint(1, 5), FloatPoint(9, 5), 3.0f, 0.0f, 1.0f)},
        {"negative span rate", LinearPath(FloatPoint(1, 5), FloatPoint(9, 5), 3.0f, 1.0f, -1.0f)},
        {"spine rate beyond the limit",
         LinearPath(FloatPoint(1, 5), FloatPoint(9, 5), 3.0f, 5000.0f, 1.0f)},
        {"NaN span", LinearPath(FloatPoint(1, 5), FloatPoint(9, 5), nan, 1.0f, 1.0f)},
    };
    GrayImage image(16, 16);
    image.fill(100);
    for (const auto& c : cases) {
        GrayImage band(4, 4);
        // The marker shows that a refused call has not begun to write.
        band.fill(7);
        EXPECT_EQ(c.path.sampleImage(image, band), VC::kPathInvalid) << c.name;
        EXPECT_EQ(band.row(0)[0], 7) << c.name;
    }
}

TEST(LinearPathTest, WritesNoFurtherThanTheDestination) {
    GrayImage image(40, 30);
    image.fill(90);
    // The extra byte directly behind the 4 x 3 image shows any write beyond it.
    uint8_t buffer[4 * 3 + 1] = {};
    buffer[12] = 0xEE;
    GrayImage band(buffer, 4, 3);
    // The path would give 11 x 5 samples. A smaller destination is no error: it is filled
    // completely, as byte 11 shows, and the rest is left out.
    ASSERT_EQ(horizontalPath().sampleImage(image, band), 0);
    EXPECT_EQ(buffer[11], 90);
    EXPECT_EQ(buffer[12], 0xEE);
}

// pointAt steps by the direction over the spine length d + 1, so the band
// it draws runs from the start to the end point, and rows are d / (d + 1)
// apart: for (10, 10) to (20, 10), span 5, (0, 0) is (10, 10 - 20 / 11).
TEST(LinearPathTest, PointAtStepsAlongTheSpineLength) {
    const LinearPath path = horizontalPath();
    const float step = 10.0f / 11.0f;
    const struct {
        int16_t i;
        int16_t j;
        FloatPoint expected;
    } cases[] = {
        {0, 0, FloatPoint(10.0f, 10.0f - 2.0f * step)},
        {11, 0, FloatPoint(20.0f, 10.0f - 2.0f * step)},
        {0, 5, FloatPoint(10.0f, 10.0f + 3.0f * step)},
        {11, 5, FloatPoint(20.0f, 10.0f + 3.0f * step)},
        {3, 2, FloatPoint(10.0f + 3.0f * step, 10.0f)},
    };
    for (const auto& c : cases) {
        const FloatPoint p = path.pointAt(c.i, c.j);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.i << "," << c.j;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.i << "," << c.j;
        // The two overloads must agree exactly on whole positions, not just within rounding.
        const FloatPoint q = path.pointAt(FloatPoint(c.i, c.j));
        EXPECT_EQ(q, p) << c.i << "," << c.j;
    }
    // Down the path the direction turns a quarter: across is (-1, 0).
    const LinearPath down(FloatPoint(10, 10), FloatPoint(10, 20), 5.0f, 2.0f, 1.0f);
    // At 2 samples a pixel, 4 samples are 2 steps down the path. Row 0 of 5 lies 2 rows before the
    // spine, which for this direction means larger x.
    const FloatPoint p = down.pointAt(4, 0);
    EXPECT_FLOAT_EQ(p.x, 10.0f + 2.0f * step);
    EXPECT_FLOAT_EQ(p.y, 10.0f + 2.0f * step);
}

TEST(LinearPathTest, SampledPointAtGivesTheCornersOfTheSampledBand) {
    // The band sampled above covers columns 10..20 and rows 8..12, that is
    // the real area (10, 8) to (21, 13).
    const LinearPath path = horizontalPath();
    // Positions are corners here, not centres: (0, 0) and (11, 5) enclose the band, and sample k
    // has its centre at k + 0.5.
    const FloatPoint topLeft = path.sampledPointAt(FloatPoint(0, 0));
    const FloatPoint bottomRight = path.sampledPointAt(FloatPoint(11, 5));
    EXPECT_FLOAT_EQ(topLeft.x, 10.0f);
    EXPECT_FLOAT_EQ(topLeft.y, 8.0f);
    EXPECT_FLOAT_EQ(bottomRight.x, 21.0f);
    EXPECT_FLOAT_EQ(bottomRight.y, 13.0f);
}

TEST(LinearPathTest, PointsOfCoincidentEndsStayFinite) {
    const LinearPath path(FloatPoint(5, 5), FloatPoint(5, 5), 3.0f, 1.0f, 1.0f);
    // Without a direction there is no step along or across, so each position maps to the start
    // point.
    for (const FloatPoint& p : {path.pointAt(FloatPoint(0.5f, 1.5f)), path.pointAt(7, 2),
                                path.sampledPointAt(FloatPoint(0.5f, 1.5f))}) {
        EXPECT_FLOAT_EQ(p.x, 5.0f);
        EXPECT_FLOAT_EQ(p.y, 5.0f);
    }
    // A rate of 0 contributes no step.
    const LinearPath noRate(FloatPoint(5, 5), FloatPoint(15, 5), 3.0f, 0.0f, 0.0f);
    EXPECT_EQ(noRate.pointAt(4, 2), FloatPoint(5, 5));
}

// Sampling a ramp shows where each sample was taken: pixel x holds 4 x its
// centre, so a sample's value over 4 is the x it read, exactly up to the
// quarter-pixel grid the sampler rounds to. sampledPointAt must agree all
// along a long tilted path; pointAt, which divides by the spine length d + 1
// instead of d, falls short by k / (d + 1) at sample k, half a pixel on
// average.
TEST(LinearPathTest, SampledPointAtAgreesWithWhereTheSamplesWereTaken) {
    GrayImage rampX(64, 64);
    GrayImage rampY(64, 64);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            // The centre of pixel x is at x + 0.5, and 4 times that is 4 * x + 2. The largest
            // value, 254 at x = 63, still fits a byte, which limits the image to this size.
            rampX.row(y)[x] = static_cast<uint8_t>(4 * x + 2);
            rampY.row(y)[x] = static_cast<uint8_t>(4 * y + 2);
        }
    // The band has to stay inside the image, because a sample off it would read 0 and look like a
    // position at 0.
    const LinearPath path(FloatPoint(4, 10), FloatPoint(56, 46), 7.0f, 1.0f, 1.0f);
    const int32_t n = path.getSpineSampleCount();
    const int32_t m = path.getSpanSampleCount();
    GrayImage bandX(n, m);
    GrayImage bandY(n, m);
    ASSERT_EQ(path.sampleImage(rampX, bandX), 0);
    ASSERT_EQ(path.sampleImage(rampY, bandY), 0);
    // This is the plain distance without the added 1, so that along is a true unit vector.
    const float d = std::hypot(52.0f, 36.0f);
    const FloatPoint along(52.0f / d, 36.0f / d);
    float worst = 0.0f;
    double pointAtDrift = 0.0;
    for (int32_t r = 0; r < m; ++r)
        for (int32_t k = 0; k < n; ++k) {
            const FloatPoint position(k + 0.5f, r + 0.5f);
            const FloatPoint p = path.sampledPointAt(position);
            const float sampledX = bandX.row(r)[k] * 0.25f;
            const float sampledY = bandY.row(r)[k] * 0.25f;
            // Both axes count toward the worst error, which makes it the largest deviation in x or
            // y over the whole band.
            worst = std::max(worst, std::max(std::fabs(p.x - sampledX), std::fabs(p.y - sampledY)));
            const FloatPoint q = path.pointAt(position);
            // Projects the difference onto the path's direction, so a negative sum means that
            // pointAt lags behind the samples.
            pointAtDrift += (q.x - sampledX) * along.x + (q.y - sampledY) * along.y;
        }
    // Rounding to the nearest quarter pixel can move a sample by up to 0.125 on each axis; the
    // remaining 0.001 is for floating-point error.
    EXPECT_LE(worst, 0.126f);
    EXPECT_LT(pointAtDrift / (n * m), -0.4);
}

TEST(LinearPathTest, TransformsAndDownscalesBothEnds) {
    LinearPath path(FloatPoint(10, 20), FloatPoint(30, 20), 13.0f, 1.0f, 1.0f);
    VC::Transform shift;
    shift.translation = FloatPoint(5, -2);
    path.transform(shift);
    EXPECT_EQ(path.startPoint, FloatPoint(15, 18));
    EXPECT_EQ(path.endPoint, FloatPoint(35, 18));
    path.inverseTransform(shift);
    EXPECT_EQ(path.startPoint, FloatPoint(10, 20));
    // Two levels divide the coordinates by 4: 10 becomes 2.5 and 20 becomes 5. The span is not
    // scaled.
    EXPECT_EQ(path.downscale(2), 0);
    EXPECT_EQ(path.startPoint, FloatPoint(2.5f, 5));
    EXPECT_EQ(path.endPoint, FloatPoint(7.5f, 5));
    EXPECT_FLOAT_EQ(path.span, 13.0f);
}

TEST(LinearPathTest, CoversTheRectangleAroundItsSpine) {
    const LinearPath path(FloatPoint(10, 10), FloatPoint(20, 10), 4.0f, 1.0f, 1.0f);
    const VC::Box box = path.getBoundingBox();
    // The rectangle reaches half a pixel beyond each end, 9.5 to 20.5, which matches the spine
    // length of 11. The span of 4 gives 2 on either side of y = 10.
    EXPECT_FLOAT_EQ(box.p0.x, 9.5f);
    EXPECT_FLOAT_EQ(box.p0.y, 8.0f);
    EXPECT_FLOAT_EQ(box.p1.x, 20.5f);
    EXPECT_FLOAT_EQ(box.p1.y, 12.0f);
    // This point lies beyond the end at x = 20 but within the half pixel added there.
    EXPECT_TRUE(path.contains(FloatPoint(20.4f, 11.9f)));
    EXPECT_FALSE(path.contains(FloatPoint(15.0f, 12.5f)));
    VC::StreakList streaks(10, nullptr);
    ASSERT_EQ(path.rasterize(streaks), 0);
    ASSERT_EQ(streaks.count, 4);
    EXPECT_EQ(streaks[0].row, 8);
    EXPECT_EQ(streaks[0].start, 10);
    EXPECT_EQ(streaks[0].end, 20);
}

TEST(LinearPathTest, HasNoOutline) {
    VC::PointList outline(8, nullptr);
    EXPECT_EQ(horizontalPath().getOutline(outline), VC::kShapeNotSupported);
}

TEST(LinearPathTest, PrintsItsValues) {
    testing::internal::CaptureStdout();
    horizontalPath().print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "LinearPath: startPoint={10.00, 10.00}, endPoint={20.00, 10.00}, span=5.00, 1.00 "
              "spine samples/px, 1.00 span sample/px\n");
}

} // namespace
