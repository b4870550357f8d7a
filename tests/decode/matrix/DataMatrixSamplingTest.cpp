// Symbols drawn into images from the fixtures' module matrices, sampled
// through a fitted grid into bits and decoded.
#include "DataMatrixHarness.h"

#include "decode/matrix/datamatrix/DataMatrixResults.h"
#include "decode/matrix/datamatrix/DataMatrixSampling.h"

#include <gtest/gtest.h>

namespace {

using namespace DataMatrixTest;
using DataMatrix::decodeGrid;
using DataMatrix::extractBits;
using DataMatrix::kFirstExtraction;
using DataMatrix::kSecondExtraction;

constexpr float kModulePixels = 5.0f;
constexpr int32_t kQuietModules = 4;

// An image just large enough for the symbol and its quiet zone.
GreyImage imageFor(const SymbolFixture& fixture, float module = kModulePixels) {
    // The margin is 8 modules on each side of the longer dimension: a 10 x 10 symbol at 5 pixels
    // gives 5 * (10 + 16) = 130 pixels a side.
    const int32_t side =
        static_cast<int32_t>(module * (std::max(fixture.rows, fixture.columns) + 4 * kQuietModules));
    return GreyImage(side, side, 255);
}

Placement centred(const SymbolFixture& fixture, const GreyImage& image, float module) {
    // For that 130 pixel image the corner is (130 - 50) / 2 = 40. Flooring in the return keeps the
    // symbol's corner on a whole pixel when the difference is odd.
    const float top = (image.rows - module * fixture.rows) / 2;
    const float left = (image.columns - module * fixture.columns) / 2;
    return uprightPlacement(fixture.modules, std::floor(top), std::floor(left), module);
}

// The bit grid's inner modules against the fixture's (grid row 0 is the
// symbol's bottom row).
int32_t wrongBits(const DataMatrixDecoder& engine, const Modules& modules) {
    const int32_t rows = static_cast<int32_t>(modules.size());
    const int32_t columns = static_cast<int32_t>(modules[0].size());
    int32_t wrong = 0;
    // The outermost rows and columns are left out of the count. Grid row 1 of a 10-row symbol is
    // compared with fixture row 8, because the two number their rows from opposite ends.
    for (int32_t r = 1; r < rows - 1; ++r) {
        for (int32_t k = 1; k < columns - 1; ++k)
            wrong += engine.bitGrid[r * DataMatrix::kGridStride + k] != modules[rows - 1 - r][k];
    }
    return wrong;
}

// decodeGrid works on the bits already extracted, so extractBits must have succeeded before. A
// negative value becomes a placeholder that differs from the fixtures' texts, so a caller's
// comparison fails visibly instead of reading a result that was never recorded.
std::string decodedText(Engine& engine) {
    const int32_t value = decodeGrid(*engine);
    if (value < 0)
        return "<not decoded>";
    EXPECT_EQ(DataMatrix::recordDecodedSymbol(*engine, value), DataMatrix::RecordStep::SearchEnds);
    return engine.reportedText();
}

// When the extraction is refused, wrongBits is -1 and text is empty, so neither can pass for a
// clean reading.
struct Reading {
    bool extracted;
    int32_t wrongBits;
    std::string text;
};

// Samples the image through a grid fitted to the symbol's outline and
// decodes what it sampled.
Reading readImage(Engine& engine, const GreyImage& image, const Placement& placement,
                  const SymbolFixture& fixture) {
    // The order matters: the candidate is fitted to the image shown, and the extraction samples
    // through that fit.
    engine.showImage(image);
    engine.fitCandidate(placement, fixture.rows, fixture.columns);
    if (!extractBits(*engine, kFirstExtraction))
        return {false, -1, ""};
    // Counted before decoding, so the number speaks for the sampling alone and stays meaningful
    // when the decoding fails.
    const int32_t wrong = wrongBits(*engine, fixture.modules);
    return {true, wrong, decodedText(engine)};
}

// Three separate expectations, so a failure shows whether the extraction, the sampled bits or the
// decoding went wrong.
void expectRead(const Reading& reading, const SymbolFixture& fixture) {
    EXPECT_TRUE(reading.extracted);
    EXPECT_EQ(reading.wrongBits, 0);
    EXPECT_EQ(reading.text, fixture.text);
}

TEST(DataMatrixSamplingTest, ReadsUprightSymbolsModuleForModule) {
    for (const char* name : {"ascii_10x10", "ascii_32x32", "ascii_8x32", "zint_version_27",
                             "c40_4", "base256_300"}) {
        SCOPED_TRACE(name);
        const SymbolFixture& fixture = findFixture(name);
        GreyImage image = imageFor(fixture);
        const Placement placement = centred(fixture, image, kModulePixels);
        drawSymbol(image, fixture.modules, placement);
        Engine engine;
        expectRead(readImage(engine, image, placement, fixture), fixture);
    }
}

TEST(DataMatrixSamplingTest, ReadsLightModulesOnADarkGround) {
    const SymbolFixture& fixture = findFixture("ascii_16x48");
    GreyImage image = imageFor(fixture);
    const Placement placement = centred(fixture, image, kModulePixels);
    drawSymbol(image, fixture.modules, placement);
    // Inverts the whole image, quiet zone included, so the fixture's dark modules turn to 0 -> 255
    // and the ground to black.
    for (uint8_t& pixel : image.pixels)
        pixel = static_cast<uint8_t>(255 - pixel);
    Engine engine;
    // Both fields are switched together, before the image is read. The bits are still compared
    // with the unchanged fixture, so a light module has to give a 1 here.
    engine->polarity = DataMatrix::kLightModules;
    engine->polarityComplement = DataMatrix::kDarkModules;
    expectRead(readImage(engine, image, placement, fixture), fixture);
}

TEST(DataMatrixSamplingTest, ReadsTurnedAndTiltedSymbols) {
    const SymbolFixture& fixture = findFixture("zint_version_11");
    struct Case {
        const char* shows;
        float angle;
        float tilt; // pixels the far side's corners move in
    };
    const Case cases[] = {{"a quarter turn", static_cast<float>(kPi / 2), 0},
                          {"30 degrees", static_cast<float>(kPi / 6), 0},
                          {"200 degrees", static_cast<float>(kPi * 200 / 180), 0},
                          {"tilted", 0, 12},
                          {"tilted and turned", static_cast<float>(kPi / 5), 10}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.shows);
        GreyImage image(300, 300, 230);
        Placement placement = uprightPlacement(fixture.modules, 60, 60, kModulePixels);
        // Corner 2 moves up and corner 3 down, so a tilt of 12 shortens the far side by 24 pixels
        // and leaves a trapezoid that no plain rotation and scaling could fit. This comes before
        // the turn because only on the upright outline does a change of row shorten that side.
        placement.corners[2].row -= test.tilt;
        placement.corners[3].row += test.tilt;
        placement = turned(placement, test.angle);
        drawSymbol(image, fixture.modules, placement);
        Engine engine;
        expectRead(readImage(engine, image, placement, fixture), fixture);
    }
}

