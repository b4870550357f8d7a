// Print-quality grades of symbols drawn clean and with one constructed
// degradation each; the expected values come from the grading formulas
// worked by hand for the degradation drawn.
#include "DataMatrixHarness.h"

#include "decode/matrix/datamatrix/DataMatrixGrading.h"
#include "decode/matrix/datamatrix/DataMatrixSampling.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using namespace DataMatrixTest;

constexpr int32_t kAllMeasures = 0x7FFF;

struct Graded {
    DecodeResultsHeader header;
    DataMatrixDecodeResult record;
};

Graded grade(const GreyImage& image, int32_t gradingMask = kAllMeasures) {
    Settings settings;
    settings.gradingMask = gradingMask;
    const Reading reading = readFrame(image, settings);
    return {reading.header, reading.records.empty() ? DataMatrixDecodeResult{} : reading.records[0]};
}

// An upright symbol of square modules on a white frame.
GreyImage frameOf(const Modules& modules, float module, uint8_t white = 255,
                  Placement* placed = nullptr) {
    GreyImage image(480, 752, white);
    const Placement placement = uprightPlacement(modules, 120, 260, module);
    drawSymbol(image, modules, placement);
    if (placed != nullptr)
        *placed = placement;
    return image;
}

std::vector<float> allMeasures(const DataMatrixQuality& q) {
    return {q.symbolContrast,        q.axialNonuniformity,      q.gridNonuniformity,
            q.fixedPatternAverage,   q.unusedErrorCorrection,   q.printGrowthVertical,
            q.printGrowthHorizontal, q.symbolContrastGrade,     q.axialNonuniformityGrade,
            q.gridNonuniformityGrade, q.fixedPatternDamageGrade, q.unusedErrorCorrectionGrade,
            q.modulationGrade,       q.decodeGrade,             q.overallGrade};
}

TEST(DataMatrixGradingTest, ACleanSymbolGradesFourThroughout) {
    for (const char* name : {"ascii_10x10", "ascii_32x32", "zint_version_28"}) {
        SCOPED_TRACE(name);
        const SymbolFixture& fixture = findFixture(name);
        const Graded graded = grade(frameOf(fixture.modules, 6));
        ASSERT_EQ(graded.header.status, kDataMatrixDecoded);
        const DataMatrixQuality& q = graded.record.quality;
        // Black on white: the darkest tile bin 0, the brightest 4 x 63.
        EXPECT_EQ(q.symbolContrast, (252 + 4) * 100 / 256);
        EXPECT_NEAR(q.axialNonuniformity, 0.0f, 0.01f);
        EXPECT_NEAR(q.gridNonuniformity, 0.0f, 0.05f);
        EXPECT_EQ(q.unusedErrorCorrection, 1.0f);
        EXPECT_NEAR(q.printGrowthVertical, 0.0f, 0.3f);
        EXPECT_NEAR(q.printGrowthHorizontal, 0.0f, 0.3f);
        EXPECT_EQ(q.fixedPatternAverage, 4.0f);
        for (float g : {q.symbolContrastGrade, q.axialNonuniformityGrade, q.gridNonuniformityGrade,
                        q.fixedPatternDamageGrade, q.unusedErrorCorrectionGrade, q.modulationGrade,
                        q.decodeGrade, q.overallGrade})
            EXPECT_EQ(g, 4.0f);
    }
}

TEST(DataMatrixGradingTest, SymbolContrastComesFromTheDarkestAndBrightestTiles) {
    // Black modules on a ground of grey w: contrast ((w - 0 + 4) x 100) / 256.
    struct Case {
        uint8_t white;
        float contrast;
        float grade;
    };
    // Grey w in whole multiples of 4 sits at the top of its tile bin; 55
    // lies between the bins of 136 and 140, the other bounds are met.
    const Case cases[] = {{176, 70, 4}, {172, 68, 3}, {140, 56, 3}, {136, 54, 2}, {100, 40, 2},
                          {96, 39, 1},  {48, 20, 1},  {44, 18, 0}};
    const SymbolFixture& fixture = findFixture("ascii_20x20");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.white);
        const Graded graded = grade(frameOf(fixture.modules, 5, test.white));
        ASSERT_EQ(graded.header.status, kDataMatrixDecoded);
        EXPECT_EQ(graded.record.quality.symbolContrast, test.contrast);
        EXPECT_EQ(graded.record.quality.symbolContrastGrade, test.grade);
        EXPECT_LE(graded.record.quality.overallGrade, test.grade);
    }
}

