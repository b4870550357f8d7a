/*
 * Checks the Sobel gradient code from outside. Images are built in memory and run through the
 * whole-image form or the form limited to a list of streaks, and the edge words and magnitudes are
 * compared with a slow model or with hand-worked numbers. The model smooths and differentiates in
 * two plain passes, and expected words are formed from its gx and gy. The suppression tests take
 * magnitudes and words set by hand on a small patch, or run the region form first, because
 * suppression needs both of its outputs. Many buffers start with a marker value so that a missing
 * or premature write shows up.
 */
#include "vision/images/Gradient.h"

#include "support/OwnedHeap.h"
#include "vision/base/BlockHeap.h"
#include "vision/geometry/EdgeWord.h"
#include "vision/images/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

// Plain reference: smooth the whole image (borders copied), then the two
// Sobel kernels on the smoothed copy.
struct Reference {
    int32_t width, height;
    std::vector<int32_t> gx, gy;

    explicit Reference(const VC::GrayImage& image) : width(image.width), height(image.height) {
        std::vector<int32_t> s(static_cast<size_t>(width) * height);
        auto at = [&](int32_t x, int32_t y) { return int32_t{image.row(y)[x]}; };
        // The weights add up to 16, so dividing by 16 restores the grey scale: nine pixels of 255
        // make 4080, and 4080 / 16 = 255. No sum is negative, so the division truncates just as a
        // shift by 4 does.
        const int32_t k[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                if (y == 0 || y == height - 1 || x == 0 || x == width - 1) {
                    s[y * width + x] = at(x, y);
                    continue;
                }
                int32_t sum = 0;
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx)
                        sum += k[dy + 1][dx + 1] * at(x + dx, y + dy);
                s[y * width + x] = sum / 16;
            }
        const int32_t sobelX[3][3] = {{-1, 0, 1}, {-2, 0, 2}, {-1, 0, 1}};
        const int32_t sobelY[3][3] = {{-1, -2, -1}, {0, 0, 0}, {1, 2, 1}};
        gx.assign(s.size(), 0);
        gy.assign(s.size(), 0);
        // Staying one pixel inside keeps the 3 x 3 reads in range. Pixels next to the border still
        // read border values, which were copied unsmoothed.
        for (int32_t y = 1; y < height - 1; ++y)
            for (int32_t x = 1; x < width - 1; ++x)
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx) {
                        const int32_t v = s[(y + dy) * width + x + dx];
                        gx[y * width + x] += sobelX[dy + 1][dx + 1] * v;
                        gy[y * width + x] += sobelY[dy + 1][dx + 1] * v;
                    }
    }

    bool interior(int32_t x, int32_t y) const {
        return x > 0 && y > 0 && x < width - 1 && y < height - 1;
    }
    int32_t gxAt(int32_t x, int32_t y) const { return gx[y * width + x]; }
    int32_t gyAt(int32_t x, int32_t y) const { return gy[y * width + x]; }
};

// Gives the same image for the same arguments: std::mt19937 yields a fixed sequence for a seed,
// and the draws keep a fixed order, first the block greys, then one value per pixel. A grey is at
// most 0xF0 + 0x0F = 255, so the cast loses nothing.
void fillBlocks(VC::GrayImage& image, uint32_t seed, int32_t blockSide) {
    const int32_t width = image.width;
    const int32_t height = image.height;
    std::mt19937 random(seed);
    std::vector<uint8_t> blocks(static_cast<size_t>(width) * height);
    for (uint8_t& b : blocks)
        b = static_cast<uint8_t>(random());
    // Blocks of one grey with noise give both flat areas and strong edges.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            image.row(y)[x] = static_cast<uint8_t>(
                (blocks[(y / blockSide) * width + x / blockSide] & 0xF0) + (random() & 0x0F));
}

