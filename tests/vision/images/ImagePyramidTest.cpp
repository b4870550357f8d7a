/*
 * Checks the image pyramids, in which each level halves the one before and has a validity flag.
 * The tests attach buffers to as many levels as they need, set the sizes, fill a level and mark it
 * valid; asking for another level then makes the pyramid derive it and set its flag. Grey levels
 * are averaged from finer ones or resampled from coarser ones, colour and Bayer levels are built
 * from finer ones, and gradient levels are computed from a grey pyramid handed in. Failures come
 * back as status numbers, to be read together with the flags.
 */
#include "vision/images/ImagePyramid.h"

#include "LevelBuffers.h"
#include "support/BlockMeans.h"
#include "support/OwnedHeap.h"
#include "vision/base/BlockHeap.h"
#include "vision/images/Gradient.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ImagePyramidTest, NewPyramidHasNoBuffersAndNoValidLevel) {
    VC::GrayPyramid gray;
    for (int32_t n = 0; n < VC::kPyramidLevels; ++n) {
        EXPECT_FALSE(gray.isLevelValid(n));
        EXPECT_EQ(gray.levels[n].pixels, nullptr);
    }
    VC::GradientPyramid gradient;
    EXPECT_EQ(gradient.weak, 40);
    EXPECT_EQ(gradient.medium, 80);
    EXPECT_EQ(gradient.strong, 120);
    VC::BayerPyramid bayer(3);
    for (const VC::BayerImage& level : bayer.levels)
        EXPECT_EQ(level.bayerPhase, 3);
}

TEST(ImagePyramidTest, LevelSizesHalveDroppingOddColumns) {
    VC::GrayPyramid gray;
    LevelBuffers buffers(gray, 752, 480, 6);
    ASSERT_TRUE(gray.setLevelSizes(752, 480));
    // Each size is half the one before, rounded down: 47 x 30 gives 23 x 15, and the last of the
    // 47 columns has no counterpart.
    const int32_t sizes[][2] = {{752, 480}, {376, 240}, {188, 120}, {94, 60}, {47, 30}, {23, 15}};
    for (int32_t n = 0; n < 6; ++n) {
        EXPECT_EQ(gray.levels[n].width, sizes[n][0]) << n;
        EXPECT_EQ(gray.levels[n].height, sizes[n][1]) << n;
        EXPECT_TRUE(gray.isLevelConsistent(n)) << n;
    }
    EXPECT_FALSE(gray.isLevelConsistent(6));
}

TEST(ImagePyramidTest, SetLevelSizesClearsFlagsAndRefusesTooLargeSize) {
    VC::GrayPyramid gray;
    LevelBuffers buffers(gray, 64, 32, 3);
    ASSERT_TRUE(gray.setLevelValid(0, true));
    // Buffers for 64 x 32 can't hold 128 x 32. The refusal still has an effect: the flag set above
    // is cleared.
    EXPECT_FALSE(gray.setLevelSizes(128, 32));
    EXPECT_FALSE(gray.isLevelValid(0));
}

TEST(ImagePyramidTest, LevelsAreTruncatedMeansOfTheLevelBelow) {
    VC::GrayPyramid gray;
    LevelBuffers buffers(gray, 157, 101, 5);
    ASSERT_TRUE(gray.setLevelSizes(157, 101));
    fillRandom(gray.levels[0], 21);
    ASSERT_TRUE(gray.setLevelValid(0, true));
    ASSERT_EQ(gray.ensureLevel(4), 0);
    // Compares each level with the one it was built from, not with level 0, because every step
    // truncates again and the loss adds up. The sizes run 78 x 50, 39 x 25, 19 x 12 and 9 x 6, so
    // odd columns and rows are left out on the way.
    for (int32_t n = 1; n <= 4; ++n) {
        ASSERT_TRUE(gray.isLevelValid(n)) << n;
        const VC::GrayImage& finer = gray.levels[n - 1];
        const VC::GrayImage& level = gray.levels[n];
        for (int32_t y = 0; y < level.height; ++y)
            for (int32_t x = 0; x < level.width; ++x)
                ASSERT_EQ(level.row(y)[x], blockMean(finer, x, y)) << n << ": " << x << ", " << y;
    }
}

