/*
 * Tests the pixel images and the functions that read them: how an image's size is tied to its
 * buffer's capacity, how pixels are filled, copied and averaged over areas, and what resample and
 * computeFocusNumber make of them. Small cases have results worked by hand. Resampling and focus
 * are also compared with slow, direct calculations kept beside the tests, so those expected values
 * do not come from the code under test. Each test builds its own images, and random contents come
 * from fixed seeds.
 */
#include "vision/images/Image.h"
#include "vision/images/ImageFocus.h"
#include "vision/images/ImageResample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

using VC::GrayImage;
using VC::IntBox;

// The fixed seed gives the same pixels on every run; the cast keeps the low eight bits of each
// draw.
void fillRandom(GrayImage& image, unsigned seed) {
    std::mt19937 random(seed);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            image.row(y)[x] = static_cast<uint8_t>(random());
}

TEST(ImageTest, EmptyImageTakesOnlySizeZero) {
    GrayImage image;
    EXPECT_TRUE(image.setSize(0, 0));
    EXPECT_FALSE(image.setSize(1, 1));
    EXPECT_EQ(image.capacity, 0);
    EXPECT_EQ(image.pixels, nullptr);
}

// A 6 x 4 image has room for 24 pixels. 8 x 3 uses exactly 24 and is taken; 5 x 5 needs 25 and is
// refused. -2 x -12 also multiplies to 24, so checking the product alone would let it through.
// Every refusal must leave 8 x 3 in place.
TEST(ImageTest, SetSizeRefusesWhatExceedsCapacityAndKeepsSize) {
    GrayImage image(6, 4);
    EXPECT_TRUE(image.ownsBuffer);
    EXPECT_TRUE(image.setSize(8, 3));
    EXPECT_FALSE(image.setSize(5, 5));
    EXPECT_FALSE(image.setSize(-2, -12));
    EXPECT_FALSE(image.setSize(65536, 65536)); // wraps to 0 in 32 bits
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(image.height, 3);
}

TEST(ImageTest, AttachBufferWrapsWithoutOwning) {
    std::vector<uint8_t> buffer(40, 7);
    GrayImage image(3, 3);
    // A capacity of -1 is worked out from the size: 5 x 4 = 20.
    image.attachBuffer(buffer.data(), 5, 4, -1);
    EXPECT_FALSE(image.ownsBuffer);
    EXPECT_EQ(image.capacity, 20);
    EXPECT_EQ(image.width, 5);
    // 7 x 7 needs 49 pixels and the stated capacity is 40, so the capacity is kept but the size
    // drops to 0 x 0.
    image.attachBuffer(buffer.data(), 7, 7, 40);
    EXPECT_EQ(image.capacity, 40);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    // The image goes out of scope first: the buffer must still be the caller's.
}

TEST(ImageTest, FillWritesBytesOrSixteenBitUnits) {
    GrayImage gray(3, 2);
    // An 8-bit image takes only the low byte of the value; the 16-bit image below stores it whole.
    gray.fill(0x1234);
    EXPECT_EQ(gray.row(1)[2], 0x34);
    std::vector<uint16_t> units(6, 0);
    VC::ShortImage shorts(units.data(), 3, 2);
    shorts.fill(0x1234);
    EXPECT_EQ(units, std::vector<uint16_t>(6, 0x1234));
}

TEST(ImageTest, CopyFromTakesSizeAndPixelsOrRefuses) {
    GrayImage source(4, 3);
    fillRandom(source, 1);
    GrayImage large(5, 5);
    ASSERT_TRUE(large.copyFrom(source));
    EXPECT_EQ(large.width, 4);
    EXPECT_EQ(large.height, 3);
    EXPECT_TRUE(std::equal(source.pixels, source.pixels + 12, large.pixels));
    // Nine places cannot hold twelve pixels, and the refusal must leave the old size as it was.
    GrayImage small(3, 3);
    EXPECT_FALSE(small.copyFrom(source));
    EXPECT_EQ(small.width, 3);
}

TEST(ImageTest, BayerCopyTakesPhase) {
    std::vector<uint8_t> a(4, 9);
    std::vector<uint8_t> b(4, 0);
    VC::BayerImage source;
    VC::BayerImage target;
    EXPECT_EQ(source.bayerPhase, 1);
    source.attachBuffer(a.data(), 2, 2, -1);
    // 3 differs from the default of 1, so finding it in the target shows that copyFrom carried it
    // over.
    source.bayerPhase = 3;
    target.attachBuffer(b.data(), 2, 2, -1);
    ASSERT_TRUE(target.copyFrom(source));
    EXPECT_EQ(target.bayerPhase, 3);
    EXPECT_EQ(b, a);
}