TEST(GradientTest, SmoothRowKeepsBordersAndWeighsNeighbourhood) {
    VC::GrayImage image(9, 5);
    fillBlocks(image, 7, 1);
    std::vector<uint8_t> out(9);
    VC::smoothRow(image, 0, out.data());
    EXPECT_EQ(std::vector<uint8_t>(image.row(0), image.row(0) + 9), out);
    VC::smoothRow(image, 2, out.data());
    EXPECT_EQ(out[0], image.row(2)[0]);
    EXPECT_EQ(out[8], image.row(2)[8]);
    const int32_t sum = image.row(1)[3] + 2 * image.row(1)[4] + image.row(1)[5] +
                        2 * image.row(2)[3] + 4 * image.row(2)[4] + 2 * image.row(2)[5] +
                        image.row(3)[3] + 2 * image.row(3)[4] + image.row(3)[5];
    EXPECT_EQ(out[4], sum >> 4);
}

TEST(GradientTest, WholeImageMatchesReferenceSobel) {
    for (const uint16_t weak : {uint16_t{0}, uint16_t{40}}) {
        VC::GrayImage image(61, 37);
        fillBlocks(image, 11 + weak, 5);
        const Reference ref(image);
        VC::GradientImage gradient(nullptr, 0, 0);
        std::vector<uint16_t> words(61 * 37, 0xFFFF);
        gradient.attachBuffer(words.data(), 61, 37, -1);
        OwnedHeap scratch(4096);
        ASSERT_EQ(VC::computeGradientImage(image, weak, 80, 120, gradient, &scratch.heap), 0);
        EXPECT_TRUE(scratch.heap.checkEmpty());
        int32_t edges = 0;
        for (int32_t y = 0; y < 37; ++y)
            for (int32_t x = 0; x < 61; ++x) {
                const uint16_t expected =
                    ref.interior(x, y)
                        ? VC::makeEdgeWord(ref.gxAt(x, y), ref.gyAt(x, y), weak, 80, 120)
                        : 0;
                ASSERT_EQ(gradient.row(y)[x], expected) << x << ", " << y << " weak " << weak;
                edges += VC::isEdgePixel(expected);
            }
        // Guards against a trivial pass: in an image without edges, words that are all 0 would
        // match as well.
        EXPECT_GT(edges, 100);
    }
}

// Odd sizes, rows shorter than a vector register and rows wider than the
// stretch the row work is done in; both forms against the reference. Small
// blocks give rows full of edges, large ones rows with few.
TEST(GradientTest, BothFormsMatchReferenceOnImagesOfOddSizes) {
    const struct {
        int32_t width, height, blockSide;
    } sizes[] = {{3, 3, 1},    {4, 5, 1},    {17, 9, 2},    {333, 21, 3},
                 {1031, 7, 5}, {2050, 4, 4}, {333, 45, 40}, {1031, 13, 100}};
    for (const auto& size : sizes) {
        const int32_t w = size.width;
        const int32_t h = size.height;
        VC::GrayImage image(w, h);
        fillBlocks(image, static_cast<uint32_t>(w * 31 + h), size.blockSide);
        const Reference ref(image);
        std::vector<uint16_t> words(static_cast<size_t>(w) * h, 0xFFFF);
        std::vector<uint16_t> regionWords(words.size(), 0xFFFF), lengths(words.size(), 0xFFFF);
        VC::GradientImage gradient(words.data(), w, h);
        VC::GradientImage regionGradient(regionWords.data(), w, h);
        VC::ShortImage magnitude(lengths.data(), w, h);
        VC::StreakList streaks(h, nullptr);
        // One streak per row over columns 0 to w - 1, both ends included, makes the region the
        // whole image, so each interior pixel can be checked in both forms. The widest row ends at
        // column 2049, which fits 16 bits.
        for (int32_t y = 0; y < h; ++y)
            streaks.append(VC::Streak(static_cast<int16_t>(y), 0, static_cast<int16_t>(w - 1)));
        ASSERT_EQ(VC::computeGradientImage(image, 40, 80, 120, gradient, nullptr), 0);
        ASSERT_EQ(VC::computeGradientInRegion(image, streaks, 40, 80, 120, magnitude,
                                              regionGradient, nullptr),
                  0);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const size_t at = static_cast<size_t>(y) * w + x;
                if (!ref.interior(x, y)) {
                    ASSERT_EQ(words[at], 0) << w << " x " << h << ": " << x << ", " << y;
                    ASSERT_EQ(regionWords[at], 0) << w << " x " << h << ": " << x << ", " << y;
                    continue;
                }
                const int32_t gx = ref.gxAt(x, y);
                const int32_t gy = ref.gyAt(x, y);
                // The two forms are held to different words. The region form takes length and
                // angle from the CORDIC and keeps the angle even when the strength bits are 0,
                // while the whole-image form is checked against makeEdgeWord, so the two buffers
                // need not be equal.
                ASSERT_EQ(words[at], VC::makeEdgeWord(gx, gy, 40, 80, 120))
                    << w << " x " << h << ": " << x << ", " << y;
                const VC::PolarVector p = VC::cordicMagnitudeAngle(gx, gy);
                ASSERT_EQ(lengths[at], p.magnitude) << w << " x " << h << ": " << x << ", " << y;
                ASSERT_EQ(regionWords[at],
                          VC::withEdgeDirection(VC::strengthBits(p.magnitude, 40, 80, 120), p.angle))
                    << w << " x " << h << ": " << x << ", " << y;
            }
    }
}

