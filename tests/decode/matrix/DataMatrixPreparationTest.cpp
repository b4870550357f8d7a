// The working image made ready for the search: tile grid and halving, the
// filters against kernels applied plainly here, tile levels, thresholds and
// binarisation, the dots of the dot-peened path, and the candidate map.
#include "DataMatrixHarness.h"

#include "decode/matrix/datamatrix/DataMatrixBinarisation.h"
#include "decode/matrix/datamatrix/DataMatrixCandidateMap.h"
#include "decode/matrix/datamatrix/DataMatrixDots.h"
#include "decode/matrix/datamatrix/DataMatrixImageFilters.h"
#include "decode/matrix/datamatrix/DataMatrixNearMisses.h"
#include "decode/matrix/datamatrix/DataMatrixPreparation.h"
#include "decode/matrix/datamatrix/DataMatrixTileStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using namespace DataMatrixTest;

// Builds grey images, runs steps of the decoder's image preparation on them and compares the
// outcome with numbers worked out by hand or with slow, direct versions of the same step. A test
// shows an image to an Engine, calls the steps in order, tile levels after prepareWorkingImage and
// the map after binarisation, and reads the state they leave in the engine. The filters in
// namespace plain also check the timer at fixed points, since a filter cut off by its limit must
// leave the same image too. Random images come from fixed seeds, so failures repeat.
GreyImage patterned(int32_t rows, int32_t columns,
                    const std::function<uint8_t(int32_t, int32_t)>& pixel) {
    GreyImage image(rows, columns, 0);
    // Rows from the top, pixels from the left: noise and narrowNoise keep a running state in the
    // function they pass, so another order would give other images.
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c)
            image.at(r, c) = pixel(r, c);
    return image;
}

// The unsigned product wraps at 32 bits, as the generator needs. The seed is set anew at each
// call, so noise(100, 50) and noise(103, 79) begin with the same run of greys.
GreyImage noise(int32_t rows, int32_t columns) {
    uint32_t state = 12345;
    return patterned(rows, columns, [&](int32_t, int32_t) {
        state = state * 1103515245u + 12345u;
        return static_cast<uint8_t>(state >> 16);
    });
}

// Copies the rows through the engine's own row pointers and size, so it follows a step that
// changes them, such as halving, and the copy stays as it was when later steps write to the image.
std::vector<uint8_t> workingImage(Engine& engine) {
    std::vector<uint8_t> pixels;
    for (int32_t r = 0; r < engine->rows; ++r)
        pixels.insert(pixels.end(), engine->rowPointers[r], engine->rowPointers[r] + engine->columns);
    return pixels;
}

// Frames for the fast forms to match the plain ones on: a symbol turned,
// unevenly lit and blurred, a dotted one, noise, and an image whose last
// tiles are cut short.
struct NamedFrame {
    const char* name;
    GreyImage image;
};

// Before the turn the symbol is centred on row 240, column 376. The uneven ground climbs from 60
// at the left to 60 + 190 * 751 / 752 = 249 at the right, so it stays within a byte. The fixture
// has to exist, as the lookup's result is dereferenced at once.
GreyImage symbolFrame(const char* fixture, double dotSize, bool unevenlyLit, int32_t blurs) {
    GreyImage image = patterned(480, 752, [&](int32_t, int32_t c) {
        return static_cast<uint8_t>(unevenlyLit ? 60 + 190 * c / 752 : 230);
    });
    const SymbolFixture& symbol = *fixtureNamed(fixture);
    const float module = dotSize > 0 ? 7.0f : 5.0f;
    const Placement upright = uprightPlacement(symbol.modules, 240 - module * symbol.rows / 2,
                                               376 - module * symbol.columns / 2, module);
    drawSymbol(image, symbol.modules, turned(upright, 0.6f), {0, dotSize, 1.0});
    for (int32_t b = 0; b < blurs; ++b)
        image = blurred(image);
    return image;
}

// With tiles of 25 pixels, 103 x 79 leaves 3 rows and 4 columns past the last whole tile, while
// 100 x 50 ends exactly on a tile's edge, so there the last tiles have no pixels beyond them for
// their 2 x 2 sums.
std::vector<NamedFrame> framesForFastForms() {
    return {{"turned, unevenly lit, blurred", symbolFrame("ascii_24x24", 0, true, 2)},
            {"dotted", symbolFrame("ascii_32x32", 0.75, false, 0)},
            {"noise", noise(480, 752)},
            {"short last tiles", noise(103, 79)},
            {"tiles ending a pixel short of the image's edge", noise(100, 50)}};
}

TEST(DataMatrixPreparationTest, LaysTilesOfTwentyFivePixelsOverTheImage) {
    struct Case {
        int32_t rows;
        int32_t columns;
        int32_t tileRows;
        int32_t tileColumns;
    };
    // Whole tiles count and the remainder gets none: 480 / 25 = 19 with 5 rows left, 60 / 25 = 2
    // with 10 columns left, and 24 x 24 has no tile, though the tile size is still set.
    const Case cases[] = {{480, 752, 19, 30}, {1200, 1600, 48, 64}, {100, 60, 4, 2}, {24, 24, 0, 0}};
    for (const Case& test : cases) {
        DataMatrix::TileGrid grid{};
        DataMatrix::layTileGrid(grid, test.rows, test.columns);
        EXPECT_EQ(grid.size, 25);
        EXPECT_EQ(grid.rows, test.tileRows);
        EXPECT_EQ(grid.columns, test.tileColumns);
    }
}

TEST(DataMatrixPreparationTest, HalfResolutionKeepsEverySecondPixelAndTheTiles) {
    Settings settings;
    settings.speedMode = 1;
    Engine engine(settings);
    const GreyImage image = patterned(480, 752, [](int32_t r, int32_t c) {
        return static_cast<uint8_t>(r * 3 + c * 5);
    });
    engine.showImage(image);
    ASSERT_TRUE(DataMatrix::prepareWorkingImage(*engine));
    EXPECT_EQ(engine->rows, 240);
    EXPECT_EQ(engine->columns, 376);
    EXPECT_EQ(engine->tileGrid.rows, 19);
    EXPECT_EQ(engine->tileGrid.columns, 30);
    // Pixel (i, j) comes from (2i, 2j), and both sides wrap at a byte: (34, 26) holds 68 * 3 + 52
    // * 5 = 464, so 208.
    for (int32_t i = 0; i < 240; i += 17)
        for (int32_t j = 0; j < 376; j += 13)
            EXPECT_EQ(engine->rowPointers[i][j], static_cast<uint8_t>(2 * i * 3 + 2 * j * 5));
    // Only the tiles over the halved image get levels.
    ASSERT_TRUE(DataMatrix::measureTiles(*engine));
    // The grid keeps the 19 x 30 tiles of the full image over 240 x 376 pixels. Tile row 9 starts
    // at pixel row 225 and is partly covered; row 10 starts at 250, outside. Tile column 15 starts
    // at 375, the last pixel column, which has no right neighbour to make a 2 x 2 sum, so it has
    // no level either.
    const DataMatrix::TileGrid& grid = engine->tileGrid;
    EXPECT_NE(grid.tiles[9 * grid.columns + 14].light, DataMatrix::kNoLevel);
    EXPECT_EQ(grid.tiles[10 * grid.columns + 14].light, DataMatrix::kNoLevel);
    EXPECT_EQ(grid.tiles[5 * grid.columns + 15].light, DataMatrix::kNoLevel);
}