TEST(DataMatrixGradingTest, AxialNonuniformityComparesTheModuleSizesOfTheArms) {
    // Modules x pixels high and x (2 + a) / (2 - a) wide give a
    // nonuniformity of exactly a.
    struct Case {
        float nonuniformity;
        float grade;
    };
    const Case cases[] = {{0.035f, 4}, {0.075f, 3}, {0.095f, 2}, {0.115f, 1}, {0.16f, 0}};
    const SymbolFixture& fixture = findFixture("ascii_24x24");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.nonuniformity);
        const float high = 5.0f;
        const float wide = high * (2 + test.nonuniformity) / (2 - test.nonuniformity);
        GreyImage image(480, 752, 255);
        const float height = high * fixture.rows, width = wide * fixture.columns;
        const Placement placement = {{{100, 250}, {100 + height, 250}, {100 + height, 250 + width},
                                      {100, 250 + width}}};
        drawSymbol(image, fixture.modules, placement);
        const Graded graded = grade(image);
        ASSERT_EQ(graded.header.status, kDataMatrixDecoded);
        EXPECT_NEAR(graded.record.quality.axialNonuniformity, test.nonuniformity, 0.004f);
        EXPECT_EQ(graded.record.quality.axialNonuniformityGrade, test.grade);
    }
}

// The module matrix with one module of each listed codeword flipped, the
// modules found where a clean reading placed them.
Modules withCodewordsFlipped(const SymbolFixture& fixture, const std::vector<int32_t>& codewords) {
    Engine clean;
    clean.fitGrid(fixture.modules);
    EXPECT_GE(DataMatrix::decodeGrid(*clean), 0);
    Modules damaged = fixture.modules;
    for (int32_t codeword : codewords) {
        const DataMatrix::ModulePosition at = clean->symbol->modules[codeword][codeword % 8];
        uint8_t& module = damaged[static_cast<size_t>(fixture.rows - 1 - at.row)][at.column];
        module ^= 1;
    }
    return damaged;
}

TEST(DataMatrixGradingTest, UnusedErrorCorrectionFallsWithEachRepairedCodeword) {
    // 10 x 10: five check codewords, 1 - 2e / 5 left after e repairs.
    struct Case {
        std::vector<int32_t> damaged;
        float unused;
        float grade;
    };
    const Case cases[] = {{{}, 1.0f, 4}, {{2}, 0.6f, 3}, {{0, 6}, 0.2f, 0}};
    const SymbolFixture& fixture = findFixture("ascii_10x10");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.damaged.size());
        const Graded graded = grade(frameOf(withCodewordsFlipped(fixture, test.damaged), 6));
        ASSERT_EQ(graded.header.status, kDataMatrixDecoded);
        EXPECT_EQ(graded.record.decodeValue, static_cast<int16_t>(test.damaged.size()));
        EXPECT_FLOAT_EQ(graded.record.quality.unusedErrorCorrection, test.unused);
        EXPECT_EQ(graded.record.quality.unusedErrorCorrectionGrade, test.grade);
        EXPECT_EQ(graded.record.quality.overallGrade, test.grade);
    }
}

TEST(DataMatrixGradingTest, ADarkModuleInTheQuietZoneDamagesTheFixedPattern) {
    // One worst-class module beside the 10-row arm: 1 of 10 is above 0.09 N
    // and within 0.13 N at every level, so that zone grades 2; the average
    // (4 + 4 + 2 + 4 + 4) / 5 grades 3, lowered to the worst segment, 2.
    const SymbolFixture& fixture = findFixture("ascii_10x10");
    Placement placement{};
    GreyImage image = frameOf(fixture.modules, 6, 255, &placement);
    const int32_t top = static_cast<int32_t>(placement.corners[0].row) + 4 * 6;
    const int32_t left = static_cast<int32_t>(placement.corners[0].column) - 6;
    for (int32_t r = top; r < top + 6; ++r)
        for (int32_t c = left; c < left + 6; ++c)
            image.at(r, c) = 0;
    const Graded graded = grade(image);
    ASSERT_EQ(graded.header.status, kDataMatrixDecoded);
    EXPECT_FLOAT_EQ(graded.record.quality.fixedPatternAverage, 3.6f);
    EXPECT_EQ(graded.record.quality.fixedPatternDamageGrade, 2.0f);
    EXPECT_EQ(graded.record.quality.overallGrade, 2.0f);
}