// Boxes include both corners: {2, 4, 8, 4} is seven pixels wide and one high.
struct RegionCase {
    IntBox destination;
    IntBox source;
    bool copied;
};

TEST(ImageTest, CopyRegionCopiesOnlyMatchingBoxesInside) {
    const std::vector<RegionCase> cases = {
        {{0, 0, 1, 1}, {0, 0, 1, 1}, true},   {{0, 0, 0, 5}, {3, 1, 3, 6}, true},  // one pixel wide
        {{2, 4, 8, 4}, {0, 0, 6, 0}, true},                                        // one pixel high
        {{9, 7, 9, 7}, {0, 0, 0, 0}, true},                                        // one pixel
        {{1, 2, 5, 6}, {4, 3, 8, 7}, true},   {{0, 0, 2, 2}, {0, 0, 2, 3}, false}, // sizes differ
        {{8, 0, 10, 2}, {0, 0, 2, 2}, false}, // destination leaves the image
        {{0, 0, 2, 2}, {-1, 0, 1, 2}, false}, // source leaves the image
        {{2, 2, 0, 0}, {2, 2, 0, 0}, false},  // inverted
    };
    GrayImage source(10, 8);
    fillRandom(source, 2);
    for (const RegionCase& c : cases) {
        // Each case starts from a zeroed target, so stray writes beside the box, or any write
        // during a refused copy, show up as nonzero pixels.
        GrayImage target(10, 8);
        target.fill(0);
        EXPECT_EQ(target.copyRegion(c.destination, c.source, source), c.copied)
            << "case " << &c - &cases[0];
        for (int32_t y = 0; y < 8; ++y) {
            for (int32_t x = 0; x < 10; ++x) {
                const bool inside = c.copied && x >= c.destination.p0.x &&
                                    x <= c.destination.p1.x && y >= c.destination.p0.y &&
                                    y <= c.destination.p1.y;
                // Shifts by the distance between the first corners: with destination (1, 2) and
                // source (4, 3), target pixel (1, 2) must equal source pixel (4, 3). The result is
                // used only inside the box, as elsewhere it may lie outside the source.
                const int32_t sx = x - c.destination.p0.x + c.source.p0.x;
                const int32_t sy = y - c.destination.p0.y + c.source.p0.y;
                const int expected = inside ? source.row(sy)[sx] : 0;
                ASSERT_EQ(target.row(y)[x], expected) << "case " << &c - &cases[0];
            }
        }
    }
}

TEST(ImageTest, AreaSampleWeighsPartialColumns) {
    GrayImage image(6, 2);
    const uint8_t row0[] = {0, 0, 10, 21, 200, 0};
    std::copy(row0, row0 + 6, image.row(0));
    std::fill(image.row(1), image.row(1) + 6, 99);
    EXPECT_EQ(image.areaSample(2.0f, 0.0f, 4.0f, 1.0f), 16); // 15.5 to even
    // The strip lies wholly within column 2, so dividing by its width of 0.5 gives back that
    // pixel's 10.
    EXPECT_EQ(image.areaSample(2.3f, 0.0f, 2.8f, 1.0f), 10);
    EXPECT_EQ(image.areaSample(3.0f, 0.0f, 2.0f, 1.0f), 0);
    // Of the covered columns 5 to 7 only column 5 exists: (99 + 0 + 0) / 3 = 33.
    EXPECT_EQ(image.areaSample(5.0f, 1.0f, 8.0f, 2.0f), 33); // two pixels outside count 0
}

TEST(ImageTest, ResampleAveragesBlocksRoundingHalfToEven) {
    GrayImage source(4, 4);
    const uint8_t pixels[] = {1, 2, 1, 1, 2, 2, 2, 2, 7, 7, 4, 4, 7, 8, 4, 4};
    std::copy(pixels, pixels + 16, source.pixels);
    GrayImage target(2, 2);
    EXPECT_EQ(VC::resample(source, target), 0);
    EXPECT_EQ(target.row(0)[0], 2); // 1.75
    EXPECT_EQ(target.row(0)[1], 2); // 1.5
    EXPECT_EQ(target.row(1)[0], 7); // 7.25
    EXPECT_EQ(target.row(1)[1], 4);
}

