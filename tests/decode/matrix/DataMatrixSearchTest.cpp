// Symbols made by dmtxwrite and zint, drawn into sensor frames, found and
// decoded through the decoder's interface: turned, tilted, inverted,
// mirrored, dotted, unevenly lit, several in a frame.
#include "DataMatrixHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using namespace DataMatrixTest;

// Checks the whole search on frames whose contents are known. A fixture's modules are drawn into a
// grey image along an outline, the image is read with chosen settings, and the reading is compared
// with the fixture's text and size and with that same outline, which is therefore both the drawing
// instruction and the expected corners. Uneven light is painted before the symbol, while inversion
// and blur are applied after it. Settings start from toolSettings and are varied through with().
// Other cases paste ready-made dotted pictures, or frames with no readable symbol, and then expect
// a failure status, no records or the time flag.
constexpr int32_t kFrameRows = 480;
constexpr int32_t kFrameColumns = 752;
constexpr uint8_t kBackground = 230;

// The symbol's outline with square modules, centred on (row, column),
// turned by angle degrees; tilt draws the side c2-c3 shorter by twice that
// many pixels, as a symbol leaning away.
Placement placeSymbol(const SymbolFixture& fixture, float module, float angle, float row,
                      float column, float tilt = 0) {
    const float height = module * fixture.rows;
    const float width = module * fixture.columns;
    // The helper takes the upper left corner, so half the size is taken off the centre: 16 modules
    // of 4.5 pixels are 72 pixels, and the outline starts 36 above and left of it.
    Placement placement =
        uprightPlacement(fixture.modules, row - height / 2, column - width / 2, module);
    // Corners run from the upper left by way of the lower left, so 2 and 3 are the right-hand
    // side's lower and upper ends. Moving both inwards by tilt shortens that side: 32 modules of 4
    // pixels with tilt 12 leave 104 of 128 pixels. This has to happen before the turn, while that
    // side still runs along the rows.
    placement.corners[2].row -= tilt;
    placement.corners[3].row += tilt;
    return turned(placement, static_cast<float>(angle * kPi / 180));
}

GreyImage plainFrame() {
    return GreyImage(kFrameRows, kFrameColumns, kBackground);
}

void invert(GreyImage& image) {
    // The background of 230 becomes 25, so ground and modules change places in brightness
    // together.
    for (uint8_t& pixel : image.pixels)
        pixel = static_cast<uint8_t>(255 - pixel);
}

// Seen in a mirror the L's corner is the outline's lower right.
Placement asMirrored(const Placement& p) {
    // Index 1 holds the corner where the L's two bars meet. Mirrored modules put that corner at
    // the lower right, which is index 2 of the drawn outline, so each index moves on by one and
    // the expected order starts at the old index 1.
    return {{p.corners[1], p.corners[2], p.corners[3], p.corners[0]}};
}

void expectCorners(const DataMatrixDecodeResult& record, const Placement& expected, float within) {
    // The index matters as much as the position: the right four points in another order fail,
    // which is how a wrongly determined orientation shows. Row and column are compared separately,
    // so a corner may be off by the tolerance in both.
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(record.corners[i].row, expected.corners[i].row, within) << "corner " << i;
        EXPECT_NEAR(record.corners[i].column, expected.corners[i].column, within) << "corner " << i;
    }
}

void expectRead(const Reading& reading, const SymbolFixture& fixture, const Placement& corners,
                float within) {
    // A failed ASSERT leaves only this helper, not the test that called it. A caller that goes on
    // to index the records has to check for itself that there are any.
    ASSERT_EQ(reading.header.status, kDataMatrixDecoded);
    EXPECT_EQ(reading.header.flag, 0);
    ASSERT_EQ(reading.header.count, 1);
    EXPECT_EQ(reading.texts[0], fixture.text);
    EXPECT_EQ(reading.records[0].rows, fixture.rows);
    EXPECT_EQ(reading.records[0].columns, fixture.columns);
    // A decoded symbol's value counts its corrected errors, so zero or more is a success and a
    // negative value is a failure.
    EXPECT_GE(reading.records[0].decodeValue, 0);
    expectCorners(reading.records[0], corners, within);
}