TEST(DataMatrixGradingTest, ModulesNearMidGreyLowerTheModulation) {
    // A light module of a codeword painted near mid grey weakens that
    // codeword. 10 x 10 corrects T = 2: one weak codeword leaves a reserve
    // of 50% (grade 3 from level 3 on), two leave none (grade 0).
    struct Case {
        std::vector<int32_t> weakened;
        float grade;
    };
    const Case cases[] = {{{1}, 3}, {{1, 4}, 0}};
    const SymbolFixture& fixture = findFixture("ascii_10x10");
    Engine clean;
    clean.fitGrid(fixture.modules);
    ASSERT_GE(DataMatrix::decodeGrid(*clean), 0);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.weakened.size());
        Placement placement{};
        GreyImage image = frameOf(fixture.modules, 6, 255, &placement);
        for (int32_t codeword : test.weakened) {
            for (const DataMatrix::ModulePosition& at : clean->symbol->modules[codeword]) {
                const int32_t row = fixture.rows - 1 - at.row;
                if (fixture.modules[static_cast<size_t>(row)][at.column] != 0)
                    continue;
                for (int32_t r = 0; r < 6; ++r)
                    for (int32_t c = 0; c < 6; ++c)
                        image.at(static_cast<int32_t>(placement.corners[0].row) + row * 6 + r,
                                 static_cast<int32_t>(placement.corners[0].column) + at.column * 6 + c) = 134;
                break;
            }
        }
        const Graded graded = grade(image);
        ASSERT_EQ(graded.header.status, kDataMatrixDecoded);
        EXPECT_EQ(graded.record.decodeValue, 0);
        EXPECT_EQ(graded.record.quality.modulationGrade, test.grade);
        EXPECT_EQ(graded.record.quality.overallGrade, test.grade);
    }
}

// Each pixel takes the darkest (or brightest) of its 3 x 3 neighbourhood:
// dark modules grow (or shrink) by a pixel on every side.
GreyImage spread(const GreyImage& image, bool darker) {
    GreyImage out = image;
    for (int32_t r = 1; r + 1 < image.rows; ++r) {
        for (int32_t c = 1; c + 1 < image.columns; ++c) {
            uint8_t value = image.pixels[static_cast<size_t>(r) * image.columns + c];
            for (int32_t dr = -1; dr <= 1; ++dr)
                for (int32_t dc = -1; dc <= 1; ++dc) {
                    const uint8_t other = image.pixels[static_cast<size_t>(r + dr) * image.columns + c + dc];
                    value = darker ? std::min(value, other) : std::max(value, other);
                }
            out.at(r, c) = value;
        }
    }
    return out;
}

TEST(DataMatrixGradingTest, PrintGrowthFollowsTheDarkShareOfTheClockTracks) {
    // Modules of 8 pixels grown to 10 (shrunk to 6) against 6 (10) light:
    // the clock tracks read 10 / 16 dark, (62.5 - 50) / 15 = 0.83 (or
    // -0.83).
    const SymbolFixture& fixture = findFixture("ascii_16x16");
    const GreyImage clean = frameOf(fixture.modules, 8);
    for (const bool grown : {true, false}) {
        SCOPED_TRACE(grown ? "grown" : "shrunk");
        const Graded graded = grade(spread(clean, grown));
        ASSERT_EQ(graded.header.status, kDataMatrixDecoded);
        const float expected = grown ? 0.83f : -0.83f;
        EXPECT_NEAR(graded.record.quality.printGrowthVertical, expected, 0.25f);
        EXPECT_NEAR(graded.record.quality.printGrowthHorizontal, expected, 0.25f);
    }
}