TEST(ImagePyramidTest, MeanTruncates) {
    VC::GrayPyramid gray;
    LevelBuffers buffers(gray, 2, 2, 2);
    ASSERT_TRUE(gray.setLevelSizes(2, 2));
    const uint8_t pixels[] = {1, 1, 1, 2};
    std::copy(pixels, pixels + 4, gray.levels[0].pixels);
    ASSERT_TRUE(gray.setLevelValid(0, true));
    ASSERT_EQ(gray.buildLevel(1), 0);
    EXPECT_EQ(gray.levels[1].pixels[0], 1);
}

TEST(ImagePyramidTest, EnsureLevelBuildsOnlyWhatIsMissing) {
    VC::GrayPyramid gray;
    LevelBuffers buffers(gray, 64, 48, 6);
    ASSERT_TRUE(gray.setLevelSizes(64, 48));
    fillRandom(gray.levels[0], 4);
    ASSERT_TRUE(gray.setLevelValid(0, true));
    ASSERT_EQ(gray.ensureLevel(3), 0);
    for (int32_t n = 0; n <= 3; ++n)
        EXPECT_TRUE(gray.isLevelValid(n)) << n;
    EXPECT_FALSE(gray.isLevelValid(4));
    // A valid level is left as it is.
    gray.levels[2].pixels[0] = 0xEE;
    ASSERT_EQ(gray.ensureLevel(2), 0);
    ASSERT_EQ(gray.buildLevel(2), 0);
    EXPECT_EQ(gray.levels[2].pixels[0], 0xEE);
}

TEST(ImagePyramidTest, EnsureLevelResamplesFromFinestValidCoarserLevel) {
    VC::GrayPyramid gray;
    LevelBuffers buffers(gray, 64, 48, 5);
    ASSERT_TRUE(gray.setLevelSizes(64, 48));
    // Different seeds tell the two sources apart, so taking level 4 in place of level 3 would
    // show. The resampling goes straight from level 3 to level 1 and leaves level 2 invalid.
    fillRandom(gray.levels[3], 8);
    fillRandom(gray.levels[4], 9);
    ASSERT_TRUE(gray.setLevelValid(3, true));
    ASSERT_TRUE(gray.setLevelValid(4, true));
    ASSERT_EQ(gray.ensureLevel(1), 0);
    EXPECT_TRUE(gray.isLevelValid(1));
    EXPECT_FALSE(gray.isLevelValid(2));
    // Every level-1 pixel lies inside one level-3 pixel.
    const VC::GrayImage& level = gray.levels[1];
    // Level 3 is 8 x 6 and level 1 is 32 x 24, so a block of 4 x 4 pixels shares one source pixel:
    // (13, 6) reads (3, 1).
    for (int32_t y = 0; y < level.height; ++y)
        for (int32_t x = 0; x < level.width; ++x)
            ASSERT_EQ(level.row(y)[x], gray.levels[3].row(y / 4)[x / 4]) << x << ", " << y;
}

TEST(ImagePyramidTest, ReportsStatusCodes) {
    VC::GrayPyramid gray;
    EXPECT_EQ(gray.ensureLevel(0), 11) << "no valid level";
    EXPECT_EQ(gray.ensureLevel(12), 3);
    EXPECT_EQ(gray.buildLevel(12), 3);
    EXPECT_EQ(gray.ensureLevel(-1), 3);
    EXPECT_FALSE(gray.setLevelValid(12, true));
    EXPECT_EQ(gray.buildLevel(1), 2) << "no buffer, no size";
    LevelBuffers buffers(gray, 16, 16, 3);
    ASSERT_TRUE(gray.setLevelSizes(16, 16));
    // Status 2 means that the wanted level itself is unusable, 4 that the chain of finer levels
    // ends at a level 0 nobody supplied. Level 0 has nothing finer to be built from, so it gives 4
    // too.
    EXPECT_EQ(gray.buildLevel(0), 4);
    EXPECT_EQ(gray.buildLevel(2), 4) << "level 0 must be supplied";
    ASSERT_TRUE(gray.setLevelValid(0, true));
    EXPECT_EQ(gray.ensureLevel(3), 2) << "level 3 has no buffer";
    EXPECT_FALSE(gray.isLevelValid(3));
}

// Resampling a level of no size from a coarser one has nothing to do: done,
// and the level stays invalid.
TEST(ImagePyramidTest, ResamplingIntoALevelOfNoSizeAnswersZeroAndLeavesItInvalid) {
    VC::GrayPyramid gray;
    LevelBuffers buffers(gray, 16, 16, 3);
    ASSERT_TRUE(gray.setLevelSizes(16, 16));
    ASSERT_TRUE(gray.setLevelValid(2, true));
    // Level 2 is a valid source, but the target has no pixels. A result of 0 therefore doesn't
    // promise a valid level; callers that need pixels have to ask isLevelValid as well.
    ASSERT_TRUE(gray.levels[1].setSize(0, 0));
    EXPECT_EQ(gray.ensureLevel(1), 0);
    EXPECT_FALSE(gray.isLevelValid(1));
}