TEST(GradientTest, RegionFormMatchesReferenceAcrossRowCache) {
    VC::GrayImage image(40, 30);
    fillBlocks(image, 3, 4);
    const Reference ref(image);
    std::vector<uint16_t> words(40 * 30, 0xAAAA), lengths(40 * 30, 0xAAAA);
    VC::GradientImage gradient(words.data(), 40, 30);
    VC::ShortImage magnitude(lengths.data(), 40, 30);
    // Same row twice, the next row, a jump down, a jump back up, border rows
    // and columns, and a streak wholly outside the interior.
    const int16_t runs[][3] = {{5, 0, 12}, {5, 20, 39}, {6, 3, 8},   {7, -4, 50}, {15, 10, 30},
                               {4, 1, 38}, {0, 0, 39},  {29, 0, 39}, {9, 39, 45}, {10, -3, 0}};
    VC::StreakList streaks(16, nullptr);
    for (const auto& r : runs)
        streaks.append(VC::Streak(r[0], r[1], r[2]));
    OwnedHeap scratch(4096);
    ASSERT_EQ(VC::computeGradientInRegion(image, streaks, 40, 80, 120, magnitude, gradient,
                                          &scratch.heap),
              0);
    EXPECT_TRUE(scratch.heap.checkEmpty());
    // Marks what the streaks cover once cut to columns 0 to 39: -4 to 50 on row 7 covers the whole
    // row, while 39 to 45 on row 9 and -3 to 0 on row 10 leave one border column each and so add
    // no gradient.
    std::vector<bool> inRegion(40 * 30, false);
    for (const auto& r : runs)
        for (int32_t x = r[1]; x <= r[2]; ++x)
            if (x >= 0 && x < 40)
                inRegion[r[0] * 40 + x] = true;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            if (!inRegion[y * 40 + x] || !ref.interior(x, y)) {
                ASSERT_EQ(gradient.row(y)[x], 0) << x << ", " << y;
                ASSERT_EQ(magnitude.row(y)[x], 0) << x << ", " << y;
                continue;
            }
            const VC::PolarVector p = VC::cordicMagnitudeAngle(ref.gxAt(x, y), ref.gyAt(x, y));
            ASSERT_EQ(magnitude.row(y)[x], p.magnitude) << x << ", " << y;
            // The word is spelled out here without the helpers: strength in the top two bits, each
            // threshold inclusive, and the angle in the low 12 bits as two's complement. A
            // magnitude of 100 gives 0x8000, and an angle of -402 is stored as 0xE6E.
            const uint16_t strength = p.magnitude >= 120  ? 0xC000
                                      : p.magnitude >= 80 ? 0x8000
                                      : p.magnitude >= 40 ? 0x4000
                                                          : 0;
            ASSERT_EQ(gradient.row(y)[x], strength | (p.angle & 0xFFF)) << x << ", " << y;
        }
}