TEST(DataMatrixGradingTest, TakesOnlyTheMeasuresTheMaskSelects) {
    const SymbolFixture& fixture = findFixture("ascii_14x14");
    const GreyImage image = frameOf(fixture.modules, 6);
    // Nothing selected: axial nonuniformity and contrast count as not
    // taken, decode and overall grade 0, the rest untouched.
    const Graded none = grade(image, 0);
    ASSERT_EQ(none.header.status, kDataMatrixDecoded);
    EXPECT_EQ(allMeasures(none.record.quality),
              (std::vector<float>{0, -1, -1, -1, -1, -1, -1, 0, 0, -1, -1, -1, -1, 0, 0}));
    // Contrast alone: graded, the overall grade 0 for the measures left out.
    const Graded contrast = grade(image, 4);
    const DataMatrixQuality& q = contrast.record.quality;
    EXPECT_EQ(q.symbolContrast, 100);
    EXPECT_EQ(q.symbolContrastGrade, 4);
    EXPECT_EQ(q.axialNonuniformity, -1);
    EXPECT_EQ(q.gridNonuniformity, -1);
    EXPECT_EQ(q.printGrowthVertical, -1);
    EXPECT_EQ(q.fixedPatternDamageGrade, -1);
    EXPECT_EQ(q.decodeGrade, 4);
    EXPECT_EQ(q.overallGrade, 0);
}

TEST(DataMatrixGradingTest, GridNonuniformityGrowsWithPerspective) {
    // The side c2-c3 drawn shorter: the module positions along the far
    // edges bunch towards it, away from a straight interpolation.
    const SymbolFixture& fixture = findFixture("ascii_24x24");
    float previous = -1;
    for (const float lean : {0.0f, 15.0f, 30.0f}) {
        SCOPED_TRACE(lean);
        GreyImage image(480, 752, 255);
        Placement placement = uprightPlacement(fixture.modules, 100, 250, 6);
        placement.corners[2].row -= lean;
        placement.corners[3].row += lean;
        drawSymbol(image, fixture.modules, placement);
        const Graded graded = grade(image);
        ASSERT_EQ(graded.header.status, kDataMatrixDecoded);
        EXPECT_GT(graded.record.quality.gridNonuniformity, previous);
        previous = graded.record.quality.gridNonuniformity;
    }
}

// What a reference script of tests/fixtures prints for these arguments.
std::string referenceOutput(const std::string& scriptAndArguments) {
    const std::string command =
        std::string(QUELO_PYTHON) + " " + QUELO_SOURCE_DIR + "/tests/fixtures/" + scriptAndArguments;
    std::string printed;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p) != nullptr)
            printed += buffer;
        pclose(p);
    }
    return printed;
}