Settings toolSettings() {
    Settings settings;
    // The lowest fifteen bits are set, so grading runs along with the readings in these cases.
    settings.gradingMask = 0x7FFF;
    settings.timeLimitMs = 1000;
    return settings;
}

TEST(DataMatrixSearchTest, ReadsSymbolsTurnedThroughAFullTurn) {
    struct Turn {
        const char* fixture;
        int32_t step; // degrees
    };
    // With a step of 30 the angles are 7, 37 and so on up to 337, twelve in all; with 90 they are
    // 7, 97, 187 and 277. The added 7 degrees keep the symbol's sides off the pixel rows and
    // columns in each case.
    for (const Turn& turn : {Turn{"ascii_16x16", 30}, Turn{"zint_version_27", 30}, Turn{"ascii_40x40", 90}}) {
        const char* name = turn.fixture;
        const SymbolFixture& fixture = findFixture(name);
        for (int32_t angle = 0; angle < 360; angle += turn.step) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(angle + 7));
            GreyImage image = plainFrame();
            const Placement placement =
                placeSymbol(fixture, 4.5f, static_cast<float>(angle + 7), 230, 390);
            drawSymbol(image, fixture.modules, placement);
            expectRead(readFrame(image, toolSettings()), fixture, placement, 1.0f);
        }
    }
}

// One drawing and the settings to read it with. The fields before settings shape the outline,
// those after it change the pixels or the tolerance. A dotSize of 0 stands for the cases that are
// not dotted, and mirrored also changes which corner is expected first.
struct Condition {
    const char* shows;
    const char* fixture;
    float module;
    float angle;
    float tilt;
    Settings settings;
    bool inverted;
    bool mirrored;
    double dotSize;
    bool unevenlyLit;
    float cornersWithin; // pixels
};

Settings with(int32_t Settings::*field, int32_t value, Settings settings = toolSettings()) {
    // The settings arrive by value, so the caller's copy stays as it was. Passing an earlier
    // result as the third argument stacks several changes, since otherwise each call starts again
    // from toolSettings.
    settings.*field = value;
    return settings;
}