TEST(DataMatrixPreparationTest, MeasuresEachTilesLevelsAndThreshold) {
    // Tile 0: half 40, half 200: the dark peak in bin 10 gives 4 x 11, the
    // light one in bin 50 gives 200, the threshold (200 + 44 + 1) / 2. Tile
    // 1: one grey: the peaks cross and meet at their mean, no threshold.
    Engine engine;
    const GreyImage image = patterned(480, 752, [](int32_t, int32_t c) -> uint8_t {
        if (c < 25)
            return c < 12 ? 40 : 200;
        return 128;
    });
    engine.showImage(image);
    ASSERT_TRUE(DataMatrix::prepareWorkingImage(*engine));
    ASSERT_TRUE(DataMatrix::measureTiles(*engine));
    // Four pixels of 40 add up to 160 and fall in bin 160 / 16 = 10, four of 200 in bin 50. The
    // dark level is the upper end of its bin, the light level the lower end of its own.
    const DataMatrix::Tile& split = engine->tileGrid.tiles[0];
    EXPECT_EQ(split.dark, 44);
    EXPECT_EQ(split.light, 200);
    EXPECT_EQ(split.threshold, 122);
    EXPECT_EQ(split.keptDark, 44);
    // The sums here are all 512, bin 32, so light would be 4 * 32 = 128 and dark 4 * 33 = 132.
    // Dark above light is the crossing, and both become the mean, 130.
    const DataMatrix::Tile& flat = engine->tileGrid.tiles[1];
    EXPECT_EQ(flat.dark, (128 + 132) / 2);
    EXPECT_EQ(flat.light, flat.dark);
    EXPECT_EQ(flat.threshold, DataMatrix::kNoLevel);
    EXPECT_EQ(flat.priority, -50);
}

// Grey about a level, a few greys either way: the sums of a tile then fall
// in a few neighbouring bins, a few more as the spread grows.
GreyImage narrowNoise(int32_t level, int32_t spread) {
    uint32_t state = 99;
    return patterned(480, 752, [&](int32_t, int32_t) {
        state = state * 1103515245u + 12345u;
        // level - spread must not fall below 0 nor level + spread rise above 255, or the cast
        // would wrap. 200 within 55 just fits, and 128 within 126 gives 2 to 254, so neither black
        // nor white.
        return static_cast<uint8_t>(level + static_cast<int32_t>((state >> 16) % (2 * spread + 1)) - spread);
    });
}

TEST(DataMatrixPreparationTest, TileHistogramsMatchThePlainCountOfTwoByTwoSums) {
    std::vector<NamedFrame> frames = framesForFastForms();
    frames.push_back({"grey 128 within 10", narrowNoise(128, 10)});
    frames.push_back({"grey 30 within 30", narrowNoise(30, 30)});
    frames.push_back({"grey 200 within 55", narrowNoise(200, 55)});
    frames.push_back({"a slow ramp", patterned(480, 752, [](int32_t r, int32_t c) {
                          return static_cast<uint8_t>((r + c) / 5);
                      })});
    for (const NamedFrame& frame : frames) {
        Engine engine;
        engine.showImage(frame.image);
        ASSERT_TRUE(DataMatrix::prepareWorkingImage(*engine));
        const DataMatrix::TileGrid& grid = engine->tileGrid;
        for (int32_t tr = 0; tr < grid.rows; ++tr) {
            for (int32_t tc = 0; tc < grid.columns; ++tc) {
                // The sums start on the tile's pixels but for the image's
                // last row and column.
                std::vector<int32_t> bins(DataMatrix::kTileHistogramBins, 0);
                int32_t samples = 0;
                const auto pixel = [&](int32_t r, int32_t c) { return engine->rowPointers[r][c]; };
                // In the 100 x 50 frame the tile in row 3, column 1 takes rows 75 to 98 and
                // columns 25 to 48, 24 * 24 = 576 sums instead of 625. Away from the image's edge
                // the last sums reach one pixel into the next tile.
                for (int32_t r = tr * grid.size;
                     r < std::min((tr + 1) * grid.size, engine->rows - 1); ++r) {
                    for (int32_t c = tc * grid.size;
                         c < std::min((tc + 1) * grid.size, engine->columns - 1); ++c) {
                        ++bins[(pixel(r, c) + pixel(r, c + 1) + pixel(r + 1, c) +
                                pixel(r + 1, c + 1)) /
                               16];
                        ++samples;
                    }
                }
                const DataMatrix::TileHistogram h = DataMatrix::tileHistogram(*engine, tr, tc);
                ASSERT_EQ(std::vector<int32_t>(h.bins, h.bins + DataMatrix::kTileHistogramBins),
                          bins)
                    << frame.name << ", tile " << tr << ", " << tc;
                ASSERT_EQ(h.samples, samples) << frame.name << ", tile " << tr << ", " << tc;
            }
        }
    }
}

TEST(DataMatrixPreparationTest, AFlatImageGetsNoThresholdsAndKeepsItsGrey) {
    Engine engine;
    const GreyImage image(480, 752, 128);
    engine.showImage(image);
    ASSERT_TRUE(DataMatrix::prepareWorkingImage(*engine));
    // With a single grey there is no dark and light to tell apart, so no tile is accepted; the
    // step still succeeds and must leave the greys uncut.
    ASSERT_TRUE(DataMatrix::prepareStandardSearch(*engine));
    for (int32_t i = 0; i < 19 * 30; ++i)
        ASSERT_EQ(engine->tileGrid.tiles[i].threshold, DataMatrix::kNoLevel);
    EXPECT_EQ(engine->tileGrid.acceptedCount, 0);
    EXPECT_EQ(workingImage(engine), image.pixels);
}

TEST(DataMatrixPreparationTest, BinarisesTwoLevelsToBlackAndWhiteToTheImagesEdge) {
    Engine engine;
    const GreyImage image = patterned(480, 752, [](int32_t r, int32_t c) -> uint8_t {
        return (r / 5 + c / 5) % 2 ? 200 : 40;
    });
    engine.showImage(image);
    ASSERT_TRUE(DataMatrix::prepareWorkingImage(*engine));
    ASSERT_TRUE(DataMatrix::prepareStandardSearch(*engine));
    // Squares of 5 pixels put both greys in each tile of 25, so the 570 tiles are all accepted.
    // They cover 475 x 750 pixels; the last 5 rows and 2 columns belong to no tile, yet the loop
    // below expects them cut as well.
    EXPECT_EQ(engine->tileGrid.acceptedCount, 19 * 30);
    const std::vector<uint8_t> cut = workingImage(engine);
    for (size_t i = 0; i < cut.size(); ++i)
        ASSERT_EQ(cut[i], image.pixels[i] == 200 ? 255 : 0) << i;
}

TEST(DataMatrixPreparationTest, ALoneTrustedTileSpreadsItsLevelsToItsNeighbours) {
    // Only tile (6, 14) holds enough dark pixels for a dark level: a
    // checkerboard of 40 and 200. Its right neighbour holds a dark speck of
    // 3 x 3 pixels, too few for a level of its own, so the speck is cut only
    // when the lone seed's levels (200 and 44) spread to it.
    Engine engine;
    const GreyImage image = patterned(480, 752, [](int32_t r, int32_t c) -> uint8_t {
        if (r >= 150 && r < 175 && c >= 350 && c < 375)
            return ((r - 150) / 5 + (c - 350) / 5) % 2 ? 200 : 40;
        if (r >= 160 && r < 163 && c >= 385 && c < 388)
            return 40;
        return 200;
    });
    engine.showImage(image);
    ASSERT_TRUE(DataMatrix::prepareWorkingImage(*engine));
    ASSERT_TRUE(DataMatrix::prepareStandardSearch(*engine));
    const DataMatrix::TileGrid& grid = engine->tileGrid;
    EXPECT_TRUE(grid.tiles[6 * grid.columns + 14].accepted);
    EXPECT_TRUE(grid.tiles[6 * grid.columns + 15].accepted);
    EXPECT_EQ(engine->rowPointers[161][386], 0);
    EXPECT_EQ(engine->rowPointers[161][380], 255);
}