TEST(GradientTest, RegionFormKeepsDirectionOfFlatPixels) {
    VC::GrayImage image(8, 8);
    image.fill(77);
    std::vector<uint16_t> words(64), lengths(64, 9);
    VC::GradientImage gradient(words.data(), 8, 8);
    VC::ShortImage magnitude(lengths.data(), 8, 8);
    VC::StreakList streaks(1, nullptr);
    streaks.append(VC::Streak(4, 0, 7));
    ASSERT_EQ(
        VC::computeGradientInRegion(image, streaks, 40, 80, 120, magnitude, gradient, nullptr), 0);
    // The CORDIC of (0, 0) ends at angle 893; the word keeps it with strength 0.
    for (int32_t x = 1; x < 7; ++x) {
        EXPECT_EQ(gradient.row(4)[x], 893) << x;
        EXPECT_EQ(magnitude.row(4)[x], 0) << x;
    }
    // Column 0 lies in the streak but on the border, so it gets a plain 0 and not the angle.
    EXPECT_EQ(gradient.row(4)[0], 0);
}

// Thresholds of 1, 2 and 3 would let even a tiny gradient show. The whole word has to be 0,
// direction included, unlike the 893 that the region form leaves in a flat pixel.
TEST(GradientTest, UniformImageHasNoGradient) {
    VC::GrayImage image(20, 10);
    image.fill(77);
    std::vector<uint16_t> words(200, 0x1234);
    VC::GradientImage gradient(words.data(), 20, 10);
    ASSERT_EQ(VC::computeGradientImage(image, 1, 2, 3, gradient, nullptr), 0);
    for (uint16_t w : words)
        EXPECT_EQ(w, 0);
}

// The thresholds are met exactly, 40 against weak and 120 against strong, so a strict comparison
// would fail here. The expected words are bare strength bits because a gradient pointing right has
// direction 0.
TEST(GradientTest, VerticalStepPointsRightWithStrengthByThreshold) {
    VC::GrayImage image(12, 6);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 12; ++x)
            image.row(y)[x] = x < 6 ? 20 : 60;
    std::vector<uint16_t> words(72);
    VC::GradientImage gradient(words.data(), 12, 6);
    ASSERT_EQ(VC::computeGradientImage(image, 40, 80, 120, gradient, nullptr), 0);
    // The smoothed row reads 20 20 20 20 20 30 50 60 60 ...: gx is 4 x 10 = 40
    // (weak) at columns 4 and 7 and 4 x 30 = 120 (strong) at 5 and 6; gy is 0.
    // Rows 1 and 4 see an unsmoothed border row.
    for (int32_t y = 2; y < 4; ++y) {
        EXPECT_EQ(gradient.row(y)[3], 0) << y;
        EXPECT_EQ(gradient.row(y)[4], 0x4000) << y;
        EXPECT_EQ(gradient.row(y)[5], 0xC000) << y;
        EXPECT_EQ(gradient.row(y)[6], 0xC000) << y;
        EXPECT_EQ(gradient.row(y)[7], 0x4000) << y;
        EXPECT_EQ(gradient.row(y)[8], 0) << y;
    }
}

TEST(GradientTest, LargestWeakThresholdLeavesEveryPixelFlat) {
    // The squared threshold of 0xFFFF does not fit 32 signed bits.
    VC::GrayImage image(12, 6);
    // A step from 0 to 255 reaches gx = 4 x 191 = 764, far below 65535. In 32 signed bits, 65535
    // squared (4294836225) would wrap to -131071, and every squared length would then pass as an
    // edge.
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 12; ++x)
            image.row(y)[x] = x < 6 ? 0 : 255;
    std::vector<uint16_t> words(72, 0x5555);
    VC::GradientImage gradient(words.data(), 12, 6);
    ASSERT_EQ(VC::computeGradientImage(image, 0xFFFF, 0xFFFF, 0xFFFF, gradient, nullptr), 0);
    for (uint16_t w : words)
        EXPECT_EQ(w, 0);
}