TEST(DataMatrixSearchTest, ReadsSymbolsUnderTheConditionsOfTheLine) {
    const Settings tool = toolSettings();
    const Settings mirrorsToo = with(&Settings::orientationMode, 3);
    const Settings dotPeened = with(&Settings::readMode, 1);
    const Settings both = with(&Settings::readMode, 3);
    const Condition cases[] = {
        {"leaning away", "ascii_32x32", 4, 20, 12, tool, false, false, 0, false, 1.5f},
        {"leaning, a rectangle", "ascii_16x48", 4, 160, 5, tool, false, false, 0, false, 1.5f},
        {"light modules on a dark ground", "ascii_24x24", 4, 70, 0, tool, true, false, 0, false, 1.0f},
        {"mirrored", "zint_version_11", 5, 40, 0, mirrorsToo, false, true, 0, false, 1.0f},
        {"mirrored rectangle", "ascii_12x36", 5, 300, 0, mirrorsToo, false, true, 0, false, 1.0f},
        {"dotted, dot-peened reading", "ascii_22x22", 6, 25, 0, dotPeened, false, false, 0.75, false, 2.5f},
        {"dotted, both readings", "zint_version_26", 6, 190, 0, both, false, false, 0.8, false, 2.5f},
        {"unevenly lit", "ascii_20x20", 5, 55, 0, tool, false, false, 0, true, 1.0f},
        {"unevenly lit, flattened", "ascii_20x20", 5, 55, 0, with(&Settings::imageFilter, 1), false,
         false, 0, true, 1.0f},
        {"half resolution", "ascii_26x26", 6, 80, 0, with(&Settings::speedMode, 1), false, false, 0,
         false, 2.0f},
        {"second extraction", "ascii_36x36", 4, 10, 0, with(&Settings::speedMode, 2), false, false, 0,
         false, 1.0f},
        {"recursive unsharp", "ascii_18x18", 4, 120, 0, with(&Settings::imageFilter, 2), false, false, 0,
         false, 1.0f},
        {"5 x 5 sharpening", "ascii_18x18", 4, 120, 0, with(&Settings::imageFilter, 3), false, false, 0,
         false, 1.0f},
        {"adaptive sharpening", "ascii_18x18", 4, 120, 0, with(&Settings::imageFilter, 4), false, false,
         0, false, 1.0f},
        {"2 x 2 maximum", "ascii_18x18", 4, 120, 0, with(&Settings::imageFilter, 5), false, false, 0,
         false, 1.5f},
        {"GS1 data", "zint_gs1", 5, 250, 0, tool, false, false, 0, false, 1.0f},
    };
    for (const Condition& test : cases) {
        SCOPED_TRACE(test.shows);
        const SymbolFixture& fixture = findFixture(test.fixture);
        GreyImage image = plainFrame();
        if (test.unevenlyLit) {
            // Brightness climbs from left to right, from 50 at column 0 to 50 + 199 = 249 at
            // column 751. It has to be painted before the symbol, which it would otherwise
            // overwrite.
            for (int32_t r = 0; r < image.rows; ++r)
                for (int32_t c = 0; c < image.columns; ++c)
                    image.at(r, c) = static_cast<uint8_t>(50 + 200 * c / image.columns);
        }
        const Placement placement =
            placeSymbol(fixture, test.module, test.angle, 250, 370, test.tilt);
        // A mirrored case keeps the outline and reflects the modules inside it, so the same four
        // points are expected in a different order.
        drawSymbol(image, test.mirrored ? mirrored(fixture.modules) : fixture.modules, placement,
                   {0, test.dotSize});
        // Inverting after drawing turns the symbol and its ground together; done earlier it would
        // leave dark modules on a dark ground.
        if (test.inverted)
            invert(image);
        const Reading reading = readFrame(image, test.settings);
        expectRead(reading, fixture, test.mirrored ? asMirrored(placement) : placement,
                   test.cornersWithin);
        // expectRead may have given up on an empty reading without ending this test, and the lines
        // below index the first record.
        if (reading.records.empty())
            continue;
        EXPECT_EQ(reading.records[0].mirrored, test.mirrored ? 1 : 0);
        // In mode 3 both readings are allowed, yet the dotted case here must still come back
        // without the dot-peened mark. Only mode 1 has to set it.
        EXPECT_EQ(reading.records[0].dotPeened, test.settings.readMode == 1 ? 1 : 0);
    }
}

TEST(DataMatrixSearchTest, CornersComeBackFromTheShiftOfTheSharpeningUsed) {
    // The sharpening kernels write each result up and to the left; the
    // adaptive filter's shift is that of the kernel its level chose.
    struct Case {
        const char* shows;
        const char* fixture;
        float module;
        int32_t blurs;
        int32_t filter;
        int32_t level;
    };
    // More rounds of blur call for a higher level: none, one and two rounds lead to levels 0, 1
    // and 2. The first case uses the fixed 5 x 5 filter, which shifts the image but leaves the
    // reported level at 0.
    const Case cases[] = {
        {"5 x 5 kernel, two pixels", "ascii_18x18", 6, 0, 3, 0},
        {"adaptive on a sharp image: none", "ascii_18x18", 6, 0, 4, 0},
        {"adaptive, 3 x 3 kernel, one pixel", "ascii_18x18", 6, 1, 4, 1},
        {"adaptive, 5 x 5 kernel, two pixels", "ascii_32x32", 4, 2, 4, 2},
        {"adaptive, 5 x 5 kernel, at half resolution", "ascii_32x32", 8, 4, 4, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.shows);
        const SymbolFixture& fixture = findFixture(test.fixture);
        GreyImage image = plainFrame();
        const Placement placement = placeSymbol(fixture, test.module, 29, 240, 376);
        drawSymbol(image, fixture.modules, placement);
        for (int32_t i = 0; i < test.blurs; ++i)
            image = blurred(image);
        Settings settings = with(&Settings::imageFilter, test.filter);
        // Only the last case has modules this large. At half resolution its 8 pixels become 4, the
        // module size of the case before it.
        if (test.module >= 8)
            settings.speedMode = 1;
        const Reading reading = readFrame(image, settings);
        // The tolerance of 0.75 lies below the smallest shift of one pixel, so a shift that is not
        // taken back, or is taken back twice, moves the corners out of range. Half resolution gets
        // twice the room.
        expectRead(reading, fixture, placement, test.module >= 8 ? 1.5f : 0.75f);
        EXPECT_EQ(reading.sharpeningLevel, test.level);
    }
}