// A kernel of 5 x 5 weights over 8, applied to a copy, the result written
// shift pixels up and to the left; what it cannot reach keeps its value.
std::vector<uint8_t> convolved(const GreyImage& image, const int32_t (&kernel)[5][5], int32_t reach,
                               int32_t shift) {
    std::vector<uint8_t> out = image.pixels;
    for (int32_t r = reach; r < image.rows - reach; ++r) {
        for (int32_t c = reach; c < image.columns - reach; ++c) {
            int32_t sum = 0;
            // Zero weights are skipped, not just added as nothing: kThreeByThree runs with a reach
            // of 1, and at row 1 its outer ring would lie at row -1.
            for (int32_t i = 0; i < 5; ++i)
                for (int32_t j = 0; j < 5; ++j)
                    if (kernel[i][j] != 0)
                        sum += kernel[i][j] * image.pixels[static_cast<size_t>(r + i - 2) * image.columns + c + j - 2];
            // With reach and shift of 2 on 60 rows, centres 2 to 57 are written to rows 0 to 55,
            // and rows 56 to 59 keep their greys.
            out[static_cast<size_t>(r - shift) * image.columns + c - shift] =
                static_cast<uint8_t>(std::clamp(sum / 8, 0, 255));
        }
    }
    return out;
}

// The weights of each of the three kernels add up to 8, the divisor, so flat ground keeps its
// grey: for this one -8 - 1 + 26 - 1 - 8 = 8.
constexpr int32_t kFiveByFive[5][5] = {{-2, -1, -2, -1, -2},
                                       {-1, 0, 1, 0, -1},
                                       {-2, 1, 28, 1, -2},
                                       {-1, 0, 1, 0, -1},
                                       {-2, -1, -2, -1, -2}};
constexpr int32_t kThreeByThree[5][5] = {{0, 0, 0, 0, 0},
                                         {0, -1, -1, -1, 0},
                                         {0, -1, 16, -1, 0},
                                         {0, -1, -1, -1, 0},
                                         {0, 0, 0, 0, 0}};
constexpr int32_t kFiveByFiveWide[5][5] = {{0, -2, -2, -2, 0},
                                           {-2, -1, 0, -1, -2},
                                           {-2, 0, 36, 0, -2},
                                           {-2, -1, 0, -1, -2},
                                           {0, -2, -2, -2, 0}};

TEST(DataMatrixPreparationTest, SharpensWithTheFiveByFiveKernelMovingTheImageTwoPixels) {
    Engine engine;
    const GreyImage image = noise(60, 80);
    engine.showImage(image);
    ASSERT_TRUE(DataMatrix::sharpenFiveByFive(*engine));
    EXPECT_EQ(workingImage(engine), convolved(image, kFiveByFive, 2, 2));
}

TEST(DataMatrixPreparationTest, AdaptiveSharpeningAppliesTheKernelOfItsLevel) {
    struct Case {
        const char* fixture;
        float module;
        int32_t blurs;
        int32_t level;
        int32_t rows;
        int32_t columns;
    };
    // The level is picked from the image itself: the unblurred symbol gives 0, one blur gives 1,
    // and two blurs of smaller modules give 2. The last two cases repeat levels 1 and 2 at odd
    // sizes.
    const Case cases[] = {{"ascii_18x18", 6, 0, 0, 200, 240}, {"ascii_18x18", 6, 1, 1, 200, 240},
                          {"ascii_32x32", 4, 2, 2, 200, 240}, {"ascii_18x18", 6, 1, 1, 201, 239},
                          {"ascii_32x32", 4, 2, 2, 199, 237}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.level << ", " << test.rows << " x " << test.columns);
        const SymbolFixture& fixture = findFixture(test.fixture);
        GreyImage image(test.rows, test.columns, 230);
        drawSymbol(image, fixture.modules,
                   turned(uprightPlacement(fixture.modules, 40, 50, test.module), 0.5f));
        for (int32_t i = 0; i < test.blurs; ++i)
            image = blurred(image);
        Settings settings;
        settings.imageFilter = 4;
        Engine engine(settings);
        engine.showImage(image);
        ASSERT_TRUE(DataMatrix::sharpenAdaptively(*engine));
        EXPECT_EQ(engine->sharpeningLevel, test.level);
        if (test.level == 0)
            EXPECT_EQ(workingImage(engine), image.pixels);
        else if (test.level == 1)
            EXPECT_EQ(workingImage(engine), convolved(image, kThreeByThree, 1, 1));
        else
            EXPECT_EQ(workingImage(engine), convolved(image, kFiveByFiveWide, 2, 2));
    }
}

TEST(DataMatrixPreparationTest, AdaptiveSharpeningRefusesAnImageWithoutEdges) {
    // A flat image has no edge to measure, so under filter 4 the preparation is expected to fail,
    // while with filter 0 the same image goes through.
    for (const int32_t filter : {0, 4}) {
        Settings settings;
        settings.imageFilter = filter;
        Engine engine(settings);
        engine.showImage(GreyImage(480, 752, 90));
        EXPECT_EQ(DataMatrix::prepareWorkingImage(*engine), filter == 0);
    }
}

TEST(DataMatrixPreparationTest, TheMaximumFilterTakesTheBrightestOfEachTwoByTwo) {
    Engine engine;
    const GreyImage image = noise(40, 50);
    engine.showImage(image);
    ASSERT_TRUE(DataMatrix::takeTwoByTwoMaximum(*engine));
    std::vector<uint8_t> expected = image.pixels;
    const auto p = [&](int32_t r, int32_t c) { return image.pixels[static_cast<size_t>(r) * 50 + c]; };
    // The last row and column have no lower or right neighbour to compare with and keep their own
    // grey.
    for (int32_t r = 0; r + 1 < 40; ++r)
        for (int32_t c = 0; c + 1 < 50; ++c)
            expected[static_cast<size_t>(r) * 50 + c] =
                std::max({p(r, c), p(r + 1, c), p(r, c + 1), p(r + 1, c + 1)});
    EXPECT_EQ(workingImage(engine), expected);
}