// Status 1 stands for sizes that differ: a 10 x 9 gradient against a 10 x 10 image, then an 11 x 9
// magnitude against both. The markers still in place show that the sizes are checked before the
// first pixel is written.
TEST(GradientTest, RefusesMismatchedSizesBeforeWriting) {
    VC::GrayImage image(10, 10);
    std::vector<uint16_t> words(100, 0x5555), lengths(99, 0x5555);
    VC::GradientImage gradient(words.data(), 10, 9);
    EXPECT_EQ(VC::computeGradientImage(image, 40, 80, 120, gradient, nullptr), 1);
    EXPECT_EQ(words[0], 0x5555);
    VC::GradientImage square(words.data(), 10, 10);
    VC::ShortImage magnitude(lengths.data(), 11, 9);
    VC::StreakList streaks(1, nullptr);
    streaks.append(VC::Streak(3, 0, 9));
    EXPECT_EQ(VC::computeGradientInRegion(image, streaks, 40, 80, 120, magnitude, square, nullptr),
              1);
    EXPECT_EQ(VC::suppressNonMaxima(magnitude, square, streaks), 1);
    EXPECT_EQ(words[0], 0x5555);
    EXPECT_EQ(lengths[0], 0x5555);
}

TEST(GradientTest, RefusesEmptyStreakList) {
    VC::GrayImage image(10, 10);
    std::vector<uint16_t> words(100, 0x5555), lengths(100, 0x5555);
    VC::GradientImage gradient(words.data(), 10, 10);
    VC::ShortImage magnitude(lengths.data(), 10, 10);
    VC::StreakList streaks(4, nullptr);
    EXPECT_EQ(
        VC::computeGradientInRegion(image, streaks, 40, 80, 120, magnitude, gradient, nullptr), 4);
    EXPECT_EQ(VC::suppressNonMaxima(magnitude, gradient, streaks), 4);
    EXPECT_EQ(words[0], 0x5555);
}

TEST(GradientTest, ReportsExhaustedScratchAndReturnsWhatItTook) {
    VC::GrayImage image(300, 20);
    fillBlocks(image, 5, 3);
    std::vector<uint16_t> words(6000, 0x5555), lengths(6000, 0x5555);
    VC::GradientImage gradient(words.data(), 300, 20);
    VC::ShortImage magnitude(lengths.data(), 300, 20);
    VC::StreakList streaks(1, nullptr);
    streaks.append(VC::Streak(3, 0, 299));
    // Room for two rows of 300 bytes, not three.
    OwnedHeap scratch(800);
    // Both markers survive this failure, so the region form gets its scratch rows before it clears
    // the outputs.
    EXPECT_EQ(VC::computeGradientInRegion(image, streaks, 40, 80, 120, magnitude, gradient,
                                          &scratch.heap),
              6);
    EXPECT_TRUE(scratch.heap.checkEmpty());
    EXPECT_EQ(words[0], 0x5555);
    EXPECT_EQ(lengths[0], 0x5555);
    // The heap can be used again because the first call gave back the rows it got. The whole-image
    // form also answers 6, but by then it has cleared the gradient: the first word reads 0, so
    // callers can't count on the old contents after a failure.
    EXPECT_EQ(VC::computeGradientImage(image, 40, 80, 120, gradient, &scratch.heap), 6);
    EXPECT_TRUE(scratch.heap.checkEmpty());
    EXPECT_EQ(words[0], 0);
}

// With one row, row 0 is first and last at once, so no pixel has the neighbours a gradient needs.
// That is no error: both forms answer 0 and the words end up 0.
TEST(GradientTest, OneRowImageAndBorderStreaksGiveNoEdges) {
    VC::GrayImage image(30, 1);
    fillBlocks(image, 9, 1);
    std::vector<uint16_t> words(30, 0x5555), lengths(30, 0x5555);
    VC::GradientImage gradient(words.data(), 30, 1);
    VC::ShortImage magnitude(lengths.data(), 30, 1);
    VC::StreakList streaks(1, nullptr);
    streaks.append(VC::Streak(0, 0, 29));
    EXPECT_EQ(VC::computeGradientInRegion(image, streaks, 1, 2, 3, magnitude, gradient, nullptr),
              0);
    EXPECT_EQ(VC::computeGradientImage(image, 1, 2, 3, gradient, nullptr), 0);
    for (uint16_t w : words)
        EXPECT_EQ(w, 0);
}