TEST(ImagePyramidTest, LevelWithoutBufferIsNeverValid) {
    VC::GrayPyramid gray;
    EXPECT_FALSE(gray.setLevelValid(0, true));
    EXPECT_FALSE(gray.isLevelValid(0));
    LevelBuffers buffers(gray, 8, 8, 1);
    ASSERT_TRUE(gray.setLevelSizes(8, 8));
    EXPECT_TRUE(gray.setLevelValid(0, true));
    EXPECT_FALSE(gray.setLevelValid(1, true));
    // The return value is the flag as it now stands, not success, so clearing it answers false.
    EXPECT_FALSE(gray.setLevelValid(0, false));
    EXPECT_FALSE(gray.isLevelValid(0));
}

TEST(ImagePyramidTest, BuildRefusesFinerLevelTooSmallToRead) {
    VC::GrayPyramid gray;
    LevelBuffers buffers(gray, 16, 16, 2);
    ASSERT_TRUE(gray.setLevelSizes(16, 16));
    // Level 1 stays 8 x 8 and needs 16 x 16 pixels below it, but level 0 is now 8 wide, and
    // averaging would read past its rows.
    ASSERT_TRUE(gray.levels[0].setSize(8, 16));
    ASSERT_TRUE(gray.setLevelValid(0, true));
    EXPECT_EQ(gray.buildLevel(1), 1);
    EXPECT_FALSE(gray.isLevelValid(1));
}

TEST(ImagePyramidTest, RgbLevelsAverageEachByte) {
    VC::RGBPyramid rgb;
    LevelBuffers buffers(rgb, 30, 22, 3);
    ASSERT_TRUE(rgb.setLevelSizes(30, 22));
    fillRandom(rgb.levels[0], 31);
    ASSERT_TRUE(rgb.setLevelValid(0, true));
    ASSERT_EQ(rgb.ensureLevel(2), 0);
    for (int32_t n = 1; n <= 2; ++n) {
        const VC::RGBImage& finer = rgb.levels[n - 1];
        const VC::RGBImage& level = rgb.levels[n];
        auto at = [](const VC::RGBImage& im, int32_t x, int32_t y, int32_t c) {
            return int32_t{im.pixels[(y * im.width + x) * 3 + c]};
        };
        for (int32_t y = 0; y < level.height; ++y)
            for (int32_t x = 0; x < level.width; ++x)
                for (int32_t c = 0; c < 3; ++c) {
                    const int32_t sum =
                        at(finer, 2 * x, 2 * y, c) + at(finer, 2 * x + 1, 2 * y, c) +
                        at(finer, 2 * x, 2 * y + 1, c) + at(finer, 2 * x + 1, 2 * y + 1, c);
                    ASSERT_EQ(at(level, x, y, c), sum >> 2);
                }
    }
    // The flags have to go first, level 0 included, or level 1 would be averaged from level 0 and
    // the call would succeed.
    rgb.invalidateLevels();
    ASSERT_TRUE(rgb.setLevelValid(2, true));
    EXPECT_EQ(rgb.ensureLevel(1), 1) << "colour levels are not resampled from coarser ones";
}

// Level n keeps the quads of every other 2 x 2 block of level n - 1.
void expectBayerQuads(const VC::BayerPyramid& bayer, int32_t n) {
    const VC::BayerImage& finer = bayer.levels[n - 1];
    const VC::BayerImage& level = bayer.levels[n];
    for (int32_t y = 0; y < level.height; ++y)
        for (int32_t x = 0; x < level.width; ++x) {
            // Columns are taken in pairs: 4 and 5 read 8 and 9, while 10 and 11 are skipped. The
            // place inside the quad is kept, so the colour pattern stays the same from level to
            // level.
            const int32_t sx = (x / 2) * 4 + x % 2;
            const int32_t sy = (y / 2) * 4 + y % 2;
            ASSERT_EQ(level.row(y)[x], finer.row(sy)[sx]) << n << ": " << x << ", " << y;
        }
}