TEST(DataMatrixSamplingTest, ReadsAMirroredImageWhenTheOrientationModeAllows) {
    // Seen in a mirror the L opens the other way: c1 is the lower right
    // corner and the grid's rows run along the bottom edge.
    const SymbolFixture& fixture = findFixture("ascii_12x26");
    GreyImage image = imageFor(fixture);
    const Placement upright = centred(fixture, image, kModulePixels);
    drawSymbol(image, mirrored(fixture.modules), upright);
    // Shifts the corner order by one, so that the grid starts from the mirrored L. Its rows and
    // columns swap with it, which is why fitCandidate below gets 26 rows and 12 columns for a 12 x
    // 26 symbol.
    const Placement seen = {{upright.corners[1], upright.corners[2], upright.corners[3],
                             upright.corners[0]}};
    for (int32_t orientationMode : {1, 3}) {
        SCOPED_TRACE(orientationMode);
        Settings settings;
        settings.orientationMode = orientationMode;
        Engine engine(settings);
        engine.showImage(image);
        engine.fitCandidate(seen, fixture.columns, fixture.rows);
        ASSERT_TRUE(extractBits(*engine, kFirstExtraction));
        // In mode 1 the bits are still extracted; it is decodeGrid that turns them down and leaves
        // the status. The remaining checks apply to mode 3 only.
        if (orientationMode == 1) {
            EXPECT_LT(decodeGrid(*engine), 0);
            EXPECT_EQ(engine->best.status, kDataMatrixNotAnEcc200Grid);
            continue;
        }
        EXPECT_EQ(decodedText(engine), fixture.text);
        const DataMatrixDecodeResult* result = dataMatrixDecoderGetResult(engine.handle, 0);
        EXPECT_EQ(result->mirrored, 1);
        // The result reports the symbol's own size, 12 x 26, not the 26 x 12 grid it was sampled
        // through.
        EXPECT_EQ(result->rows, 12);
        EXPECT_EQ(result->columns, 26);
    }
}