// The filters as first written: a pixel at a time, in place, in the order
// the fast forms must match, checking the time at the same steps.
namespace plain {

uint8_t& pixel(DataMatrixDecoder& engine, int32_t r, int32_t c) {
    return engine.rowPointers[r][c];
}

// Works in place, where convolved writes to a copy. The result goes to (r - reach, c - reach), the
// top left corner of the window, and the windows still to come start further right or lower, so a
// filtered pixel is never read back.
bool convolve(DataMatrixDecoder& engine, const int32_t (&kernel)[5][5], int32_t reach) {
    for (int32_t r = reach; r < engine.rows - reach; ++r) {
        for (int32_t c = reach; c < engine.columns - reach; ++c) {
            int32_t sum = 0;
            for (int32_t i = 0; i < 5; ++i)
                for (int32_t j = 0; j < 5; ++j)
                    if (kernel[i][j] != 0)
                        sum += kernel[i][j] * pixel(engine, r + i - 2, c + j - 2);
            pixel(engine, r - reach, c - reach) = static_cast<uint8_t>(std::clamp(sum / 8, 0, 255));
        }
        // Asked once a row: after a stop the finished rows are filtered and moved and the rest is
        // untouched, and that half-done image has to match as well.
        if (engine.timer.checkpoint())
            return false;
    }
    return true;
}

// Doubles the difference between a pixel and a background blended from the means of 8 x 8 squares
// around it. The means are all measured before a pixel is written, since the squares overlap what
// is written.
bool flattenBackground(DataMatrixDecoder& engine) {
    const int32_t blockRows = engine.rows / 8, blockColumns = engine.columns / 8;
    // Block rows 1 to blockRows - 3 are worked on, so fewer than 4 leave nothing to do: 31 pixels
    // make 3 blocks.
    if (blockRows < 4 || blockColumns < 4)
        return true;
    std::vector<int32_t> means(static_cast<size_t>(blockRows) * blockColumns, 0);
    const auto mean = [&](int32_t i, int32_t j) -> int32_t& { return means[i * blockColumns + j]; };
    for (int32_t i = 1; i <= blockRows - 2; ++i) {
        for (int32_t j = 1; j <= blockColumns - 2; ++j) {
            int32_t sum = 0;
            // The square is centred on pixel (8i, 8j), the corner of block (i, j), which is where
            // its mean counts in the blend. Blocks on the rim keep a mean of 0, and the second
            // nest of loops never reads those.
            for (int32_t r = 8 * i - 4; r < 8 * i + 4; ++r)
                for (int32_t c = 8 * j - 4; c < 8 * j + 4; ++c)
                    sum += pixel(engine, r, c);
            mean(i, j) = sum / 64;
        }
    }
    for (int32_t i = 1; i <= blockRows - 3; ++i) {
        for (int32_t j = 1; j <= blockColumns - 3; ++j) {
            for (int32_t k = 0; k < 8; ++k) {
                for (int32_t l = 0; l < 8; ++l) {
                    // The four weights add up to 8 * 8 = 64. For k = 2 and l = 4 they are 24, 8,
                    // 24 and 8: the nearer a mean, the more it counts.
                    const int32_t background =
                        ((8 - k) * (8 - l) * mean(i, j) + k * (8 - l) * mean(i + 1, j) +
                         (8 - k) * l * mean(i, j + 1) + k * l * mean(i + 1, j + 1)) /
                        64;
                    uint8_t& p = pixel(engine, 8 * i + k, 8 * j + l);
                    // A pixel of 120 over a background of 100 becomes 140, and flat ground stays
                    // as it is.
                    p = static_cast<uint8_t>(std::clamp(2 * p - background, 0, 255));
                }
            }
        }
        // Out of time, the remaining blocks keep their greys and the answer is still true, unlike
        // the other filters here, which answer false.
        if (engine.timer.workCheckpoint(blockColumns * 64, DataMatrix::kWorkPerClockRead))
            break;
    }
    return true;
}

// Subtracts a smoothed copy from twice the image. Smoothing is a running mean, a quarter new grey
// and three quarters old, taken along the rows in both directions, then down the columns as the
// rows are filled, then up again in the second loop.
bool unsharpRecursively(DataMatrixDecoder& engine) {
    const int32_t rows = engine.rows, columns = engine.columns;
    if (rows == 0 || columns == 0)
        return true;
    std::vector<int32_t> smooth(static_cast<size_t>(rows) * columns), forward(columns);
    const auto s = [&](int32_t r, int32_t c) -> int32_t& {
        return smooth[static_cast<size_t>(r) * columns + c];
    };
    bool inTime = true;
    for (int32_t r = 0; r < rows && inTime; ++r) {
        forward[0] = pixel(engine, r, 0);
        // After a pixel of 0, two of 100 give 100 / 4 = 25 and (100 + 75) / 4 = 43. The rounding
        // at each step is part of the result, so regrouping these sums would change greys.
        for (int32_t c = 1; c < columns; ++c)
            forward[c] = (pixel(engine, r, c) + 3 * forward[c - 1]) / 4;
        int32_t backward = pixel(engine, r, columns - 1);
        for (int32_t c = columns - 1; c >= 0; --c) {
            if (c < columns - 1)
                backward = (pixel(engine, r, c) + 3 * backward) / 4;
            // The first row has no row above and takes the forward mean alone. Later rows mix the
            // mean of both directions, one quarter, with the smoothed row above, three quarters.
            s(r, c) = r == 0 ? forward[c] : ((backward + forward[c]) / 2 + 3 * s(r - 1, c)) / 4;
        }
        inTime = !engine.timer.workCheckpoint(columns, DataMatrix::kWorkPerClockRead);
    }
    // Pixels are first written here, once the smoothing is complete: a stop in the loop above
    // leaves the image untouched, while a stop in this one leaves the columns to the left done.
    for (int32_t c = 0; c < columns && inTime; ++c) {
        int32_t upward = s(rows - 1, c);
        for (int32_t r = rows - 2; r >= 0; --r) {
            upward = (s(r, c) + 3 * upward) / 4;
            pixel(engine, r, c) = static_cast<uint8_t>(
                std::clamp(2 * pixel(engine, r, c) - (upward + s(r, c)) / 2, 0, 255));
        }
        // The bottom row gets the smoothed grey itself, where the rows above get twice their pixel
        // less the smoothing: 200 over 150 gives 250.
        pixel(engine, rows - 1, c) = static_cast<uint8_t>(std::clamp(s(rows - 1, c), 0, 255));
        inTime = !engine.timer.workCheckpoint(rows, DataMatrix::kWorkPerClockRead);
    }
    return inTime;
}

// In place: the maximum overwrites the top left pixel of its square, which no later square reads,
// so brightness cannot spread further than one pixel.
bool twoByTwoMaximum(DataMatrixDecoder& engine) {
    for (int32_t r = 1; r < engine.rows; ++r) {
        for (int32_t c = 1; c < engine.columns; ++c)
            pixel(engine, r - 1, c - 1) =
                std::max({pixel(engine, r - 1, c - 1), pixel(engine, r, c - 1),
                          pixel(engine, r - 1, c), pixel(engine, r, c)});
        if (engine.timer.workCheckpoint(engine.columns, DataMatrix::kWorkPerClockRead))
            return false;
    }
    return true;
}

// Compares 25 times the centre with the sum of its 5 x 5 square, which is 25 times its distance
// from the mean. In black and white that comes to 255 for each pixel unlike the centre, so a limit
// of 4335 = 17 * 255 replaces the centre by the mean once 17 pixels differ, and 4590 once 18 do.
bool despecklePass(DataMatrixDecoder& engine, bool forward, int32_t limit) {
    const int32_t rows = engine.rows, columns = engine.columns;
    const int32_t step = forward ? 1 : -1;
    for (int32_t c = forward ? 2 : columns - 3; forward ? c <= columns - 3 : c >= 2; c += step) {
        for (int32_t r = forward ? 2 : rows - 3; forward ? r <= rows - 3 : r >= 2; r += step) {
            int32_t sum = 0;
            for (int32_t dr = -2; dr <= 2; ++dr)
                for (int32_t dc = -2; dc <= 2; ++dc)
                    sum += pixel(engine, r + dr, c + dc);
            const int32_t centre = pixel(engine, r, c);
            // The result lands two pixels behind the scan in both directions, out of reach of the
            // squares to come. The forward pass thus moves the image up and left by two, and the
            // backward pass moves it back.
            pixel(engine, r - 2 * step, c - 2 * step) =
                static_cast<uint8_t>(std::abs(25 * centre - sum) < limit ? centre : sum / 25);
        }
        if (engine.timer.workCheckpoint(rows * 25, DataMatrix::kWorkPerClockRead))
            return false;
    }
    return true;
}

template <typename Pixel> void despeckleLine(int32_t count, Pixel at) {
    std::vector<int32_t> line(static_cast<size_t>(count));
    // The line is copied first, so a changed pixel does not alter the sums of its neighbours.
    for (int32_t i = 0; i < count; ++i)
        line[i] = at(i);
    // The first two and the last three pixels keep their greys. A pixel more than 128 from the
    // mean of its four neighbours, as 4 * 128 = 512, gives way to the mean of the five: a 255
    // among zeros gives 1020 and becomes 51.
    for (int32_t i = 2; i <= count - 4; ++i) {
        const int32_t sides = line[i - 2] + line[i - 1] + line[i + 1] + line[i + 2];
        if (std::abs(4 * line[i] - sides) > 512)
            at(i) = static_cast<uint8_t>((sides + line[i]) / 5);
    }
}

bool despeckle(DataMatrixDecoder& engine) {
    if (engine.rows < 10 && engine.columns < 10)
        return true;
    if (!despecklePass(engine, true, 4335) || !despecklePass(engine, false, 4590))
        return false;
    // Rows come before columns: the columns read what the rows have already changed, so swapping
    // the loops could give other greys.
    for (int32_t r = 1; r <= engine.rows - 2; ++r)
        despeckleLine(engine.columns, [&](int32_t c) -> uint8_t& { return pixel(engine, r, c); });
    for (int32_t c = 1; c <= engine.columns - 2; ++c)
        despeckleLine(engine.rows, [&](int32_t r) -> uint8_t& { return pixel(engine, r, c); });
    // The time is checked after the lines are done, so false can also come with a finished image.
    return !engine.timer.checkpoint();
}

} // namespace plain