TEST(ImagePyramidTest, BayerLevelsKeepQuads) {
    VC::BayerPyramid bayer(1);
    LevelBuffers buffers(bayer, 752, 480, 2);
    ASSERT_TRUE(bayer.setLevelSizes(752, 480));
    fillRandom(bayer.levels[0], 5);
    ASSERT_TRUE(bayer.setLevelValid(0, true));
    ASSERT_EQ(bayer.ensureLevel(1), 0);
    EXPECT_EQ(bayer.levels[1].width, 376);
    EXPECT_EQ(bayer.levels[1].height, 240);
    expectBayerQuads(bayer, 1);
}

TEST(ImagePyramidTest, BayerOddLevelWidthFillsEveryColumnWithinItsRow) {
    // 94 x 60 gives 47 x 30 (odd width) then 23 x 15; buffers are exact, so
    // a writer running past a row would spill into the next one or past the
    // end of the last.
    VC::BayerPyramid bayer(1);
    LevelBuffers buffers(bayer, 94, 60, 3);
    ASSERT_TRUE(bayer.setLevelSizes(94, 60));
    fillRandom(bayer.levels[0], 6);
    bayer.levels[1].fill(0xAB);
    bayer.levels[2].fill(0xAB);
    ASSERT_TRUE(bayer.setLevelValid(0, true));
    ASSERT_EQ(bayer.ensureLevel(2), 0);
    expectBayerQuads(bayer, 1);
    expectBayerQuads(bayer, 2);
}

TEST(ImagePyramidTest, BayerLevelNeedsTwoPixels) {
    VC::BayerPyramid bayer(1);
    LevelBuffers buffers(bayer, 2, 8, 2);
    ASSERT_TRUE(bayer.setLevelSizes(2, 8));
    ASSERT_TRUE(bayer.setLevelValid(0, true));
    EXPECT_EQ(bayer.buildLevel(1), 2);
}

TEST(ImagePyramidTest, CopyTakesSizesFlagsAndValidPixels) {
    VC::GrayPyramid source;
    LevelBuffers sourceBuffers(source, 32, 32, 3);
    ASSERT_TRUE(source.setLevelSizes(32, 32));
    fillRandom(source.levels[0], 2);
    ASSERT_TRUE(source.setLevelValid(0, true));
    ASSERT_EQ(source.ensureLevel(1), 0);
    VC::GrayPyramid copy;
    LevelBuffers copyBuffers(copy, 32, 32, 3);
    ASSERT_TRUE(copy.setLevelValid(0, true));
    ASSERT_EQ(copy.copyFrom(source), 0);
    for (int32_t n = 0; n < 2; ++n) {
        EXPECT_TRUE(copy.isLevelValid(n));
        EXPECT_TRUE(std::equal(source.levels[n].pixels,
                               source.levels[n].pixels + source.levels[n].pixelCount(),
                               copy.levels[n].pixels));
    }
    // Sizes are taken over even for a level that isn't valid: level 2 is 32 / 4 = 8 wide.
    EXPECT_FALSE(copy.isLevelValid(2));
    EXPECT_EQ(copy.levels[2].width, 8);
}

TEST(ImagePyramidTest, CopyStopsAtValidLevelWithoutBufferHere) {
    VC::GrayPyramid source;
    LevelBuffers sourceBuffers(source, 32, 32, 3);
    ASSERT_TRUE(source.setLevelSizes(32, 32));
    ASSERT_TRUE(source.setLevelValid(0, true));
    ASSERT_EQ(source.ensureLevel(2), 0);
    VC::GrayPyramid copy;
    LevelBuffers copyBuffers(copy, 32, 32, 2);
    // A failure leaves a partial copy: levels 0 and 1 are filled and valid, and level 2, which has
    // no buffer here, ends the copying with 7.
    EXPECT_EQ(copy.copyFrom(source), 7);
    EXPECT_TRUE(copy.isLevelValid(0));
    EXPECT_TRUE(copy.isLevelValid(1));
    EXPECT_FALSE(copy.isLevelValid(2));
}

TEST(ImagePyramidTest, CopyReportsPixelsThatDoNotFit) {
    VC::GrayPyramid source;
    LevelBuffers sourceBuffers(source, 32, 32, 1);
    ASSERT_TRUE(source.setLevelSizes(32, 32));
    ASSERT_TRUE(source.setLevelValid(0, true));
    VC::GrayPyramid copy;
    LevelBuffers copyBuffers(copy, 16, 16, 1);
    EXPECT_EQ(copy.copyFrom(source), 8);
    EXPECT_FALSE(copy.isLevelValid(0));
}