// Modules of a 20 x 20 symbol (one data region) painted at the levels of
// each case: dark ones in the quiet zone, light ones in the arms, wrong ones
// in the clock tracks. The grades come from
// tests/fixtures/datamatrix_fixed_pattern_reference.py, which reads only
// the module levels; the cases meet the broken-arm gap, the clock window and
// the average's bounds from both sides.
TEST(DataMatrixGradingTest, FixedPatternDamageGradesEachSegmentAndTheirAverage) {
    constexpr int32_t kModule = 6;
    const SymbolFixture& fixture = findFixture("ascii_20x20");
    ASSERT_EQ(fixture.rows, 20);
    ASSERT_EQ(fixture.columns, 20);
    // Positions in the upright symbol, a ring of quiet zone included:
    // (1, 1) is its top-left module.
    struct Paint {
        int32_t row;
        int32_t column;
    };
    const std::vector<Paint> quietLeft = {{5, 0}, {13, 0}, {18, 0}};
    const std::vector<Paint> quietBelow = {{21, 4}, {21, 11}, {21, 17}};
    const std::vector<Paint> armLeft = {{5, 1}, {13, 1}};
    const std::vector<Paint> armBottom = {{20, 6}, {20, 14}};
    struct Case {
        const char* name;
        std::vector<Paint> paints;
        float grade;
    };
    auto take = [](const std::vector<Paint>& from, size_t count) {
        return std::vector<Paint>(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(count));
    };
    auto join = [](std::vector<std::vector<Paint>> parts) {
        std::vector<Paint> all;
        for (const std::vector<Paint>& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const Case cases[] = {
        {"clean", {}, 4},
        {"segments 4 4 4 3 3: average 3.6", join({take(quietLeft, 1), take(quietBelow, 1)}), 3},
        {"segments 4 4 3 3 3: average 3.4", join({take(quietLeft, 1), take(quietBelow, 1), take(armLeft, 1)}), 2},
        {"segments 4 3 3 3 3: average 3.2",
         join({take(quietLeft, 1), take(quietBelow, 1), take(armLeft, 1), take(armBottom, 1)}), 2},
        {"segments 4 3 3 2 2: average 2.8",
         join({take(quietLeft, 2), take(quietBelow, 2), take(armLeft, 1), take(armBottom, 1)}), 1},
        {"segments 4 3 2 2 2: average 2.6",
         join({take(quietLeft, 2), take(quietBelow, 2), take(armLeft, 2), take(armBottom, 1)}), 1},
        {"segments 4 2 2 2 2: average 2.4",
         join({take(quietLeft, 2), take(quietBelow, 2), take(armLeft, 2), take(armBottom, 2)}), 0},
        {"two light arm modules four apart", {{20, 6}, {20, 10}}, 2},
        {"two light arm modules three apart: a broken arm", {{20, 6}, {20, 9}}, 0},
        {"two clock modules wrong", {{1, 8}, {1, 9}}, 4},
        {"three clock modules wrong in five: a failed clock track", {{1, 8}, {1, 9}, {1, 10}}, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<std::vector<int32_t>> levels(22, std::vector<int32_t>(22, 255));
        for (int32_t r = 0; r < 20; ++r)
            for (int32_t c = 0; c < 20; ++c)
                levels[r + 1][c + 1] = fixture.modules[r][c] ? 0 : 255;
        for (const Paint& p : test.paints)
            levels[p.row][p.column] = 255 - levels[p.row][p.column];
        Placement placement{};
        GreyImage image = frameOf(fixture.modules, kModule, 255, &placement);
        const int32_t top = static_cast<int32_t>(placement.corners[0].row) - kModule;
        const int32_t left = static_cast<int32_t>(placement.corners[0].column) - kModule;
        for (int32_t r = 0; r < 22; ++r)
            for (int32_t c = 0; c < 22; ++c)
                for (int32_t y = 0; y < kModule; ++y)
                    for (int32_t x = 0; x < kModule; ++x)
                        image.at(top + r * kModule + y, left + c * kModule + x) = static_cast<uint8_t>(levels[r][c]);
        {
            std::ofstream out("datamatrix_levels.txt");
            out << "20 20 18 18\n";
            for (const std::vector<int32_t>& row : levels) {
                for (int32_t v : row)
                    out << v << " ";
                out << "\n";
            }
        }
        const std::string printed = referenceOutput("datamatrix_fixed_pattern_reference.py datamatrix_levels.txt");
        std::istringstream fields(printed);
        float segments[5] = {};
        float average = -1, expected = -1;
        for (float& segment : segments)
            fields >> segment;
        fields >> average >> expected;
        ASSERT_EQ(expected, test.grade) << "the reference: " << printed;
        const Graded graded = grade(image);
        ASSERT_EQ(graded.header.status, kDataMatrixDecoded);
        EXPECT_NEAR(graded.record.quality.fixedPatternAverage, average, 1e-4f);
        EXPECT_EQ(graded.record.quality.fixedPatternDamageGrade, expected);
    }
}

// A 24 x 24 grid laid on an outline whose far side leans in: the leans
// for nonuniformities on both sides of each grade bound, and the grades,
// come from tests/fixtures/datamatrix_grid_reference.py.
TEST(DataMatrixGradingTest, GridNonuniformityMeetsEachGradeBound) {
    constexpr float kTop = 100, kLeft = 250, kSide = 144;
    const std::string printed = referenceOutput("datamatrix_grid_reference.py 100 250 144 24 "
                                                "0.38 0.39 0.50 0.51 0.63 0.64 0.75 0.76");
    std::istringstream lines(printed);
    float lean = 0;
    int32_t hundredths = 0, expected = 0, cases = 0;
    while (lines >> lean >> hundredths >> expected) {
        SCOPED_TRACE("lean " + std::to_string(lean));
        ++cases;
        Settings settings;
        settings.gradingMask = DataMatrix::kGradeGridAndPattern;
        Engine engine(settings);
        engine.showImage(GreyImage(480, 752, 255));
        Placement placement = uprightPlacement(Modules(24, std::vector<uint8_t>(24, 0)), kTop, kLeft, kSide / 24);
        placement.corners[2].row -= lean;
        placement.corners[3].row += lean;
        engine.fitCandidate(placement, 24, 24);
        DataMatrixQuality quality{};
        ASSERT_TRUE(DataMatrix::gradeSymbol(*engine, quality, false));
        EXPECT_NEAR(quality.gridNonuniformity, hundredths / 100.0f, 0.005f);
        EXPECT_EQ(quality.gridNonuniformityGrade, expected);
    }
    EXPECT_EQ(cases, 8) << "the reference printed: " << printed;
}

// Dark modules printed as thinner (or thicker) lines: each spans the
// module's height but 2e pixels less (more) of its width, so the clock
// track along the top row shows less (more) dark while the one down the
// right side keeps half. The expected values come from
// tests/fixtures/datamatrix_print_growth_reference.py on the same frame.
TEST(DataMatrixGradingTest, PrintGrowthFollowsThinAndThickLines) {
    constexpr int32_t kModule = 20, kTop = 60, kLeft = 200;
    const SymbolFixture& fixture = findFixture("ascii_16x16");
    const int32_t rows = fixture.rows, columns = fixture.columns;
    for (int32_t e : {2, 1, -1, -2}) {
        SCOPED_TRACE("each dark module " + std::to_string(-2 * e) + " pixels wider");
        GreyImage image(480, 752, 255);
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t k = 0; k < columns; ++k)
                if (fixture.modules[r][k])
                    for (int32_t y = kTop + r * kModule; y < kTop + (r + 1) * kModule; ++y)
                        for (int32_t x = kLeft + k * kModule + e; x < kLeft + (k + 1) * kModule - e; ++x)
                            image.at(y, x) = 0;
        {
            std::ofstream out("datamatrix_print_growth.pgm", std::ios::binary);
            out << "P5\n" << image.columns << " " << image.rows << "\n255\n";
            out.write(reinterpret_cast<const char*>(image.pixels.data()),
                      static_cast<std::streamsize>(image.pixels.size()));
        }
        // From the centre of the corner module where the tracks meet (top
        // right) down the right side and along the top.
        const float cornerRow = kTop + kModule / 2.0f, cornerColumn = kLeft + (columns - 0.5f) * kModule;
        const float ends[2][2] = {{kTop + (rows - 0.5f) * kModule, cornerColumn},
                                  {cornerRow, kLeft + kModule / 2.0f}};
        float expected[2] = {};
        int32_t samples[2] = {};
        for (int32_t track = 0; track < 2; ++track) {
            std::ostringstream arguments;
            arguments << "datamatrix_print_growth_reference.py datamatrix_print_growth.pgm " << cornerRow << " "
                      << cornerColumn << " " << ends[track][0] << " " << ends[track][1];
            std::istringstream printed(referenceOutput(arguments.str()));
            int32_t dark = -1;
            ASSERT_TRUE(printed >> dark >> samples[track] >> expected[track]) << "the reference printed nothing";
        }
        const Graded graded = grade(image);
        ASSERT_EQ(graded.header.status, kDataMatrixDecoded);
        // Within two samples: the fitted centres may lie a pixel off the drawn ones.
        EXPECT_NEAR(graded.record.quality.printGrowthVertical, expected[0], 200.0f / samples[0] / 15);
        EXPECT_NEAR(graded.record.quality.printGrowthHorizontal, expected[1], 200.0f / samples[1] / 15);
    }
}

} // namespace