// A clock a millisecond on at every read, so that a time limit runs out at
// the same step on every run.
struct SteppingClock {
    // The count lives as long as the program, so expectSameAsPlain sets it back to 0 before each
    // form; both then read 1, 2, 3 and so on.
    static int64_t& reads() {
        static int64_t count = 0;
        return count;
    }
    static int64_t read() { return ++reads(); }
};

// The frames of the fast forms and a few small enough for the kernels and
// blocks not to fit, or to fit once.
std::vector<NamedFrame> framesForFilters() {
    std::vector<NamedFrame> frames = framesForFastForms();
    // Five rows let a 5 x 5 kernel fit once in height, four columns not at all, and 6 x 10 passes
    // despeckle's size test on its columns alone.
    frames.push_back({"odd and small", noise(13, 11)});
    frames.push_back({"five rows high", noise(5, 37)});
    frames.push_back({"four columns wide", noise(31, 4)});
    frames.push_back({"six by ten", noise(6, 10)});
    frames.push_back({"one pixel", noise(1, 1)});
    return frames;
}

using Filter = std::function<bool(DataMatrixDecoder&)>;

// Runs both forms of a filter on a frame under a time limit (0: a clock
// that stands still) and expects the same outcome and image.
void expectSameAsPlain(const Filter& fast, const Filter& plainForm, const NamedFrame& frame,
                       int32_t limitMs) {
    std::vector<uint8_t> images[2];
    bool inTime[2] = {};
    int32_t elapsed[2] = {};
    const Filter* forms[2] = {&fast, &plainForm};
    // A fresh engine for each form, as the filters change the image in place. Elapsed time is
    // compared too: with a millisecond for each read, a form that reads the clock once too often
    // shows here even where the greys agree.
    for (int32_t k = 0; k < 2; ++k) {
        Engine engine;
        engine.showImage(frame.image);
        SteppingClock::reads() = 0;
        FakeClock::now() = 0;
        if (limitMs > 0)
            engine->timer.clock = SteppingClock::read;
        engine->timer.start(limitMs);
        inTime[k] = (*forms[k])(*engine);
        images[k] = workingImage(engine);
        elapsed[k] = engine->timer.elapsedMs;
    }
    SCOPED_TRACE(testing::Message() << frame.name << ", limit " << limitMs);
    EXPECT_EQ(inTime[0], inTime[1]);
    EXPECT_EQ(elapsed[0], elapsed[1]);
    EXPECT_EQ(images[0], images[1]);
}

// Above 0 these limits are in effect numbers of clock reads, from a stop near the start to more
// reads than the tallest frame has rows.
constexpr int32_t kFilterLimitsMs[] = {0, 3, 40, 400, 1200};

TEST(DataMatrixPreparationTest, FiltersMatchTheirPlainFormsOnEveryFrameAndTimeLimit) {
    struct Form {
        const char* name;
        Filter fast;
        Filter plain;
    };
    const Form forms[] = {
        {"5 x 5 sharpening", DataMatrix::sharpenFiveByFive,
         [](DataMatrixDecoder& e) { return plain::convolve(e, kFiveByFive, 2); }},
        {"2 x 2 maximum", DataMatrix::takeTwoByTwoMaximum, plain::twoByTwoMaximum},
        {"despeckle", DataMatrix::despeckle, plain::despeckle},
        {"background flattening", DataMatrix::flattenBackground, plain::flattenBackground},
        {"recursive unsharp", DataMatrix::unsharpRecursively, plain::unsharpRecursively},
    };
    const std::vector<NamedFrame> frames = framesForFilters();
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        for (const NamedFrame& frame : frames)
            for (const int32_t limit : kFilterLimitsMs)
                expectSameAsPlain(form.fast, form.plain, frame, limit);
    }
}

TEST(DataMatrixPreparationTest, TheQuarterImageHoldsTheMeanOfEachTwoByTwo) {
    std::vector<NamedFrame> frames = framesForFilters();
    frames.push_back({"eighteen columns", noise(40, 18)});
    frames.push_back({"twenty columns", noise(40, 20)});
    for (const NamedFrame& frame : frames) {
        Settings settings;
        settings.readMode = 1;
        Engine engine(settings);
        engine.showImage(frame.image);
        ASSERT_TRUE(DataMatrix::prepareWorkingImage(*engine)) << frame.name;
        // One pair fewer than fits is kept: 480 x 752 gives 239 x 375. A single pixel gives -1
        // rows, so the loops add nothing and two empty vectors are compared.
        const int32_t rows = frame.image.rows / 2 - 1;
        const int32_t columns = std::max(frame.image.columns / 2 - 1, 0);
        const auto p = [&](int32_t r, int32_t c) {
            return frame.image.pixels[static_cast<size_t>(r) * frame.image.columns + c];
        };
        std::vector<uint8_t> expected, quarter;
        for (int32_t i = 0; i < rows; ++i) {
            for (int32_t j = 0; j < columns; ++j) {
                // The mean is rounded down: 1, 2, 3 and 5 give 11 / 4 = 2.
                expected.push_back(static_cast<uint8_t>(
                    (p(2 * i, 2 * j) + p(2 * i, 2 * j + 1) + p(2 * i + 1, 2 * j) +
                     p(2 * i + 1, 2 * j + 1)) /
                    4));
                quarter.push_back(engine->quarterBuffer[static_cast<size_t>(i) * columns + j]);
            }
        }
        EXPECT_EQ(quarter, expected) << frame.name;
    }
}

