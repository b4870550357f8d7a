/*
 * Exercises an album: four image pyramids that share one level, one region and a set of
 * parameters. configure sizes the pyramids from a region given at a level, and setLevel then moves
 * between levels, which needs a valid grey level to resample from. Refusals come back as status
 * numbers, with 0 for success, and many tests also check what state a refused call leaves behind.
 * Region corners are inclusive, so a region is p1.x - p0.x + 1 columns wide.
 */
#include "vision/images/Album.h"

#include "LevelBuffers.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An album with buffers for levels 0 to 2 of every pyramid, as the main
// frame gives them.
struct BufferedAlbum {
    // Must stay the first member: the buffers below are bound to its pyramids while they are
    // constructed, and members are built in the order of declaration and destroyed in reverse.
    VC::Album album;
    LevelBuffers gray{album.gray, 752, 480, 3};
    LevelBuffers rgb{album.rgb, 752, 480, 3};
    LevelBuffers bayer{album.bayer, 752, 480, 3};
    LevelBuffers gradient{album.gradient, 752, 480, 3};
};

void expectRegion(const VC::IntBox& r, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    EXPECT_EQ(r.p0.x, x0);
    EXPECT_EQ(r.p0.y, y0);
    EXPECT_EQ(r.p1.x, x1);
    EXPECT_EQ(r.p1.y, y1);
}

TEST(AlbumTest, NewAlbumHasDefaults) {
    VC::Album album;
    EXPECT_EQ(album.gain, 0);
    EXPECT_EQ(album.exposure, 0);
    EXPECT_EQ(album.level, 0);
    EXPECT_EQ(album.weak, 40);
    EXPECT_EQ(album.medium, 80);
    EXPECT_EQ(album.strong, 120);
    expectRegion(album.region, 0, 0, 1, 1);
    EXPECT_EQ(album.sensorSize.x, 752);
    EXPECT_EQ(album.sensorSize.y, 480);
    EXPECT_EQ(album.bayer.levels[0].bayerPhase, 1);
    EXPECT_FALSE(album.gray.isLevelValid(0));
}

TEST(AlbumTest, ConfigureSizesEveryPyramidFromRegionAndLevel) {
    auto a = std::make_unique<BufferedAlbum>();
    // 187 + 1 columns and 119 + 1 rows at level 2 are 752 x 480 at level 0, four times as much
    // each way, which just fills the buffers.
    ASSERT_EQ(a->album.configure(2, VC::IntBox(0, 0, 187, 119)), 0);
    EXPECT_EQ(a->album.level, 2);
    const VC::ImagePyramid* pyramids[] = {&a->album.gray, &a->album.rgb, &a->album.bayer,
                                          &a->album.gradient};
    for (const VC::ImagePyramid* p : pyramids) {
        EXPECT_EQ(p->levelImage(0).width, 752);
        EXPECT_EQ(p->levelImage(0).height, 480);
        EXPECT_EQ(p->levelImage(2).width, 188);
        EXPECT_EQ(p->levelImage(2).height, 120);
    }
}

TEST(AlbumTest, ConfigureRefusesBadLevelAndRegion) {
    auto a = std::make_unique<BufferedAlbum>();
    EXPECT_EQ(a->album.configure(12, VC::IntBox(0, 0, 10, 10)), 3);
    EXPECT_EQ(a->album.configure(-1, VC::IntBox(0, 0, 10, 10)), 3);
    // One case each for equal x, equal y, negative x, negative y and reversed x. p1 must lie
    // beyond p0 on both axes, although the corners are inclusive.
    const VC::IntBox bad[] = {VC::IntBox(5, 5, 5, 9), VC::IntBox(5, 9, 9, 9),
                              VC::IntBox(-1, 0, 10, 10), VC::IntBox(0, -1, 10, 10),
                              VC::IntBox(9, 0, 5, 10)};
    for (const VC::IntBox& r : bad)
        EXPECT_EQ(a->album.configure(0, r), 9);
    // Still the default region: the refused calls stored nothing of theirs.
    expectRegion(a->album.region, 0, 0, 1, 1);
    // Larger than the buffers take.
    EXPECT_EQ(a->album.configure(1, VC::IntBox(0, 0, 751, 479)), 3);
}