// The image starts as an empty 0 x 0 picture so that a symbol can be created before its file has
// given the real size.
struct DottySymbol {
    std::string name;
    std::string text;
    GreyImage image{0, 0, 0};
};

// The symbols zint drew as dots, listed in tests/fixtures/datamatrix/dotty.
std::vector<DottySymbol> dottySymbols() {
    const std::string folder = std::string(QUELO_SOURCE_DIR) + "/tests/fixtures/datamatrix/dotty/";
    std::ifstream listing(folder + "dotty.txt");
    std::vector<DottySymbol> symbols;
    std::string line;
    // A listing that cannot be opened ends this loop at once and gives an empty list, not an
    // error. The test has to check the number of symbols, or it would pass without reading one.
    while (std::getline(listing, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        DottySymbol symbol;
        std::string hex;
        // The text is written in hexadecimal so that spaces and unprintable bytes stay within one
        // word. Whatever follows the second word on the line is ignored.
        words >> symbol.name >> hex;
        symbol.text = fromHex(hex);
        std::ifstream pgm(folder + symbol.name + ".pgm", std::ios::binary);
        std::string magic;
        int32_t width = 0, height = 0, maximum = 0;
        // This takes a plain binary PGM header: a comment line in it would stop the number
        // parsing, and the pixels are read as one byte each.
        pgm >> magic >> width >> height >> maximum;
        // Extraction stops in front of the single whitespace byte that ends the header. Without
        // this step it would become the first pixel and move the whole picture along by one.
        pgm.get();
        symbol.image = GreyImage(height, width, 0);
        pgm.read(reinterpret_cast<char*>(symbol.image.pixels.data()),
                 static_cast<std::streamsize>(symbol.image.pixels.size()));
        symbols.push_back(symbol);
    }
    return symbols;
}

// The symbol pasted into a white frame with its upper left corner at (top,
// left), turned by quarter turns.
GreyImage pasted(const GreyImage& symbol, int32_t top, int32_t left, int32_t quarterTurns) {
    // The caller must leave room for the turned symbol. Pasted at (150, 250), it may be at most
    // 330 rows high and 502 columns wide after turning.
    GreyImage frame(kFrameRows, kFrameColumns, 255);
    for (int32_t r = 0; r < symbol.rows; ++r) {
        for (int32_t c = 0; c < symbol.columns; ++c) {
            int32_t row = r, column = c;
            // Each pass is a clockwise quarter turn that takes (row, column) to (column, height -
            // 1 - row). In a symbol of 2 rows and 3 columns, pixel (0, 0) goes to (0, 1) and then
            // to (1, 2), the opposite corner.
            for (int32_t q = 0; q < quarterTurns; ++q) {
                // The height to subtract from is that of the picture as turned so far. A quarter
                // turn swaps height and width, so it alternates between rows and columns.
                const int32_t side = q % 2 == 0 ? symbol.rows : symbol.columns;
                // The new row is kept aside because the old row is still needed to work out the
                // new column.
                const int32_t turnedRow = column;
                column = side - 1 - row;
                row = turnedRow;
            }
            frame.at(top + row, left + column) = symbol.pixels[static_cast<size_t>(r) * symbol.columns + c];
        }
    }
    return frame;
}

TEST(DataMatrixSearchTest, ReadsZintsDottedSymbolsOnTheDotPeenedPath) {
    const std::vector<DottySymbol> symbols = dottySymbols();
    // This guards the loops below, which would have nothing to check if the listing were missing.
    ASSERT_EQ(symbols.size(), 3u);
    for (const DottySymbol& symbol : symbols) {
        for (int32_t turns = 0; turns < 4; ++turns) {
            for (const int32_t readMode : {1, 3}) {
                SCOPED_TRACE(symbol.name + ", " + std::to_string(turns) + " quarter turns, read mode " +
                             std::to_string(readMode));
                const Reading reading =
                    readFrame(pasted(symbol.image, 150, 250, turns), with(&Settings::readMode, readMode));
                ASSERT_EQ(reading.header.status, kDataMatrixDecoded);
                ASSERT_EQ(reading.header.count, 1);
                EXPECT_EQ(reading.texts[0], symbol.text);
                // The file names carry the expected size after the prefix, as rows x columns. It
                // stays the same for all four turns, because the record counts along the symbol's
                // own sides and not along the frame's.
                EXPECT_EQ(std::to_string(reading.records[0].rows) + "x" +
                              std::to_string(reading.records[0].columns),
                          symbol.name.substr(std::string("dotty_").size()));
                // In mode 3 either reading may deliver the symbol, so the mark is left open there.
                if (readMode == 1)
                    EXPECT_EQ(reading.records[0].dotPeened, 1);
            }
        }
    }
}

TEST(DataMatrixSearchTest, ReadsASmallSymbolOverWhoseTilesOnlyOneFindsADarkLevel) {
    // The symbol fills the middle of tile (6, 14) and reaches into the tiles
    // around it; with modules of little more than two pixels only that tile's
    // samples show a dark peak, and the tiles around it take its levels.
    struct Case {
        const char* shows;
        float module;
        float angle;
        float row;
        float column;
        bool blurred;
    };
    // The centres belong to the case, since moving them changes which tiles the symbol covers. At
    // 14 modules the sides are about 31 and 35 pixels long.
    const Case cases[] = {{"sharp", 2.2f, 28, 162, 362, false}, {"blurred", 2.5f, 42, 162, 356, true}};
    const SymbolFixture& fixture = findFixture("ascii_14x14");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.shows);
        GreyImage image = plainFrame();
        const Placement placement = placeSymbol(fixture, test.module, test.angle, test.row, test.column);
        drawSymbol(image, fixture.modules, placement);
        if (test.blurred)
            image = blurred(image);
        expectRead(readFrame(image, toolSettings()), fixture, placement, 1.5f);
    }
}