// Area average by overlap of each source pixel with the footprint, in double.
double referenceAreaMean(const GrayImage& s, double x0, double y0, double x1, double y1) {
    double sum = 0.0;
    for (int32_t y = 0; y < s.height; ++y) {
        // Height shared by row y and the footprint; zero or less means they do not meet, and the
        // inner loop is skipped.
        const double oy = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
        for (int32_t x = 0; x < s.width && oy > 0; ++x) {
            const double ox = std::min<double>(x + 1, x1) - std::max<double>(x, x0);
            if (ox > 0)
                sum += s.row(y)[x] * ox * oy;
        }
    }
    // Divides by the whole footprint, so a part beyond the image would count as 0.
    return sum / ((x1 - x0) * (y1 - y0));
}

TEST(ImageTest, ResampleMatchesOverlapAverageAtUnevenRatios) {
    GrayImage source(23, 17);
    fillRandom(source, 3);
    GrayImage target(7, 5);
    VC::resample(source, target);
    // About 3.29 columns and 3.4 rows go into each target pixel, so the borders between footprints
    // cut through source pixels.
    const double sx = 23.0 / 7.0;
    const double sy = 17.0 / 5.0;
    for (int32_t i = 0; i < 5; ++i) {
        for (int32_t j = 0; j < 7; ++j) {
            const double mean =
                referenceAreaMean(source, j * sx, i * sy, (j + 1) * sx, (i + 1) * sy);
            // Rounding to a whole grey level can be off by 0.5; the rest allows for floating-point
            // error.
            EXPECT_NEAR(target.row(i)[j], mean, 0.5001) << j << ", " << i;
        }
    }
}

TEST(ImageTest, ResampleLeavesEmptyDestination) {
    GrayImage source(4, 4);
    GrayImage target;
    EXPECT_EQ(VC::resample(source, target), 0);
}

uint16_t focusOf(const GrayImage& image) {
    // Starts at 1 so that an expected 0 must have been written by the call.
    uint16_t focus = 1;
    EXPECT_EQ(VC::computeFocusNumber(image, focus), 0);
    return focus;
}

TEST(ImageTest, FocusOfUniformImageIsZeroAndOfHalfStepIs255) {
    GrayImage image(60, 40);
    image.fill(90);
    EXPECT_EQ(focusOf(image), 0);
    for (int32_t y = 0; y < 40; ++y)
        std::fill(image.row(y), image.row(y) + 30, 0);
    for (int32_t y = 0; y < 40; ++y)
        std::fill(image.row(y) + 30, image.row(y) + 60, 255);
    EXPECT_EQ(focusOf(image), 255);
}

// All sampled differences sorted, the ten largest averaged.
uint16_t referenceFocus(const GrayImage& image) {
    // Ten zeros guarantee ten values to average: a 4 x 4 image yields only four differences.
    std::vector<int> values(10, 0);
    // Sides above 50 are sampled about 25 times, smaller ones at every second line: height 77
    // gives a step of 3, width 130 a step of 5.
    const int rowStep = image.height > 50 ? image.height / 25 : 2;
    const int columnStep = image.width > 50 ? image.width / 25 : 2;
    for (int y = 0; y < image.height; y += rowStep)
        for (int x = 0; x + 3 < image.width; ++x)
            values.push_back(std::abs(image.row(y)[x] - image.row(y)[x + 3]));
    for (int x = 0; x < image.width; x += columnStep)
        for (int y = 0; y + 3 < image.height; ++y)
            values.push_back(std::abs(image.row(y)[x] - image.row(y + 3)[x]));
    std::sort(values.begin(), values.end(), std::greater<int>());
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += values[i];
    return static_cast<uint16_t>((sum + 5) / 10);
}

// The sizes cover both step rules, an image with fewer than ten differences, and one of width 3
// that has no pair three columns apart.
TEST(ImageTest, FocusIsMeanOfTenLargestSampledDifferences) {
    for (const auto& size : {std::pair<int, int>{130, 77}, {45, 30}, {4, 4}, {3, 9}}) {
        GrayImage image(size.first, size.second);
        fillRandom(image, 4);
        // Damp the noise so the ten largest are not all 255.
        for (int64_t i = 0; i < image.pixelCount(); ++i)
            image.pixels[i] = static_cast<uint8_t>(image.pixels[i] / 3);
        EXPECT_EQ(focusOf(image), referenceFocus(image)) << size.first << " x " << size.second;
    }
}

} // namespace