TEST(DataMatrixPreparationTest, FlatteningAndUnsharpLeaveAFlatImageFlat) {
    for (const auto filter : {DataMatrix::flattenBackground, DataMatrix::unsharpRecursively}) {
        Engine engine;
        const GreyImage image(120, 160, 77);
        engine.showImage(image);
        // Equal greys pass through the integer means without loss, (77 + 3 * 77) / 4 = 77, and
        // both filters end in 2 * 77 - 77 = 77.
        ASSERT_TRUE(filter(*engine));
        EXPECT_EQ(workingImage(engine), image.pixels);
    }
}

TEST(DataMatrixPreparationTest, DespeckleRemovesALoneSpeckAndKeepsModules) {
    Engine engine;
    GreyImage image = patterned(60, 60, [](int32_t r, int32_t c) -> uint8_t {
        return c >= 30 && (r / 6) % 2 ? 255 : 0; // modules of 6 on the right
    });
    image.at(20, 10) = 255;
    engine.showImage(image);
    ASSERT_TRUE(DataMatrix::despeckle(*engine));
    // In the plain form the speck's square gives 25 * 255 - 255 = 6120, over 4335, so it falls to
    // 255 / 25 = 10, and the later steps leave it there.
    EXPECT_LT(engine->rowPointers[20][10], 60);
    // Where a band of 6 rows ends, 10 of the 25 pixels differ, fewer than 17, and along the column
    // two of four neighbours do: 4 * 255 - 510 = 510 is just within 512. So the edge rows keep
    // their black or white.
    for (int32_t r = 10; r < 50; ++r)
        EXPECT_EQ(engine->rowPointers[r][45], image.at(r, 45) ? 255 : 0) << r;
}

TEST(DataMatrixPreparationTest, FindsThePitchOfTheDotsOnlyWhenThereAreEnough) {
    // Dark dots of 5 x 5 pixels make blobs in the half-size edge image, half
    // as far apart as the dots; 20 dots or fewer give no pitch.
    struct Case {
        int32_t end;     // the dots fill rows and columns 40 to end
        int32_t spacing; // pixels
        int32_t pitch;
    };
    // Dots every 10 pixels from 40 to 80 make 4 * 4 = 16, too few; up to 200 they make 256, and
    // every 16 pixels 100.
    const Case cases[] = {{80, 10, 0}, {200, 10, 5}, {200, 16, 8}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.spacing);
        Settings settings;
        settings.readMode = 1;
        Engine engine(settings);
        const GreyImage image = patterned(240, 240, [&](int32_t r, int32_t c) -> uint8_t {
            const bool inside = r >= 40 && c >= 40 && r < test.end && c < test.end;
            return inside && (r - 40) % test.spacing < 5 && (c - 40) % test.spacing < 5 ? 0 : 230;
        });
        engine.showImage(image);
        ASSERT_TRUE(DataMatrix::prepareWorkingImage(*engine));
        // The dots are measured on the edge image, so this has to come first. It leaves the engine
        // at the size of the quarter image: 240 / 2 - 1 = 119 rows.
        ASSERT_TRUE(DataMatrix::makeEdgeImage(*engine));
        EXPECT_EQ(engine->rows, 119);
        ASSERT_TRUE(DataMatrix::measureDots(*engine));
        EXPECT_EQ(engine->dotPitch, test.pitch);
        if (test.pitch == 0)
            EXPECT_EQ(engine->dotSizeAllowance, 0);
    }
}

TEST(DataMatrixPreparationTest, ClosingTheDotsMatchesThePlainPassesInPlace) {
    // Each pass in place: a pixel becomes the mean of its own grey and the
    // mean of its brightest orthogonal and diagonal neighbours, and is
    // written a pixel up and to the left.
    for (const NamedFrame& frame : framesForFastForms()) {
        Engine engine;
        engine.showImage(frame.image);
        engine->dotPitch = 9;
        engine->dotSizeAllowance = 2;
        // The pitch of 9 less the allowance of 2. It sets both the margin, reach + 1 = 8 pixels,
        // and the number of passes, 7 / 2 = 3.
        const int32_t reach = 7;
        std::vector<uint8_t> expected = frame.image.pixels;
        const int32_t rows = frame.image.rows, columns = frame.image.columns;
        const auto at = [&](int32_t r, int32_t c) -> uint8_t& {
            return expected[static_cast<size_t>(r) * columns + c];
        };
        for (int32_t pass = 0; pass < reach / 2; ++pass) {
            for (int32_t r = reach + 1; r < rows - reach - 1; ++r) {
                for (int32_t c = reach + 1; c < columns - reach - 1; ++c) {
                    const int32_t orthogonal =
                        std::max({at(r - 1, c), at(r + 1, c), at(r, c - 1), at(r, c + 1)});
                    const int32_t diagonal = std::max(
                        {at(r - 1, c - 1), at(r - 1, c + 1), at(r + 1, c - 1), at(r + 1, c + 1)});
                    // Brightest neighbours of 200 straight and 100 diagonal around a pixel of 50
                    // give (150 + 50) / 2 = 100. The three passes together move the image three
                    // pixels up and left.
                    at(r - 1, c - 1) =
                        static_cast<uint8_t>(((orthogonal + diagonal) / 2 + at(r, c)) / 2);
                }
            }
        }
        ASSERT_TRUE(DataMatrix::closeDots(*engine));
        EXPECT_EQ(workingImage(engine), expected) << frame.name;
    }
}

// A blank map over a blank 480 x 752 image, ready for cells set by hand.
void blankMap(Engine& engine) {
    // 127 is neither black nor white, so no cell gets a vote. The build is still needed before
    // cells are set, since the tests then write through mapRows and rely on the map's bounds.
    engine.showImage(GreyImage(480, 752, 127));
    ASSERT_NE(DataMatrix::buildCandidateMap(*engine, 7), DataMatrix::MapBuild::TimedOut);
}

// An L of cells of the dark class: an upright arm and a lying one.
void markL(Engine& engine, int32_t corner, int32_t up, int32_t along) {
    // The lying arm starts beside the corner, so the corner counts once and the L has up + 1 +
    // along cells.
    for (int32_t i = 0; i <= up; ++i)
        engine->mapRows[100 - i][corner] = DataMatrix::kDarkClass;
    for (int32_t j = 1; j <= along; ++j)
        engine->mapRows[100][corner + j] = DataMatrix::kDarkClass;
}