TEST(ImagePyramidTest, GradientLevelsAreComputedFromGrayLevels) {
    VC::GrayPyramid gray;
    VC::GradientPyramid gradient;
    LevelBuffers grayBuffers(gray, 80, 60, 3);
    LevelBuffers gradientBuffers(gradient, 80, 60, 3);
    ASSERT_TRUE(gray.setLevelSizes(80, 60));
    ASSERT_TRUE(gradient.setLevelSizes(80, 60));
    fillRandom(gray.levels[0], 12);
    ASSERT_TRUE(gray.setLevelValid(0, true));
    // A value other than the default 40 shows that the pyramid's own threshold is used.
    gradient.weak = 10;
    OwnedHeap scratch(8192);
    EXPECT_EQ(gradient.buildLevel(1), 5);
    // The answer is 11 while no level is valid. Once level 1 has been computed, ensureLevel gives
    // 5 for the levels on either side of it.
    EXPECT_EQ(gradient.ensureLevel(1), 11);
    // Grey level 1 isn't valid yet. The call has the grey pyramid build it, so the pyramid passed
    // in changes too.
    ASSERT_EQ(gradient.computeLevel(1, gray, &scratch.heap), 0);
    EXPECT_TRUE(gray.isLevelValid(1));
    EXPECT_TRUE(gradient.isLevelValid(1));
    EXPECT_TRUE(scratch.heap.checkEmpty());
    std::vector<uint16_t> words(40 * 30);
    VC::GradientImage expected(words.data(), 40, 30);
    ASSERT_EQ(VC::computeGradientImage(gray.levels[1], 10, 80, 120, expected, nullptr), 0);
    EXPECT_TRUE(std::equal(words.begin(), words.end(), gradient.levels[1].row(0)));
    EXPECT_EQ(gradient.ensureLevel(2), 5) << "built only by computeLevel";
    EXPECT_EQ(gradient.ensureLevel(0), 5);
}

TEST(ImagePyramidTest, GradientLevelStatuses) {
    VC::GrayPyramid gray;
    VC::GradientPyramid gradient;
    LevelBuffers grayBuffers(gray, 400, 20, 3);
    LevelBuffers gradientBuffers(gradient, 400, 20, 2);
    ASSERT_TRUE(gray.setLevelSizes(400, 20));
    ASSERT_TRUE(gradient.setLevelSizes(400, 20));
    // Too small for the rows of a 400-pixel-wide level. The computation runs out and computeLevel
    // answers 10, where computeGradientImage itself reports 6. With a null heap the same level
    // succeeds.
    OwnedHeap scratch(512);
    EXPECT_EQ(gradient.computeLevel(12, gray, &scratch.heap), 3);
    EXPECT_EQ(gradient.computeLevel(2, gray, &scratch.heap), 3) << "no buffer";
    EXPECT_EQ(gradient.computeLevel(0, gray, &scratch.heap), 4) << "grey level 0 not supplied";
    ASSERT_TRUE(gray.setLevelValid(0, true));
    EXPECT_EQ(gradient.computeLevel(0, gray, &scratch.heap), 10);
    EXPECT_FALSE(gradient.isLevelValid(0));
    EXPECT_TRUE(scratch.heap.checkEmpty());
    // A current level that a failed computation clears is no longer valid.
    ASSERT_EQ(gradient.computeLevel(0, gray, nullptr), 0);
    ASSERT_TRUE(gradient.isLevelValid(0));
    // The failed run may already have cleared the words, so the flag from the earlier success
    // can't stay set.
    EXPECT_EQ(gradient.computeLevel(0, gray, &scratch.heap), 10);
    EXPECT_FALSE(gradient.isLevelValid(0));
    ASSERT_TRUE(gradient.levels[1].setSize(199, 10));
    EXPECT_EQ(gradient.computeLevel(1, gray, &scratch.heap), 1) << "sizes differ";
}

TEST(ImagePyramidTest, GradientCopyTakesThresholds) {
    VC::GradientPyramid source;
    source.weak = 1;
    source.medium = 2;
    source.strong = 3;
    VC::GradientPyramid copy;
    // Neither pyramid has a valid level, so there are no pixels to copy and no buffer is needed;
    // the thresholds are taken over all the same.
    ASSERT_EQ(copy.copyFrom(source), 0);
    EXPECT_EQ(copy.weak, 1);
    EXPECT_EQ(copy.medium, 2);
    EXPECT_EQ(copy.strong, 3);
}

} // namespace