TEST(DataMatrixSearchTest, FindsOnlyThePolarityTheModeAsksFor) {
    struct Case {
        bool lightModules;
        int32_t polarityMode;
        bool found;
    };
    // Mode 1 accepts dark modules, mode 2 light ones and mode 3 both, and each is tried against
    // both kinds of symbol.
    const Case cases[] = {{false, 1, true}, {false, 2, false}, {false, 3, true},
                          {true, 1, false}, {true, 2, true},  {true, 3, true}};
    const SymbolFixture& fixture = findFixture("ascii_22x22");
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.lightModules ? "light" : "dark") + " modules, mode " +
                     std::to_string(test.polarityMode));
        GreyImage image = plainFrame();
        const Placement placement = placeSymbol(fixture, 5, 35, 240, 376);
        drawSymbol(image, fixture.modules, placement);
        if (test.lightModules)
            invert(image);
        const Reading reading = readFrame(image, with(&Settings::polarityMode, test.polarityMode));
        // A polarity that was not asked for must merely fail to decode; which failure status comes
        // back is left open.
        if (test.found)
            expectRead(reading, fixture, placement, 1.0f);
        else
            EXPECT_NE(reading.header.status, kDataMatrixDecoded);
    }
}

TEST(DataMatrixSearchTest, ReportsSeveralSymbolsNearestTheCentreFirst) {
    const SymbolFixture& near = findFixture("ascii_14x14");
    const SymbolFixture& far = findFixture("c40_2");
    const SymbolFixture& farther = findFixture("zint_version_25");
    GreyImage image = plainFrame();
    // The frame's centre is (240, 376). The first symbol lies about 26 pixels from it, the other
    // two about 278 and 309, so only the first place in the results is certain.
    const Placement placements[] = {placeSymbol(near, 5, 10, 250, 400),
                                    placeSymbol(far, 5, 100, 110, 130),
                                    placeSymbol(farther, 5, 200, 400, 640)};
    drawSymbol(image, near.modules, placements[0]);
    drawSymbol(image, far.modules, placements[1]);
    drawSymbol(image, farther.modules, placements[2]);

    const Reading all = readFrame(image, with(&Settings::maxCodes, 5));
    ASSERT_EQ(all.header.status, kDataMatrixDecoded);
    ASSERT_EQ(all.header.count, 3);
    EXPECT_EQ(all.texts[0], near.text);
    expectCorners(all.records[0], placements[0], 1.0f);
    // The other two in whichever order the rings meet them.
    const bool farFirst = all.texts[1] == far.text;
    // If the second text is not that of the far symbol, it has to be the third, so a text that
    // matches neither fails here and is not taken for another order.
    EXPECT_EQ(all.texts[farFirst ? 1 : 2], far.text);
    EXPECT_EQ(all.texts[farFirst ? 2 : 1], farther.text);
    expectCorners(all.records[farFirst ? 1 : 2], placements[1], 1.0f);
    expectCorners(all.records[farFirst ? 2 : 1], placements[2], 1.0f);

    // A limit of one has to leave the symbol nearest the centre, not just one of the three.
    const Reading first = readFrame(image, with(&Settings::maxCodes, 1));
    ASSERT_EQ(first.header.count, 1);
    EXPECT_EQ(first.texts[0], near.text);
}