TEST(AlbumTest, ConfigureComputesSizesIn64Bits) {
    auto a = std::make_unique<BufferedAlbum>();
    // 2^21 columns at level 11 are 2^32 pixels wide, 0 in a 32-bit product.
    EXPECT_EQ(a->album.configure(11, VC::IntBox(0, 0, (1 << 21) - 1, 1)), 3);
    // 2^21 columns at level 10 are 2^31, negative in a 32-bit product.
    EXPECT_EQ(a->album.configure(10, VC::IntBox(0, 0, (1 << 21) - 1, 1)), 3);
    // 2147483647 columns times 2048 is 2^42 - 2048, which a 32-bit product would turn into -2048.
    EXPECT_EQ(a->album.configure(11, VC::IntBox(0, 0, 2147483646, 3)), 3);
}

TEST(AlbumTest, ConfigureBeyond32BitsLeavesNoLevelValid) {
    auto a = std::make_unique<BufferedAlbum>();
    ASSERT_EQ(a->album.configure(0, VC::IntBox(0, 0, 751, 479)), 0);
    // The levels are marked valid first, so that finding them invalid below is the work of the
    // refused call.
    ASSERT_TRUE(a->album.gray.setLevelValid(0, true));
    ASSERT_TRUE(a->album.bayer.setLevelValid(0, true));
    // Refused like a size the buffers cannot take: the old levels are not current.
    EXPECT_EQ(a->album.configure(11, VC::IntBox(0, 0, (1 << 21) - 1, 1)), 3);
    EXPECT_FALSE(a->album.gray.isLevelValid(0));
    EXPECT_FALSE(a->album.bayer.isLevelValid(0));
}

TEST(AlbumTest, GainIsAtMostHundred) {
    VC::Album album;
    // 100 itself is allowed, and a negative gain is not. The exposure has no such lower limit and
    // takes -12345.
    EXPECT_EQ(album.setGain(101), 9);
    EXPECT_EQ(album.gain, 0);
    EXPECT_EQ(album.setGain(-1), 9);
    EXPECT_EQ(album.setGain(100), 0);
    EXPECT_EQ(album.gain, 100);
    EXPECT_EQ(album.setExposure(-12345), 0);
    EXPECT_EQ(album.exposure, -12345);
}

TEST(AlbumTest, SetLevelMovesRegionAndBlanksAndInvalidatesFinerLevel) {
    auto a = std::make_unique<BufferedAlbum>();
    VC::Album& album = a->album;
    ASSERT_EQ(album.configure(0, VC::IntBox(0, 0, 751, 479)), 0);
    // Random content gives the later check for zeros something to find if level 0 is not blanked.
    fillRandom(album.gray.levels[0], 3);
    ASSERT_TRUE(album.gray.setLevelValid(0, true));
    ASSERT_EQ(album.setLevel(1), 0);
    EXPECT_EQ(album.level, 1);
    // The end one past the region is halved: 752 / 2 - 1 = 375 and 480 / 2 - 1 = 239.
    expectRegion(album.region, 0, 0, 375, 239);
    EXPECT_TRUE(album.gray.isLevelValid(1));
    // Leaves level 1 as the one valid level, so that level 0 is what gets rebuilt and not a
    // source.
    album.gray.invalidateLevels();
    ASSERT_TRUE(album.gray.setLevelValid(1, true));
    ASSERT_EQ(album.setLevel(0), 0);
    expectRegion(album.region, 0, 0, 751, 479);
    const VC::GrayImage& level0 = album.gray.levels[0];
    for (int64_t i = 0; i < level0.pixelCount(); ++i)
        ASSERT_EQ(level0.pixels[i], 0);
    // The blanked level is not current: asking for it resamples level 1.
    EXPECT_FALSE(album.gray.isLevelValid(0));
    ASSERT_EQ(album.gray.ensureLevel(0), 0);
    // A coarse pixel stands for two by two fine ones, so column 9 of row 7 comes from column 4 of
    // row 3.
    EXPECT_EQ(level0.row(7)[9], album.gray.levels[1].row(3)[4]);
}

// Going up and back does not restore the region. At level 1 the start column 5 and the end 351,
// one past the region, are odd and are halved downwards to 2 and 175, so the way back gives 8 and
// 699 instead of 10 and 701.
TEST(AlbumTest, SetLevelStepsRegionPerLevel) {
    auto a = std::make_unique<BufferedAlbum>();
    VC::Album& album = a->album;
    ASSERT_EQ(album.configure(0, VC::IntBox(10, 20, 701, 451)), 0);
    ASSERT_TRUE(album.gray.setLevelValid(0, true));
    ASSERT_EQ(album.setLevel(2), 0);
    // (10, 20)-(701, 451) -> (5, 10)-(350, 225) -> (2, 5)-(174, 112).
    expectRegion(album.region, 2, 5, 174, 112);
    ASSERT_EQ(album.setLevel(0), 0);
    // (2, 5)-(174, 112) -> (4, 10)-(349, 225) -> (8, 20)-(699, 451).
    expectRegion(album.region, 8, 20, 699, 451);
}

