// The fit of a module grid to a candidate's outline: the clock tracks tell
// the right ECC 200 size from its neighbours, a symbol without clock tracks
// gets no grid worth sampling, and the orientation mode decides which
// rectangles are tried.
#include "DataMatrixHarness.h"

#include "decode/matrix/datamatrix/DataMatrixGridEstimate.h"

#include <gtest/gtest.h>

namespace {

using namespace DataMatrixTest;

DecodeResultsHeader decodeOnce(const GreyImage& image, int32_t orientationMode) {
    Settings settings;
    settings.orientationMode = orientationMode;
    return readFrame(image, settings).header;
}

TEST(DataMatrixGridFittingTest, TheClockTracksFitOnlyTheRightSize) {
    // A binarised 16 x 16 symbol under its exact outline.
    const SymbolFixture& fixture = findFixture("ascii_16x16");
    GreyImage image(200, 200, 255);
    const Placement placement = turned(uprightPlacement(fixture.modules, 50, 50, 6), 0.3f);
    drawSymbol(image, fixture.modules, placement);
    for (uint8_t& pixel : image.pixels)
        pixel = pixel < 128 ? 0 : 255;
    Engine engine;
    engine.showImage(image);
    engine.fitCandidate(placement, 16, 16);
    EXPECT_LT(DataMatrix::gridFitError(*engine, 16, 16, 0, 0), 8.0f);
    for (const int32_t wrong : {12, 14, 18, 20, 32})
        EXPECT_GT(DataMatrix::gridFitError(*engine, wrong, wrong, 0, 0), 35.0f) << wrong;
    // A grid moved a whole module off the tracks fits no better than a
    // wrong size.
    EXPECT_GT(DataMatrix::gridFitError(*engine, 16, 16, 1.0f / 16, 0), 35.0f);
}

TEST(DataMatrixGridFittingTest, ASymbolWithoutClockTracksGetsNoGridToSample) {
    // The clock tracks painted solid: the L is found, no size fits.
    const SymbolFixture& fixture = findFixture("ascii_20x20");
    Modules solid = fixture.modules;
    for (auto& row : solid)
        row.back() = 1;
    std::fill(solid.front().begin(), solid.front().end(), 1);
    GreyImage image(480, 752, 230);
    drawSymbol(image, solid, turned(uprightPlacement(solid, 190, 320, 5), 0.4f));
    const DecodeResultsHeader header = decodeOnce(image, 3);
    EXPECT_EQ(header.status, kDataMatrixNotAnEcc200Grid);
}

TEST(DataMatrixGridFittingTest, TriesTheTurnedRectanglesOnlyForMirroredReading) {
    // An 8 x 18 symbol seen in a mirror fits only the turned size 18 x 8.
    struct Case {
        bool mirrored;
        int32_t orientationMode;
        bool reads;
    };
    const Case cases[] = {{false, 1, true},  {false, 2, false}, {false, 3, true},
                          {true, 1, false},  {true, 2, true},   {true, 3, true}};
    const SymbolFixture& fixture = findFixture("ascii_8x18");
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.mirrored ? "mirrored" : "normal") + ", mode " +
                     std::to_string(test.orientationMode));
        GreyImage image(480, 752, 230);
        const Modules& modules = test.mirrored ? mirrored(fixture.modules) : fixture.modules;
        drawSymbol(image, modules, turned(uprightPlacement(modules, 220, 330, 6), 0.2f));
        const DecodeResultsHeader header = decodeOnce(image, test.orientationMode);
        EXPECT_EQ(header.status == kDataMatrixDecoded, test.reads) << header.status;
    }
}

} // namespace