TEST(DataMatrixSearchTest, ReportsAFrameWithoutASymbolAsNothingFound) {
    struct Case {
        const char* shows;
        // The lambdas capture nothing, which lets them convert to this plain function pointer.
        uint8_t (*pixel)(int32_t r, int32_t c);
    };
    const Case cases[] = {
        {"a flat frame", [](int32_t, int32_t) -> uint8_t { return 128; }},
        {"a filled dark square",
         [](int32_t r, int32_t c) -> uint8_t {
             // The square covers 179 rows and 179 columns. It offers long straight edges like
             // those of an L, but no alternating modules along the other two sides.
             return r > 150 && r < 330 && c > 280 && c < 460 ? 20 : 220;
         }},
        {"noise",
         [](int32_t r, int32_t c) -> uint8_t {
             // The noise is the same on each run. At the last pixel the sum is near 94 million,
             // well within 32 bits and never negative, so the remainder lies between 0 and 250;
             // pixel (1, 1) gives 112679 % 251 = 231.
             return static_cast<uint8_t>((r * 7919 + c * 104729 + r * c * 31) % 251);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.shows);
        GreyImage image = plainFrame();
        for (int32_t r = 0; r < image.rows; ++r)
            for (int32_t c = 0; c < image.columns; ++c)
                image.at(r, c) = test.pixel(r, c);
        const Reading reading = readFrame(image, with(&Settings::readMode, 3));
        EXPECT_NE(reading.header.status, kDataMatrixDecoded);
        EXPECT_EQ(reading.header.flag, 0);
        // Candidates that were located but failed may still be reported, as long as each carries a
        // negative value.
        for (const DataMatrixDecodeResult& record : reading.records)
            EXPECT_LT(record.decodeValue, 0);
    }
}

TEST(DataMatrixSearchTest, TakesImagesOfAnySizeWithinTheLimits) {
    // Images too small for a symbol go through every step, the dot-peened
    // edge image and the filters' grids included, and report nothing.
    const int32_t sizes[][2] = {{1, 1}, {1, 752}, {480, 1}, {3, 2}, {7, 9}, {10, 10}, {12, 40}};
    for (const auto& size : sizes) {
        for (const int32_t filter : {0, 1, 2, 3, 4, 5}) {
            SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]) + ", filter " +
                         std::to_string(filter));
            const GreyImage image(size[0], size[1], 90);
            Settings settings = with(&Settings::readMode, 3);
            settings.imageFilter = filter;
            // Odd filter numbers run at half resolution and even ones at full, so the small sizes
            // meet both without another loop.
            settings.speedMode = filter % 2;
            const Reading reading = readFrame(image, settings);
            EXPECT_EQ(reading.header.count, 0);
            EXPECT_NE(reading.header.status, kDataMatrixDecoded);
        }
    }
}