TEST(AlbumTest, FailedLevelChangeKeepsLevelAndRegion) {
    auto a = std::make_unique<BufferedAlbum>();
    VC::Album& album = a->album;
    ASSERT_EQ(album.configure(0, VC::IntBox(0, 0, 751, 479)), 0);
    // Has to run before the level is marked valid below, as the same change could then succeed.
    EXPECT_EQ(album.setLevel(1), 11) << "no valid grey level";
    EXPECT_EQ(album.level, 0);
    expectRegion(album.region, 0, 0, 751, 479);
    ASSERT_TRUE(album.gray.setLevelValid(0, true));
    EXPECT_EQ(album.setLevel(3), 11) << "level 3 has no buffer";
    EXPECT_EQ(album.setLevel(12), 3);
    EXPECT_EQ(album.setLevel(-1), 3);
    EXPECT_EQ(album.level, 0);
    // Asking for the current level is a success, not a refused change.
    EXPECT_EQ(album.setLevel(0), 0);
}

TEST(AlbumTest, FinerLevelWhoseRegionLeaves32BitsIsRefused) {
    // Only the size of a region is held to the buffers, not its position, so configure takes the
    // region below although it starts far outside them.
    auto a = std::make_unique<BufferedAlbum>();
    VC::Album& album = a->album;
    // Four pixels wide at level 0, but x0 = 2^30 at level 1 is 2^31 at level 0.
    ASSERT_EQ(album.configure(1, VC::IntBox(1 << 30, 0, (1 << 30) + 1, 1)), 0);
    EXPECT_EQ(album.setLevel(0), 11);
    EXPECT_EQ(album.level, 1);
    expectRegion(album.region, 1 << 30, 0, (1 << 30) + 1, 1);
}

TEST(AlbumTest, CopyTakesPyramidsAndParameters) {
    auto source = std::make_unique<BufferedAlbum>();
    ASSERT_EQ(source->album.configure(1, VC::IntBox(0, 0, 375, 239)), 0);
    fillRandom(source->album.gray.levels[1], 8);
    ASSERT_TRUE(source->album.gray.setLevelValid(1, true));
    source->album.setGain(42);
    source->album.setExposure(900);
    // The album's weak and the gradient pyramid's strong are fields of different objects, and both
    // must reach the copy.
    source->album.weak = 1;
    source->album.gradient.strong = 99;
    source->album.sensorSize = VC::IntPoint(640, 480);
    // The target needs buffers of its own; without them copyFrom fails with 7, as the next test
    // shows.
    auto copy = std::make_unique<BufferedAlbum>();
    ASSERT_EQ(copy->album.copyFrom(source->album), 0);
    EXPECT_EQ(copy->album.gain, 42);
    EXPECT_EQ(copy->album.exposure, 900);
    EXPECT_EQ(copy->album.level, 1);
    EXPECT_EQ(copy->album.weak, 1);
    EXPECT_EQ(copy->album.gradient.strong, 99);
    EXPECT_EQ(copy->album.sensorSize.x, 640);
    expectRegion(copy->album.region, 0, 0, 375, 239);
    EXPECT_TRUE(copy->album.gray.isLevelValid(1));
    EXPECT_FALSE(copy->album.gray.isLevelValid(0));
    const VC::GrayImage& level = copy->album.gray.levels[1];
    EXPECT_TRUE(std::equal(level.pixels, level.pixels + level.pixelCount(),
                           source->album.gray.levels[1].pixels));
}

TEST(AlbumTest, CopyReportsPyramidErrorAndKeepsParameters) {
    auto source = std::make_unique<BufferedAlbum>();
    ASSERT_EQ(source->album.configure(0, VC::IntBox(0, 0, 751, 479)), 0);
    ASSERT_TRUE(source->album.gray.setLevelValid(0, true));
    source->album.setGain(42);
    VC::Album bare;
    EXPECT_EQ(bare.copyFrom(source->album), 7);
    // Still the default and not 42: the parameters are taken over only once the pyramids have been
    // copied.
    EXPECT_EQ(bare.gain, 0);
}

} // namespace