TEST(DataMatrixSamplingTest, TheSecondExtractionAlignsDriftingModulesOnTheClockTracks) {
    const SymbolFixture& fixture = findFixture("ascii_32x32");
    GreyImage image = imageFor(fixture, 6);
    const Placement placement = centred(fixture, image, 6);
    // The modules are drawn with a drift while the placement still gives the plain outline, so an
    // evenly divided grid misses modules although its corners fit.
    drawSymbol(image, fixture.modules, placement, {0.6, 0});
    Engine engine;
    engine.showImage(image);
    engine.fitCandidate(placement, fixture.rows, fixture.columns);

    ASSERT_TRUE(extractBits(*engine, kFirstExtraction));
    // More than 40 of the 900 inner modules must be wrong. This proves that the drift is strong
    // enough for the success below to come from the alignment.
    EXPECT_GT(wrongBits(*engine, fixture.modules), 40);
    EXPECT_LT(decodeGrid(*engine), 0);

    // Runs on the same candidate without a new fit and replaces the bits of the failed first
    // extraction.
    ASSERT_TRUE(extractBits(*engine, kSecondExtraction));
    EXPECT_EQ(wrongBits(*engine, fixture.modules), 0);
    EXPECT_EQ(decodedText(engine), fixture.text);
}

TEST(DataMatrixSamplingTest, WithFilterFiveBothExtractionsAlign) {
    const SymbolFixture& fixture = findFixture("ascii_32x32");
    GreyImage image = imageFor(fixture, 6);
    const Placement placement = centred(fixture, image, 6);
    drawSymbol(image, fixture.modules, placement, {0.6, 0});
    Settings settings;
    // Same symbol, module size and drift as in the test before. readImage uses the first
    // extraction, which there got over 40 modules wrong, so a count of 0 here shows that this
    // setting brings the alignment into the first pass.
    settings.imageFilter = 5;
    Engine engine(settings);
    expectRead(readImage(engine, image, placement, fixture), fixture);
}

TEST(DataMatrixSamplingTest, TheSecondExtractionNeedsRoomAroundTheCorners) {
    // The symbol fills the image: its corners lie on the edge.
    const SymbolFixture& fixture = findFixture("ascii_10x10");
    // Ten modules of 5 pixels cover the 50 pixels exactly, leaving no quiet zone.
    GreyImage image(50, 50, 255);
    const Placement placement = uprightPlacement(fixture.modules, 0, 0, kModulePixels);
    drawSymbol(image, fixture.modules, placement);
    Engine engine;
    // The first extraction must still succeed, so the refusal that follows belongs to the second
    // extraction and not to an unreadable symbol.
    expectRead(readImage(engine, image, placement, fixture), fixture);
    EXPECT_FALSE(extractBits(*engine, kSecondExtraction));
}