TEST(DataMatrixSearchTest, ReportsASymbolItCannotDecodeWithItsGrid) {
    // A third of the data painted over: located and fitted, not corrected.
    const SymbolFixture& fixture = findFixture("ascii_24x24");
    Modules damaged = fixture.modules;
    // Rows 2 to 9 and columns 2 to 21 are repainted, 160 of the 484 modules inside the border. The
    // border itself stays whole, so the symbol can still be located and its 24 x 24 grid fitted.
    for (int32_t r = 2; r < 10; ++r)
        for (int32_t k = 2; k < 22; ++k)
            damaged[static_cast<size_t>(r)][static_cast<size_t>(k)] = (r + k) % 3 == 0;
    GreyImage image = plainFrame();
    const Placement placement = placeSymbol(fixture, 5, 15, 240, 376);
    drawSymbol(image, damaged, placement);
    const Reading reading = readFrame(image, toolSettings());
    // A symbol that fails correction is still one record, with its size and corners but a null
    // text, so text must not be read before decodeValue has been checked.
    EXPECT_EQ(reading.header.status, kDataMatrixNotCorrected);
    ASSERT_EQ(reading.header.count, 1);
    const DataMatrixDecodeResult& record = reading.records[0];
    EXPECT_LT(record.decodeValue, 0);
    EXPECT_EQ(record.rows, 24);
    EXPECT_EQ(record.columns, 24);
    EXPECT_EQ(record.text, nullptr);
    expectCorners(record, placement, 1.0f);
    // Grading is switched on by toolSettings, so these zeros are results for a failed decode.
    EXPECT_EQ(record.quality.decodeGrade, 0.0f);
    EXPECT_EQ(record.quality.overallGrade, 0.0f);
}

TEST(DataMatrixSearchTest, ReadsAMirroredSymbolOnlyWhenTheOrientationModeAllows) {
    const SymbolFixture& fixture = findFixture("ascii_16x36");
    GreyImage image = plainFrame();
    const Placement placement = placeSymbol(fixture, 5, 65, 240, 376);
    drawSymbol(image, mirrored(fixture.modules), placement);
    // Normal reading fits no grid of the right size to it, or none that
    // corrects.
    const Reading normal = readFrame(image, with(&Settings::orientationMode, 1));
    // Both outcomes are accepted because they depend on whether the swapped sides pass the size
    // check; the status is printed to show which other one came back.
    EXPECT_TRUE(normal.header.status == kDataMatrixNotAnEcc200Grid ||
                normal.header.status == kDataMatrixNotCorrected)
        << normal.header.status;
    const Reading mirroredOnly = readFrame(image, with(&Settings::orientationMode, 2));
    expectRead(mirroredOnly, fixture, asMirrored(placement), 1.0f);
}