// Magnitudes and words set by hand on a 5 x 5 patch; the streak covers row 2.
struct SuppressionPatch {
    // The vectors have to stay declared before the images: members are initialised in declaration
    // order, and the images are given the vectors' data pointers. Resizing a vector later could
    // leave such a pointer dangling.
    std::vector<uint16_t> lengths = std::vector<uint16_t>(25, 0);
    std::vector<uint16_t> words = std::vector<uint16_t>(25, 0);
    VC::ShortImage magnitude{lengths.data(), 5, 5};
    VC::GradientImage gradient{words.data(), 5, 5};
    VC::StreakList streaks{1, nullptr};
    SuppressionPatch() { streaks.append(VC::Streak(2, 0, 4)); }
    void set(int32_t x, int32_t y, uint16_t m, uint16_t word) {
        lengths[y * 5 + x] = m;
        words[y * 5 + x] = word;
    }
    uint16_t word(int32_t x, int32_t y) const { return words[y * 5 + x]; }
};

TEST(GradientTest, SuppressionKeepsTheSideThatEqualsItsUpOrLeftNeighbour) {
    SuppressionPatch p;
    // Direction 0 (across: left and right), equal magnitudes at columns 2 and 3.
    p.set(1, 2, 10, 0x4000);
    // Bits 12 and 13 lie between the two strength bits and the 12 direction bits. They are set to
    // show that suppression clears the strength and leaves the rest of the word.
    p.set(2, 2, 50, 0x8000 | 0x3000);
    p.set(3, 2, 50, 0x8000);
    // A pixel survives if it is at least as large as its up or left neighbour and larger than the
    // opposite one. Column 2 lies between 10 and 50 and loses to the equal 50 on its right; column
    // 3 lies between 50 and 0 and stays. Of two equal pixels side by side, one is kept.
    ASSERT_EQ(VC::suppressNonMaxima(p.magnitude, p.gradient, p.streaks), 0);
    EXPECT_EQ(p.word(2, 2), 0x3000) << "equal to its right side: strength cleared";
    EXPECT_EQ(p.word(3, 2), 0x8000) << "equal to its left side: kept";
    EXPECT_EQ(p.word(1, 2), 0x0000);
}

TEST(GradientTest, SuppressionComparesAlongTheGradientDirection) {
    struct Case {
        int32_t direction; // 1/512 radian
        int32_t px, py;    // the up or left neighbour, relative
    };
    // The directions are about 45 degrees apart: 402 / 512 = 0.785 radian. Rows grow downwards, so
    // 45 degrees compares with (-1, -1) and (1, 1). Directions half a turn apart share their pair,
    // as 0 and 1608 do.
    const Case cases[] = {{0, -1, 0},    {402, -1, -1}, {804, 0, -1},  {1206, 1, -1},
                          {1608, -1, 0}, {-402, 1, -1}, {-804, 0, -1}, {-1206, -1, -1}};
    for (const Case& c : cases) {
        for (const bool raiseUpperSide : {false, true}) {
            SuppressionPatch p;
            const uint16_t word = VC::withEdgeDirection(0xC000, c.direction);
            p.set(2, 2, 50, word);
            // A larger neighbour on either side suppresses; elsewhere it does not.
            p.set(2 + (raiseUpperSide ? c.px : -c.px), 2 + (raiseUpperSide ? c.py : -c.py), 60, 0);
            // (py, -px) is the offset turned by a right angle: for (-1, -1) it is (-1, 1), the
            // pixel at column 1, row 3. It is off the compared line, so its 90 must not matter.
            p.set(2 + c.py, 2 - c.px, 90, 0);
            ASSERT_EQ(VC::suppressNonMaxima(p.magnitude, p.gradient, p.streaks), 0);
            EXPECT_FALSE(VC::isEdgePixel(p.word(2, 2))) << c.direction;
            EXPECT_EQ(VC::edgeDirection(p.word(2, 2)), c.direction);
        }
        // The counter-check: with 90 on both perpendicular neighbours and 0 along the direction,
        // the 50 in the centre has to survive.
        SuppressionPatch p;
        p.set(2, 2, 50, VC::withEdgeDirection(0xC000, c.direction));
        p.set(2 + c.py, 2 - c.px, 90, 0);
        p.set(2 - c.py, 2 + c.px, 90, 0);
        ASSERT_EQ(VC::suppressNonMaxima(p.magnitude, p.gradient, p.streaks), 0);
        EXPECT_TRUE(VC::isEdgePixel(p.word(2, 2))) << c.direction;
    }
}