TEST(DataMatrixPreparationTest, TheCandidateMapMatchesThePlainVoteOfEachCell) {
    // A cell at (3i, 3j) of the cut image: its centre votes thrice, eight
    // pixels around it once; four votes of black make it dark, four of white
    // light, four of both with one of each mixed. The classes the mask lets
    // through are copied into the low bits.
    const int32_t voters[][2] = {{0, 0},  {0, 0}, {0, 0}, {2, -2}, {2, 2}, {-2, -2},
                                 {-2, 2}, {3, 0}, {0, 3}, {-3, 0}, {0, -3}};
    // Without a threshold anywhere the greys stay; black and white specks
    // in the map's first and last cells' reach still vote, and none at all
    // leave the map empty.
    std::vector<NamedFrame> frames = framesForFastForms();
    // Each speck reaches one pixel into the voters' reach: row 474 or
    // column 747 of the last cells, row or column 0 of the first.
    for (const auto& at : {std::pair<int32_t, int32_t>{0, 0}, {474, 300}, {474, 0}, {200, 747}}) {
        GreyImage specks(480, 752, 128);
        for (int32_t r = at.first; r < std::min(at.first + 6, 480); ++r)
            for (int32_t c = at.second; c < std::min(at.second + 6, 752); ++c)
                specks.at(r, c) = (r + c) % 2 == 0 ? 0 : 255;
        frames.push_back({"a speck at the voters' reach", specks});
    }
    frames.push_back({"no black nor white", narrowNoise(128, 126)});
    for (const NamedFrame& frame : frames) {
        for (const uint8_t mask : {uint8_t{7}, uint8_t{1}, uint8_t{6}}) {
            Engine engine;
            engine.showImage(frame.image);
            ASSERT_TRUE(DataMatrix::prepareWorkingImage(*engine));
            ASSERT_TRUE(DataMatrix::prepareStandardSearch(*engine));
            const std::vector<uint8_t> cut = workingImage(engine);
            // The voters reach three pixels past the last cells' centres.
            const int32_t reachedRows = 3 * ((engine->rows - 5) / 3 - 1) + 4;
            const int32_t reachedColumns = 3 * ((engine->columns - 5) / 3 - 1) + 4;
            // For 480 rows the last cell row is (480 - 5) / 3 - 1 = 157, centred on pixel row 471
            // and voting up to 474, so 475 rows are reached. One black or white pixel there is
            // enough for Cells, even if no cell gets a class.
            bool voted = false;
            for (int32_t r = 0; r < reachedRows; ++r)
                for (int32_t c = 0; c < reachedColumns; ++c)
                    voted = voted || cut[static_cast<size_t>(r) * engine->columns + c] % 255 == 0;
            ASSERT_EQ(DataMatrix::buildCandidateMap(*engine, mask),
                      voted ? DataMatrix::MapBuild::Cells : DataMatrix::MapBuild::Empty)
                << frame.name;
            for (int32_t i = engine->mapFirstRow; i <= engine->mapLastRow; ++i) {
                for (int32_t j = engine->mapFirstColumn; j <= engine->mapLastColumn; ++j) {
                    int32_t dark = 0, light = 0;
                    for (const auto& voter : voters) {
                        const uint8_t value =
                            cut[static_cast<size_t>(3 * i + voter[0]) * engine->columns + 3 * j +
                                voter[1]];
                        dark += value == 0 ? 1 : 0;
                        light += value == 255 ? 1 : 0;
                    }
                    // The centre's three votes and one more make a class: three black and one
                    // black give dark, three black and one white give mixed. With 11 votes a cell
                    // can be dark and light at once.
                    const int32_t classes =
                        (dark >= 4 ? DataMatrix::kDarkClass : 0) |
                        (light >= 4 ? DataMatrix::kLightClass : 0) |
                        (dark > 0 && light > 0 && dark + light >= 4 ? DataMatrix::kMixedClass : 0);
                    // The top three bits keep the classes unmasked, and the low bits get those the
                    // mask passes: classes 3 under mask 6 give 96 + 2 = 98.
                    ASSERT_EQ(engine->mapRows[i][j], (classes << 5) | (classes & mask))
                        << frame.name << ", mask " << int{mask} << ", cell " << i << ", " << j;
                }
            }
        }
    }
}

TEST(DataMatrixPreparationTest, ARegionOfThirteenCellsIsNoCandidateAndOneOfFourteenIs) {
    struct Case {
        int32_t along;
        int32_t stage;
    };
    // The upright arm has 7 cells with the corner, so the lying one brings the L to 13 or 14. By
    // the rule of plainRegionCorners the larger L has a corner strength of 6 * 7 = 42 and nothing
    // at the opposite corner, hence three corners and not four.
    const Case cases[] = {{6, DataMatrix::kStageNone}, {7, DataMatrix::kStageThreeCorners}};
    for (const Case& test : cases) {
        SCOPED_TRACE(7 + test.along);
        Engine engine;
        blankMap(engine);
        markL(engine, 120, 6, test.along);
        ASSERT_TRUE(DataMatrix::growCandidate(*engine, 100, 120, DataMatrix::kDarkClass));
        EXPECT_EQ(engine->candidate.stage, test.stage);
        if (test.stage == DataMatrix::kStageNone)
            continue;
        // c1 at the L's corner, its arms' ends beside it.
        EXPECT_EQ(engine->candidate.working[1].row, 100);
        EXPECT_EQ(engine->candidate.working[1].column, 120);
        EXPECT_EQ(engine->candidate.working[0].row, 94);
        EXPECT_EQ(engine->candidate.working[2].column, 127);
        // Growing takes the class bit off the cells it visits, so the same region is not found
        // again.
        EXPECT_EQ(engine->mapRows[100][120] & DataMatrix::kDarkClass, 0);
    }
}

// A region grown as told: cells taken from the top of a stack, their right,
// left, lower and upper neighbours pushed in that order; the extreme cells
// in eight directions, the first met on ties; corners from the sharper of
// the two quadrilaterals they make.
struct PlainCorners {
    int32_t stage = DataMatrix::kStageNone;
    DataMatrix::MapCell corners[4] = {};
};

// Clears the region from the map it is given and returns the corners in the order growCandidate
// must: 1 is the sharpest, 0 and 2 stand before and after it, 3 opposite. No bounds are tested, so
// the rim of the map has to be blank for the growth to stop.
PlainCorners plainRegionCorners(std::vector<uint8_t>& map, int32_t stride, int32_t row,
                                int32_t column, uint8_t bit, int32_t mapArea) {
    using DataMatrix::MapCell;
    std::vector<MapCell> stack = {{static_cast<int16_t>(row), static_cast<int16_t>(column)}};
    // A cell loses its bit when it is pushed, not when it is taken, so two neighbours cannot push
    // it twice.
    map[row * stride + column] &= static_cast<uint8_t>(~bit);
    std::vector<MapCell> cells;
    while (!stack.empty()) {
        // The last cell pushed is taken next, so an upper neighbour goes first. The order decides
        // which of two equally extreme cells is met first, and so which becomes a corner.
        const MapCell cell = stack.back();
        stack.pop_back();
        cells.push_back(cell);
        const MapCell next[4] = {{cell.row, static_cast<int16_t>(cell.column + 1)},
                                 {cell.row, static_cast<int16_t>(cell.column - 1)},
                                 {static_cast<int16_t>(cell.row + 1), cell.column},
                                 {static_cast<int16_t>(cell.row - 1), cell.column}};
        for (const MapCell& n : next) {
            uint8_t& value = map[n.row * stride + n.column];
            if (value & bit) {
                value &= static_cast<uint8_t>(~bit);
                stack.push_back(n);
            }
        }
    }
    PlainCorners plain;
    if (cells.size() < 14)
        return plain;
    // Keys of the eight directions, the smallest wins: least and most of
    // row + column, of column - row, then the top, bottom, left and right.
    const auto key = [](const MapCell& c, int32_t k) {
        const int32_t values[8] = {c.row + c.column, -(c.row + c.column), c.column - c.row,
                                   c.row - c.column, c.row, -c.row, c.column, -c.column};
        return values[k];
    };
    MapCell extreme[8];
    for (int32_t k = 0; k < 8; ++k) {
        extreme[k] = cells[0];
        for (const MapCell& c : cells)
            if (key(c, k) < key(extreme[k], k))
                extreme[k] = c;
    }
    const auto strengths = [](const MapCell (&q)[4], int32_t (&s)[4]) {
        int32_t total = 0;
        for (int32_t i = 0; i < 4; ++i) {
            const MapCell& p = q[(i + 3) % 4];
            const MapCell& v = q[i];
            const MapCell& n = q[(i + 1) % 4];
            const int32_t pr = p.row - v.row, pc = p.column - v.column;
            const int32_t nr = n.row - v.row, nc = n.column - v.column;
            // The cross product less half the size of the dot product: sides of 10 cells at a
            // right angle give 100, while (0, 10) and (10, 10), at 45 degrees, give 100 - 50 = 50.
            // A corner turning the other way counts 0.
            s[i] = std::max(pc * nr - pr * nc - std::abs(pr * nr + pc * nc) / 2, 0);
            total += s[i];
        }
        return total;
    };
    // Right, top, left, bottom here and top right, top left, bottom left, bottom right below: both
    // go round the same way, which keeps the cross products of a convex shape from turning
    // negative.
    const MapCell axis[4] = {extreme[7], extreme[4], extreme[6], extreme[5]};
    const MapCell diagonal[4] = {extreme[3], extreme[0], extreme[2], extreme[1]};
    int32_t axisStrengths[4], diagonalStrengths[4];
    const int32_t axisTotal = strengths(axis, axisStrengths);
    const int32_t diagonalTotal = strengths(diagonal, diagonalStrengths);
    const int32_t strongest = std::max(*std::max_element(axisStrengths, axisStrengths + 4),
                                       *std::max_element(diagonalStrengths, diagonalStrengths + 4));
    // A straight line of cells has no corner and a strength of 0, so it makes no candidate; nor
    // does a corner as large as the map.
    if (strongest < 20 || strongest >= mapArea)
        return plain;
    const bool byAxis = axisTotal > diagonalTotal;
    const MapCell* q = byAxis ? axis : diagonal;
    const int32_t* st = byAxis ? axisStrengths : diagonalStrengths;
    const int32_t sharpest = static_cast<int32_t>(std::max_element(st, st + 4) - st);
    // The opposite corner needs a quarter of the strongest to count as a fourth: with 100 that is
    // 25.
    plain.stage = st[(sharpest + 2) % 4] >= strongest / 4 ? DataMatrix::kStageGrid
                                                          : DataMatrix::kStageThreeCorners;
    for (int32_t k = 0; k < 4; ++k)
        plain.corners[k] = q[(sharpest + 3 + k) % 4];
    return plain;
}