// A fine checkerboard beside a pale symbol: the board's trusted thresholds
// spread over the symbol's edge tiles and cut its modules away, so the
// symbol is found and fails; stretched on its own levels it decodes.
GreyImage shadowedByABoard(const SymbolFixture& pale, Placement& placement) {
    GreyImage image(kFrameRows, kFrameColumns, 250);
    constexpr int32_t kBoardEnd = 300;
    for (int32_t r = 0; r < image.rows; ++r)
        for (int32_t c = 0; c < kBoardEnd; ++c)
            image.at(r, c) = (r / 6 + c / 6) % 2 ? 250 : 5;
    // The symbol starts two pixels to the right of the board, close enough to share its tiles. The
    // outline goes back through the reference for the later corner check.
    placement = uprightPlacement(pale.modules, 190, kBoardEnd + 2, 6);
    drawSymbol(image, pale.modules, placement, {0, 0, 0.12});
    return image;
}

TEST(DataMatrixSearchTest, RetriesANearMissOnALocallyStretchedImage) {
    const SymbolFixture& pale = findFixture("ascii_20x20");
    const SymbolFixture& clean = findFixture("ascii_12x12");
    Placement palePlacement{};
    GreyImage image = shadowedByABoard(pale, palePlacement);
    // The second symbol stands far from the board at the upper right, so it decodes with or
    // without the retry.
    const Placement cleanPlacement = placeSymbol(clean, 5, 0, 80, 650);
    drawSymbol(image, clean.modules, cleanPlacement);

    // Two codes are asked for, because a limit of one would be met by the clear symbol before the
    // pale one was tried again.
    Settings once = with(&Settings::maxCodes, 2);
    const Reading without = readFrame(image, once);
    // The near miss must not be listed beside a decoded symbol, not even as a failed record.
    ASSERT_EQ(without.header.count, 1);
    EXPECT_EQ(without.texts[0], clean.text);

    // The retry comes after the ring walk. With the maximum filter the
    // working image moved a pixel: the retry's copy moves with it, so the
    // corners come back once.
    for (const int32_t filter : {0, 5}) {
        SCOPED_TRACE(filter);
        // Speed mode 4 turns the retry on. Building on the earlier settings keeps the limit of two
        // codes.
        Settings retrying = with(&Settings::speedMode, 4, once);
        retrying.imageFilter = filter;
        // From here to the end of the loop body this name hides the function with(), so a call to
        // it has to stand above this line.
        const Reading with = readFrame(image, retrying);
        ASSERT_EQ(with.header.count, 2);
        EXPECT_EQ(with.texts[0], clean.text);
        EXPECT_EQ(with.texts[1], pale.text);
        // At 0.75 pixels the check notices a one-pixel shift that was left in or removed twice.
        expectCorners(with.records[1], palePlacement, 0.75f);
    }
}

TEST(DataMatrixSearchTest, ATimeLimitReachedWhileSearchingSetsTheFlag) {
    struct SteppingClock {
        // Each reading moves the shared clock on by 3 and returns the new time. The limit is
        // therefore reached after a number of readings, whatever the speed of the machine.
        static int64_t read() { return FakeClock::now() += 3; }
    };
    const SymbolFixture& fixture = findFixture("ascii_40x40");
    GreyImage image = plainFrame();
    drawSymbol(image, fixture.modules, placeSymbol(fixture, 4, 30, 240, 376));
    const Reading reading =
        readFrame(image, with(&Settings::timeLimitMs, 200), SteppingClock::read);
    // The frame holds a symbol that is readable in itself, so the empty result comes from running
    // out of time, and the flag is what tells it from a frame without one.
    EXPECT_EQ(reading.header.flag, 1);
    EXPECT_NE(reading.header.status, kDataMatrixDecoded);
    EXPECT_EQ(reading.header.count, 0);
}

} // namespace