TEST(DataMatrixSamplingTest, RefusesGridsWithoutEnoughOfTheSymbolsModules) {
    struct Case {
        const char* shows;
        int32_t rows;
        int32_t columns;
        int32_t darkModules; // how many of the grid's first modules are dark
    };
    // A 10 x 10 grid has 64 inner modules: more than 10 and more than 6.4
    // must be dark.
    const Case cases[] = {{"no symbol", 10, 10, 0},
                          {"as many as the columns", 10, 10, 10},
                          {"a grid of 7 rows", 7, 18, 60}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.shows);
        Modules modules(static_cast<size_t>(test.rows),
                        std::vector<uint8_t>(static_cast<size_t>(test.columns), 0));
        int32_t dark = 0;
        // Fills inner modules row by row until the wanted number is reached; 10 dark modules take
        // all 8 of the first inner row and 2 of the next. The outer modules stay light.
        for (int32_t r = 1; r < test.rows - 1 && dark < test.darkModules; ++r) {
            for (int32_t k = 1; k < test.columns - 1 && dark < test.darkModules; ++k, ++dark)
                modules[static_cast<size_t>(r)][static_cast<size_t>(k)] = 1;
        }
        GreyImage image(200, 200, 255);
        const Placement placement = uprightPlacement(modules, 40, 40, 6);
        drawSymbol(image, modules, placement);
        Engine engine;
        engine.showImage(image);
        engine.fitCandidate(placement, test.rows, test.columns);
        EXPECT_FALSE(extractBits(*engine, kFirstExtraction));
    }
    // The counterpart that must be accepted: two full inner rows make 16 dark modules, above both
    // limits, with the same placement and module size as the refused 10 x 10 grids. The bits are
    // not decoded, as the pattern is no real symbol.
    Modules enough(10, std::vector<uint8_t>(10, 0));
    for (int32_t k = 1; k < 9; ++k) {
        enough[1][static_cast<size_t>(k)] = 1;
        enough[2][static_cast<size_t>(k)] = 1;
    }
    GreyImage image(200, 200, 255);
    const Placement placement = uprightPlacement(enough, 40, 40, 6);
    drawSymbol(image, enough, placement);
    Engine engine;
    engine.showImage(image);
    engine.fitCandidate(placement, 10, 10);
    EXPECT_TRUE(extractBits(*engine, kFirstExtraction));
}

TEST(DataMatrixSamplingTest, SamplesModulesForGrading) {
    const SymbolFixture& fixture = findFixture("ascii_12x12");
    GreyImage image(100, 100, 255);
    // The symbol covers pixel rows 20 to 91 and columns 0 to 71 of the 100 x 100 image, which
    // leaves 8 rows below it and nothing to its left.
    const Placement placement = uprightPlacement(fixture.modules, 20, 0, 6);
    drawSymbol(image, fixture.modules, placement);
    Engine engine;
    engine.showImage(image);
    engine.fitCandidate(placement, 12, 12);
    // No extraction has run: sampling a module needs only the shown image and the fitted
    // candidate. Unlike wrongBits, this loop takes in the outer rows and columns too.
    for (int32_t r = 0; r < 12; ++r) {
        for (int32_t k = 0; k < 12; ++k) {
            // Starts at a value no pixel can have, so a call that reports success without writing
            // a value would fail the comparison.
            int32_t value = -1;
            ASSERT_TRUE(DataMatrix::sampleModule(*engine, r, k, value)) << r << "," << k;
            EXPECT_EQ(value, fixture.modules[static_cast<size_t>(11 - r)][static_cast<size_t>(k)]
                                 ? 0
                                 : 255);
        }
    }
    // The quiet zone below the L, and none left of it: the symbol touches
    // the image's left edge.
    int32_t value = -1;
    // Grid row -1 is centred 3 pixels below the symbol, near pixel row 95 and still inside the
    // image. Column -1 would be centred 3 pixels left of the edge, so that call must fail.
    ASSERT_TRUE(DataMatrix::sampleModule(*engine, -1, 3, value));
    EXPECT_EQ(value, 255);
    EXPECT_FALSE(DataMatrix::sampleModule(*engine, 3, -1, value));
}