// The up or left neighbour (dx, dy) by the direction's whole degrees, from
// the table of degree ranges; the other neighbour is the opposite one.
std::pair<int32_t, int32_t> upperNeighbour(int32_t direction) {
    // The cast truncates towards 0 before 360 is added, so the ranges are not mirror images.
    // Direction 206 is 23.05 degrees, becomes 23 and falls in a diagonal range; -206 becomes -23,
    // then 337, and counts as horizontal.
    int32_t degrees = static_cast<int32_t>(direction / 512.0 * 57.295776);
    if (degrees < 0)
        degrees += 360;
    const auto within = [degrees](int32_t low, int32_t high) {
        return degrees >= low && degrees <= high;
    };
    if (within(0, 22) || within(157, 202) || within(337, 359))
        return {-1, 0};
    if (within(23, 66) || within(203, 246))
        return {-1, -1};
    if (within(67, 112) || within(247, 292))
        return {0, -1};
    // What is left is 113 to 156 and 293 to 336 degrees, the other diagonal.
    return {1, -1};
}

TEST(GradientTest, SuppressionPicksNeighboursByDegreeRangeForEveryDirection) {
    for (int32_t direction = VC::kDirectionMin; direction <= VC::kDirectionMax; ++direction) {
        const auto upper = upperNeighbour(direction);
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0)
                    continue;
                // Suppression changes the words, so each neighbour gets a fresh patch. One
                // neighbour at a time is larger than the centre, which may lose its strength only
                // if that neighbour lies on its gradient line.
                SuppressionPatch p;
                p.set(2, 2, 50, VC::withEdgeDirection(0x4000, direction));
                p.set(2 + dx, 2 + dy, 60, 0);
                ASSERT_EQ(VC::suppressNonMaxima(p.magnitude, p.gradient, p.streaks), 0);
                const bool across = (dx == upper.first && dy == upper.second) ||
                                    (dx == -upper.first && dy == -upper.second);
                ASSERT_EQ(VC::isEdgePixel(p.word(2, 2)), !across)
                    << direction << ": neighbour " << dx << ", " << dy;
            }
    }
}

TEST(GradientTest, SuppressionThinsABlurredStepToOneColumn) {
    VC::GrayImage image(30, 12);
    // The ramp climbs by 26 a column up to column 17, then by 24. Away from the top and bottom
    // rows gx is 184, 208, 208, 208, 204 at columns 12 to 16, so three columns tie for the
    // maximum. Columns 13 and 14 lose to an equal right neighbour and column 15 stays.
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 30; ++x)
            image.row(y)[x] = static_cast<uint8_t>(x < 12 ? 30 : x > 17 ? 210 : 30 + (x - 11) * 26);
    std::vector<uint16_t> words(360), lengths(360);
    VC::GradientImage gradient(words.data(), 30, 12);
    VC::ShortImage magnitude(lengths.data(), 30, 12);
    VC::StreakList streaks(12, nullptr);
    for (int16_t y = 0; y < 12; ++y)
        streaks.append(VC::Streak(y, 0, 29));
    ASSERT_EQ(VC::computeGradientInRegion(image, streaks, 10, 20, 30, magnitude, gradient, nullptr),
              0);
    ASSERT_EQ(VC::suppressNonMaxima(magnitude, gradient, streaks), 0);
    for (int32_t y = 1; y < 11; ++y) {
        int32_t edges = 0;
        for (int32_t x = 0; x < 30; ++x)
            edges += VC::isEdgePixel(gradient.row(y)[x]);
        EXPECT_EQ(edges, 1) << y;
    }
}

} // namespace