TEST(DataMatrixPreparationTest, RegionsGiveTheCornersOfThePlainGrowthAndExtremes) {
    uint32_t state = 4242;
    const auto next = [&] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (int32_t k = 0; k < 300; ++k) {
        Engine engine;
        blankMap(engine);
        // Turned squares and scattered cells of two classes about the map's
        // middle.
        const int32_t centreRow = 40 + static_cast<int32_t>(next() % 80);
        const int32_t centreColumn = 40 + static_cast<int32_t>(next() % 170);
        const double turn = (next() % 628) / 100.0;
        const double half = 3 + next() % 30;
        for (int32_t i = engine->mapFirstRow; i <= engine->mapLastRow; ++i) {
            for (int32_t j = engine->mapFirstColumn; j <= engine->mapLastColumn; ++j) {
                const double u = std::cos(turn) * (i - centreRow) + std::sin(turn) * (j - centreColumn);
                const double v = -std::sin(turn) * (i - centreRow) + std::cos(turn) * (j - centreColumn);
                uint8_t cell = 0;
                // About one cell in eight is left out, which frays the edges and makes holes for
                // the growth to go round.
                if (std::abs(u) <= half && std::abs(v) <= half && next() % 8 != 0)
                    cell |= DataMatrix::kDarkClass;
                if (next() % 5 == 0)
                    cell |= DataMatrix::kLightClass;
                engine->mapRows[i][j] = cell;
            }
        }
        const int32_t stride = engine->mapColumnCount;
        // Both maps start equal and are grown side by side over the six seeds, so a cell cleared
        // by an earlier region is gone for both.
        std::vector<uint8_t> map(engine->map, engine->map + static_cast<size_t>(engine->mapRowCount) * stride);
        const int32_t mapArea = (engine->mapLastRow - engine->mapFirstRow) *
                                (engine->mapLastColumn - engine->mapFirstColumn);
        for (int32_t seed = 0; seed < 6; ++seed) {
            const uint8_t bit = seed % 2 == 0 ? DataMatrix::kDarkClass : DataMatrix::kLightClass;
            const int32_t row = centreRow + static_cast<int32_t>(next() % 9) - 4;
            const int32_t column = centreColumn + static_cast<int32_t>(next() % 9) - 4;
            if ((map[row * stride + column] & bit) == 0)
                continue;
            const PlainCorners plain = plainRegionCorners(map, stride, row, column, bit, mapArea);
            ASSERT_TRUE(DataMatrix::growCandidate(*engine, row, column, bit));
            ASSERT_EQ(engine->candidate.stage, plain.stage) << k << ", " << seed;
            // The whole maps are compared, so a region too small to be a candidate must still have
            // had its cells cleared, and no others.
            ASSERT_TRUE(std::equal(map.begin(), map.end(), engine->map)) << k << ", " << seed;
            const int32_t corners = plain.stage == DataMatrix::kStageGrid ? 4 : plain.stage == DataMatrix::kStageNone ? 0 : 3;
            for (int32_t c = 0; c < corners; ++c) {
                EXPECT_EQ(engine->candidate.working[c].row, plain.corners[c].row) << k << ", " << c;
                EXPECT_EQ(engine->candidate.working[c].column, plain.corners[c].column) << k << ", " << c;
            }
        }
    }
}

TEST(DataMatrixPreparationTest, ClearsTheCellsUnderADecodedSymbol) {
    Engine engine;
    blankMap(engine);
    for (int32_t i = 50; i < 110; ++i)
        for (int32_t j = 50; j < 110; ++j)
            engine->mapRows[i][j] = DataMatrix::kMixedClass;
    // Corners in pixels: the cells 60 to 90.
    const DataMatrix::Point corners[4] = {{180, 180}, {270, 180}, {270, 270}, {180, 270}};
    // The corners are put in result, not in working, and in pixels: at three pixels to a cell, 180
    // and 270 become 60 and 90.
    std::copy(corners, corners + 4, engine->candidate.result);
    DataMatrix::clearSymbolFromMap(*engine);
    EXPECT_EQ(engine->mapRows[75][75], 0);
    // A cell on the symbol's own corner is cleared, so the bounds are inclusive; those ten cells
    // to the right and eight above are kept.
    EXPECT_EQ(engine->mapRows[60][90], 0);
    EXPECT_EQ(engine->mapRows[75][100], DataMatrix::kMixedClass);
    EXPECT_EQ(engine->mapRows[52][75], DataMatrix::kMixedClass);
}

TEST(DataMatrixPreparationTest, KeepsTheElevenLargestNearMisses) {
    Settings settings;
    settings.speedMode = 3;
    Engine engine(settings);
    // Squares of side 10 + i, offered in a shuffled order; the smallest
    // (side 10) comes last and is not kept.
    const int32_t order[] = {5, 1, 11, 7, 3, 9, 2, 10, 4, 8, 6, 0};
    for (const int32_t i : order) {
        const float side = 10.0f + i;
        const DataMatrix::Point square[4] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
        std::copy(square, square + 4, engine->candidate.working);
        DataMatrix::offerNearMiss(*engine);
    }
    ASSERT_EQ(engine->nearMissCount, 11);
    // Largest first: 21 * 21 = 441 down to 11 * 11 = 121, and the 100 of the smallest is missing.
    for (int32_t k = 0; k < 11; ++k)
        EXPECT_EQ(engine->nearMisses[k].area, (21 - k) * (21 - k));
}

} // namespace