TEST(DataMatrixSamplingTest, SamplesTheModulesOfAMirroredReadingAsItsGrid) {
    const SymbolFixture& fixture = findFixture("ascii_14x14");
    GreyImage image = imageFor(fixture, 6);
    const Placement upright = centred(fixture, image, 6);
    drawSymbol(image, mirrored(fixture.modules), upright);
    const Placement seen = {{upright.corners[1], upright.corners[2], upright.corners[3],
                             upright.corners[0]}};
    Engine engine;
    engine.showImage(image);
    engine.fitCandidate(seen, 14, 14);
    ASSERT_TRUE(extractBits(*engine, kFirstExtraction));
    // The decoding has to come before the sampling loop, since it is what finds the candidate to
    // be mirrored.
    ASSERT_GE(decodeGrid(*engine), 0);
    ASSERT_TRUE(engine->candidate.mirrored);
    for (int32_t r = 1; r < 13; ++r) {
        for (int32_t k = 1; k < 13; ++k) {
            int32_t value = -1;
            ASSERT_TRUE(DataMatrix::sampleModule(*engine, r, k, value));
            // Compared with the engine's own grid as it stands after decoding, not with the
            // fixture: row r and column k must name the same module for sampleModule and bitGrid.
            // Sampled 0 is dark and matches a bit of 1.
            EXPECT_EQ(value == 0, engine->bitGrid[r * DataMatrix::kGridStride + k] == 1)
                << r << "," << k;
        }
    }
}

TEST(DataMatrixSamplingTest, StopsAtAnExpiredTimeLimit) {
    const SymbolFixture& fixture = findFixture("ascii_10x10");
    GreyImage image = imageFor(fixture);
    const Placement placement = centred(fixture, image, kModulePixels);
    drawSymbol(image, fixture.modules, placement);
    Engine engine;
    engine.showImage(image);
    engine.fitCandidate(placement, 10, 10);
    // Succeeds once with time left, so the refusals after the timer is set can only come from the
    // expiry.
    ASSERT_TRUE(extractBits(*engine, kFirstExtraction));
    engine->timer.expired = true;
    EXPECT_FALSE(extractBits(*engine, kFirstExtraction));
    EXPECT_LT(decodeGrid(*engine), 0);
    // Nothing is recorded for a candidate cut short.
    EXPECT_EQ(engine->best.status, kDataMatrixNothingFound);
}

TEST(DataMatrixSamplingTest, TheTransformTakesTheUnitSquareOntoTheCorners) {
    // The opposite sides are not parallel: a parallelogram on the first three corners would end at
    // {20, 115}, not {5, 95}. The mapping therefore has to be a perspective one to meet all four.
    const DataMatrix::Point corners[4] = {{10, 20}, {90, 15}, {100, 110}, {5, 95}};
    DataMatrix::Transform transform{};
    ASSERT_TRUE(DataMatrix::makeTransform(corners, transform));
    // Listed in the order of the corners: the second coordinate runs from corner 0 to corner 1,
    // the first from corner 0 to corner 3.
    const float unit[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int32_t i = 0; i < 4; ++i) {
        const DataMatrix::Point p = DataMatrix::mapToImage(transform, unit[i][0], unit[i][1]);
        EXPECT_NEAR(p.row, corners[i].row, 1e-3);
        EXPECT_NEAR(p.column, corners[i].column, 1e-3);
    }
    // Four points on one line enclose no area, so no invertible mapping from the square exists and
    // makeTransform has to report failure.
    const DataMatrix::Point flat[4] = {{0, 0}, {0, 50}, {0, 100}, {0, 150}};
    EXPECT_FALSE(DataMatrix::makeTransform(flat, transform));
}

} // namespace
