// Print-quality grades of drawn symbols: clean ones grade 4 throughout, and
// each constructed degradation gives the grade the ISO/IEC 15415 formula
// predicts, worked out here from what was drawn.
#include "decode/matrix/qr/QrDecoder.h"
#include "decode/matrix/qr/QrGrading.h"

#include "QrFrameTools.h"
#include "QrPixelFrontEnd.h"
#include "support/PythonOracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace {

using qrtest::Grid;
using qrtest::Image;

constexpr float kModule = 5.0f;
constexpr float kLeft = 200.0f;
constexpr float kTop = 60.0f;

struct Graded {
    int32_t status = -1;
    int32_t corrected = 0;
    std::vector<float> values;

    float operator[](Qr::GradeValue v) const { return values[v]; }
};

Graded grade(const Image& image, int32_t symbolKinds = 2) {
    QrDecoder* engine = qrDecoderCreate(752, 752);
    QrDecoderConfig config;
    config.gradingMask = 1;
    config.symbolKinds = symbolKinds;
    QrDecoderHandle* handle = qrDecoderConfigure(engine, config);
    const std::vector<const uint8_t*> rows = image.rows();
    const qrtest::Outcome outcome =
        qrtest::readOutcome(handle, qrDecoderDecode(handle, image.height, image.width, rows.data()));
    Graded g;
    g.status = outcome.header.status;
    if (outcome.header.count > 0) {
        g.corrected = outcome.results[0].correctedCodewords;
        g.values.assign(outcome.results[0].grades, outcome.results[0].grades + kQrGradeValues);
    }
    qrDecoderDestroy(&engine);
    return g;
}

// A symbol drawn without resampling from module levels, on paper of the
// level of its light modules.
Image drawn(const Grid& grid, const std::vector<uint8_t>& levels, float moduleWidth = kModule,
            float moduleHeight = kModule) {
    Image image(qrtest::kFrameWidth, qrtest::kFrameHeight);
    const uint8_t paper = *std::max_element(levels.begin(), levels.end());
    std::fill(image.pixels.begin(), image.pixels.end(), paper);
    qrtest::printCrisp(image, grid.size, levels, kLeft, kTop, moduleWidth, moduleHeight);
    return image;
}

// The global threshold of the grades: the mean module level.
float meanLevel(const std::vector<uint8_t>& levels) {
    return std::accumulate(levels.begin(), levels.end(), 0.0f) / levels.size();
}

// ISO/IEC 15415 grade of a reserve or unused share in percent.
int32_t reserveGrade(float percent) {
    return percent >= 62 ? 4 : percent >= 50 ? 3 : percent >= 37 ? 2 : percent >= 25 ? 1 : 0;
}

// Codeword i of a version 2 symbol in placement order, for i < 8: the
// rightmost column pair holds 0 to 3 from the bottom up, rows 24 to 9, the
// next pair 4 to 7 downwards; each two modules wide and four high.
std::vector<int32_t> codewordModules(int32_t i) {
    constexpr int32_t kSize = 25;
    const int32_t right = i < 4 ? 24 : 22;
    const int32_t firstRow = i < 4 ? 21 - 4 * i : 9 + 4 * (i - 4);
    std::vector<int32_t> modules;
    for (int32_t r = firstRow; r < firstRow + 4; ++r)
        for (int32_t c = right - 1; c <= right; ++c)
            modules.push_back(r * kSize + c);
    return modules;
}

TEST(QrGrading, CleanSymbolsGradeFourThroughout) {
    struct Case {
        const char* name;
        Grid grid;
    };
    const Case cases[] = {
        {"version 1", qrtest::qrencode({"-v", "1", "-l", "M"}, "clean one")},
        {"version 2, an alignment pattern", qrtest::qrencode({"-v", "2", "-l", "H"}, "clean two")},
        {"version 7, version information", qrtest::qrencode({"-v", "7", "-l", "Q"}, "clean seven")},
        {"zint version 3", qrtest::zint({"-b", "58", "--vers=3"}, "clean zint")},
        {"Micro QR M1, whose check codewords only detect errors", qrtest::qrencode({"-M", "-v", "1"}, "12345")},
        {"Micro QR M2", qrtest::qrencode({"-M", "-v", "2"}, "12345")},
        {"Micro QR M4", qrtest::qrencode({"-M", "-v", "4", "-l", "M"}, "clean m4")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Graded g = grade(drawn(c.grid, qrtest::moduleLevels(c.grid), 4, 4));
        ASSERT_EQ(g.status, kQrStatusDecoded);
        EXPECT_FLOAT_EQ(g[Qr::kContrastPercent], 100.0f);
        EXPECT_FLOAT_EQ(g[Qr::kAxialNonuniformity], 0.0f);
        EXPECT_FLOAT_EQ(g[Qr::kGridNonuniformity], 0.0f);
        EXPECT_FLOAT_EQ(g[Qr::kUnusedCorrection], 1.0f);
        for (int32_t v = Qr::kContrastGrade; v <= Qr::kOverallGrade; ++v)
            EXPECT_EQ(g.values[v], 4.0f) << "value " << v;
    }
}

TEST(QrGrading, ATurnedCameraImageOfACleanSymbolGradesFour) {
    qrtest::Scene s;
    s.grid = qrtest::qrencode({"-v", "2"}, "turned and clean");
    s.module = 5;
    s.angle = 30;
    const Graded g = grade(qrtest::renderFrames({s})[0].image);
    ASSERT_EQ(g.status, kQrStatusDecoded);
    EXPECT_EQ(g[Qr::kOverallGrade], 4.0f);
}

TEST(QrGrading, SymbolContrastGradesTheSpreadOfTheModuleLevels) {
    const Grid grid = qrtest::qrencode({"-v", "1"}, "contrast");
    struct Case {
        uint8_t light;
        float percent;
        int32_t grade;
    };
    // 102 of 255 is 40 percent: C, and no better overall.
    for (const Case& c : {Case{102, 40.0f, 2}, Case{153, 60.0f, 3}, Case{51, 20.0f, 1}}) {
        SCOPED_TRACE("light " + std::to_string(c.light));
        std::vector<uint8_t> levels;
        for (uint8_t m : grid.modules)
            levels.push_back(m ? 0 : c.light);
        const Graded g = grade(drawn(grid, levels));
        ASSERT_EQ(g.status, kQrStatusDecoded);
        EXPECT_NEAR(g[Qr::kContrastPercent], c.percent, 1e-3f);
        EXPECT_EQ(g[Qr::kContrastGrade], c.grade);
        EXPECT_EQ(g[Qr::kOverallGrade], c.grade);
    }
}

// Modules taller than wide: AN = |a - b| / ((a + b) / 2) of the sides at
// the corner finder, graded 4 to 6 hundredths, 3 to 8, 2 to 10, 1 to 12.
TEST(QrGrading, AxialNonuniformityGradesSidesOfUnequalLength) {
    const Grid grid = qrtest::qrencode({"-v", "1"}, "axial");
    for (float height : {5.0f, 5.38f, 5.5f, 6.0f}) {
        SCOPED_TRACE("module height " + std::to_string(height));
        const Image image = drawn(grid, qrtest::moduleLevels(grid), kModule, height);
        // The sides as drawn: whole pixels whose centres fall in the symbol.
        const float a = std::ceil(kTop + grid.size * height - 0.5f) - std::ceil(kTop - 0.5f);
        const float b = grid.size * kModule;
        const float an = std::fabs(a - b) / ((a + b) / 2);
        const int32_t v = static_cast<int32_t>(an * 100 + 0.5f);
        const int32_t expected = v <= 6 ? 4 : v <= 8 ? 3 : v <= 10 ? 2 : v <= 12 ? 1 : 0;
        const Graded g = grade(image);
        ASSERT_EQ(g.status, kQrStatusDecoded);
        EXPECT_NEAR(g[Qr::kAxialNonuniformity], v / 100.0f, 1e-4f);
        EXPECT_EQ(g[Qr::kAxialGrade], expected);
    }
}

// Version 2-M corrects 8 codewords; k damaged ones leave 1 - k / 8 unused.
TEST(QrGrading, UnusedErrorCorrectionFollowsTheCodewordsRepaired) {
    const Grid clean = qrtest::qrencode({"-v", "2", "-l", "M"}, "unused error correction");
    ASSERT_EQ(clean.size, 25);
    for (int32_t damaged : {0, 2, 3, 4, 5, 7}) {
        SCOPED_TRACE(std::to_string(damaged) + " codewords damaged");
        Grid grid = clean;
        for (int32_t i = 0; i < damaged; ++i)
            for (int32_t m : codewordModules(i))
                grid.modules[m] ^= 1;
        const float unused = 1.0f - damaged / 8.0f;
        const int32_t v = static_cast<int32_t>(unused * 100 + 0.5f);
        const Graded g = grade(drawn(grid, qrtest::moduleLevels(grid)));
        ASSERT_EQ(g.status, kQrStatusDecoded);
        EXPECT_EQ(g.corrected, damaged);
        EXPECT_NEAR(g[Qr::kUnusedCorrection], v / 100.0f, 1e-4f);
        EXPECT_EQ(g[Qr::kUnusedCorrectionGrade], reserveGrade(static_cast<float>(v)));
        EXPECT_EQ(g[Qr::kDecodeGrade], 4.0f);
    }
}

// Codewords whose weakest module lies within a tenth of the contrast of
// the global threshold count as errors against the block's reserve of 8.
TEST(QrGrading, ModulationCountsWeakCodewordsAgainstTheReserve) {
    const Grid grid = qrtest::qrencode({"-v", "2", "-l", "M"}, "modulation");
    for (int32_t weak : {3, 4, 5, 6}) {
        SCOPED_TRACE(std::to_string(weak) + " weak codewords");
        std::vector<uint8_t> levels = qrtest::moduleLevels(grid);
        const float before = meanLevel(levels);
        for (int32_t i = 0; i < weak; ++i)
            for (int32_t m : codewordModules(i))
                levels[m] = static_cast<uint8_t>(grid.modules[m] ? before - 12 : before + 12);
        const float threshold = meanLevel(levels);
        for (int32_t i = 0; i < weak; ++i)
            for (int32_t m : codewordModules(i))
                ASSERT_LT(std::fabs(levels[m] - threshold) * 2 / 255, 0.2f);
        const Graded g = grade(drawn(grid, levels));
        ASSERT_EQ(g.status, kQrStatusDecoded);
        // The others all lie beyond half the contrast: errors only count weak.
        int32_t best = 0;
        for (int32_t j = 1; j <= 4; ++j)
            best = std::max(best, std::min(j, reserveGrade((8 - weak) * 100.0f / 8)));
        EXPECT_EQ(g[Qr::kModulationGrade], best);
    }
}

TEST(QrGrading, DamagedTimingModulesLowerTheFixedPatternGrade) {
    const Grid clean = qrtest::qrencode({"-v", "2"}, "timing damage");
    struct Case {
        const char* name;
        std::vector<int32_t> columns; // of row 6
        int32_t grade;
    };
    // One of 9 timing modules wrong: 100 J = 100 is above 11 (size - 16)
    // but within 14 (size - 16) at every level: grade 1. Two within five
    // consecutive modules: 0 whatever else is found.
    const Case cases[] = {{"one module", {10}, 1}, {"two within five", {10, 12}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid = clean;
        for (int32_t column : c.columns)
            grid.modules[6 * grid.size + column] ^= 1;
        const Graded g = grade(drawn(grid, qrtest::moduleLevels(grid)));
        ASSERT_EQ(g.status, kQrStatusDecoded);
        EXPECT_EQ(g[Qr::kFixedPatternGrade], c.grade);
    }
}

// Dark format modules drawn lighter: a margin of 17.5 percent of the
// contrast is below the levels of 20 and 25 percent only. One such module
// grades a copy 3, two grade it 2; the grade is (first + second + 1) / 2.
TEST(QrGrading, FormatInformationGradesBothCopies) {
    const Grid grid = qrtest::qrencode({"-v", "1", "-l", "Q"}, "format");
    const int32_t n = grid.size;
    // Dark modules of each copy (ISO/IEC 18004 positions).
    std::vector<int32_t> darkCopy1;
    std::vector<int32_t> darkCopy2;
    for (int32_t column : {0, 1, 2, 3, 4, 5, 7, 8})
        if (grid.at(8, column))
            darkCopy1.push_back(8 * n + column);
    for (int32_t column = n - 8; column < n; ++column)
        if (grid.at(8, column))
            darkCopy2.push_back(8 * n + column);
    ASSERT_GE(darkCopy1.size(), 1u);
    ASSERT_GE(darkCopy2.size(), 2u);
    struct Case {
        int32_t first;
        int32_t second;
        int32_t grade;
    };
    for (const Case& c : {Case{1, 0, 4}, Case{1, 2, 3}}) {
        SCOPED_TRACE(std::to_string(c.first) + " and " + std::to_string(c.second) + " weak modules");
        std::vector<uint8_t> levels = qrtest::moduleLevels(grid);
        std::vector<int32_t> weak(darkCopy1.begin(), darkCopy1.begin() + c.first);
        weak.insert(weak.end(), darkCopy2.begin(), darkCopy2.begin() + c.second);
        // The level L with (T - L) / 255 = 0.175, T the mean with L drawn;
        // the weak modules are dark, so all levels sum to the others'.
        const float count = static_cast<float>(levels.size());
        const float others = meanLevel(levels) * count;
        const float level = (others / count - 0.175f * 255) / (1 - weak.size() / count);
        for (int32_t m : weak)
            levels[m] = static_cast<uint8_t>(std::lround(level));
        const float margin = (meanLevel(levels) - levels[weak[0]]) / 255;
        ASSERT_GT(margin, 0.15f);
        ASSERT_LT(margin, 0.20f);
        const Graded g = grade(drawn(grid, levels));
        ASSERT_EQ(g.status, kQrStatusDecoded);
        EXPECT_EQ(g[Qr::kFormatGrade], c.grade);
    }
}

TEST(QrGrading, VersionInformationIsGradedOnTheBlockRead) {
    Grid grid = qrtest::qrencode({"-v", "7"}, "version block");
    // The top-right block blanked: the bottom-left one is read and graded.
    for (int32_t k = 0; k < 18; ++k)
        grid.modules[(k / 3) * grid.size + grid.size - 11 + k % 3] = 0;
    const Graded g = grade(drawn(grid, qrtest::moduleLevels(grid), 4, 4));
    ASSERT_EQ(g.status, kQrStatusDecoded);
    EXPECT_EQ(g[Qr::kVersionGrade], 4.0f);
}

// The grades of tests/fixtures/qr_grade_reference.py, which measures the
// frame from the formulas alone, for a symbol drawn crisp at (left, top).
std::map<std::string, float> referenceGrades(const Image& image, const Grid& grid, float module,
                                             int32_t version, bool micro, float left = kLeft,
                                             float top = kTop) {
    const std::string frame = "qr_grade_reference.pgm";
    std::ofstream out(frame, std::ios::binary);
    out << "P5\n" << image.width << " " << image.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    out.close();
    std::ostringstream command;
    command << QUELO_PYTHON << " " << QUELO_SOURCE_DIR << "/tests/fixtures/qr_grade_reference.py " << frame
            << " " << left << " " << top << " " << module << " " << grid.size << " " << version << " "
            << (micro ? 1 : 0);
    std::map<std::string, float> values;
    if (FILE* p = popen(command.str().c_str(), "r")) {
        char name[64];
        float value = 0;
        while (std::fscanf(p, "%63s %f", name, &value) == 2)
            values[name] = value;
        pclose(p);
    }
    return values;
}

// Damage to one fixed pattern of a version 2 symbol, module by module:
// separator modules of the top-left finder drawn dark are damaged modules
// of its finder area, whose grade falls by one for each up to four; modules
// of the one alignment pattern drawn at mid grey lie below every margin
// level, and one to four of them grade 3, 2, 1 and 0.
TEST(QrGrading, FixedPatternDamageCountsDamagedFinderAndAlignmentModules) {
    const Grid clean = qrtest::qrencode({"-v", "2", "-l", "H"}, "finder damage");
    ASSERT_EQ(clean.size, 25);
    struct Damage {
        const char* part; // as the reference names its grade
        std::vector<std::pair<int32_t, int32_t>> modules;
        uint8_t level;
    };
    const Damage damages[] = {
        {"finders", {{7, 0}, {0, 7}, {7, 2}, {2, 7}, {7, 4}, {4, 7}}, 0},
        {"alignment", {{16, 16}, {18, 18}, {20, 17}, {17, 20}, {19, 16}}, 128},
    };
    for (const Damage& d : damages)
        for (size_t count = 0; count <= d.modules.size(); ++count) {
            SCOPED_TRACE(std::string(d.part) + ", " + std::to_string(count) + " modules");
            std::vector<uint8_t> levels = qrtest::moduleLevels(clean);
            for (size_t i = 0; i < count; ++i)
                levels[d.modules[i].first * clean.size + d.modules[i].second] = d.level;
            const Image image = drawn(clean, levels);
            const std::map<std::string, float> want = referenceGrades(image, clean, kModule, 2, false);
            ASSERT_EQ(want.at(d.part), std::max(0, 4 - static_cast<int32_t>(count))) << "the reference";
            const Graded g = grade(image);
            ASSERT_EQ(g.status, kQrStatusDecoded);
            EXPECT_EQ(g[Qr::kFixedPatternGrade], want.at("fixed_patterns"));
        }
}

// Version information modules drawn with a margin of 12 percent of the
// contrast: weak at the levels of 15, 20 and 25 percent, not at 10.
TEST(QrGrading, VersionInformationGradesWeakModulesOfTheBlockRead) {
    const Grid grid = qrtest::qrencode({"-v", "7", "-l", "M"}, "version information grade");
    const int32_t n = grid.size;
    for (int32_t weak : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(std::to_string(weak) + " weak version modules");
        std::vector<uint8_t> levels = qrtest::moduleLevels(grid);
        const float mean = meanLevel(levels);
        for (int32_t k = 0; k < weak; ++k) {
            const int32_t m = (k / 3) * n + n - 11 + k % 3;
            levels[m] = static_cast<uint8_t>(std::lround(grid.modules[m] ? mean - 31 : mean + 31));
        }
        const Image image = drawn(grid, levels, 4, 4);
        const std::map<std::string, float> want = referenceGrades(image, grid, 4, 7, false);
        const Graded g = grade(image);
        ASSERT_EQ(g.status, kQrStatusDecoded);
        EXPECT_EQ(g[Qr::kVersionGrade], want.at("version"));
    }
}

// Timing modules 7 to 13 of row and column 6 drawn with their first 2j of
// 16 pixels in the wrong colour, j for each module: j of its eight probe
// positions are wrong. The cases meet each grade limit and step just past it.
TEST(QrGrading, GridNonuniformityGradesTheWorstTimingModules) {
    const Grid grid = qrtest::qrencode({"-v", "1", "-l", "H"}, "grid");
    constexpr float kWide = 16;
    struct Case {
        std::vector<int32_t> row;    // wrong probes of modules 7, 8, ... of row 6
        std::vector<int32_t> column; // of column 6
    };
    std::vector<Case> cases;
    for (int32_t j = 0; j <= 7; ++j)
        cases.push_back({std::vector<int32_t>(7, j), {}});
    cases.push_back({{3, 3, 3, 3, 3, 3, 4}, {}});
    cases.push_back({{4, 4, 4, 4, 4, 4, 5}, {4, 0, 0, 0, 0, 0, 4}});
    cases.push_back({{5, 5, 5, 5, 5, 5, 6}, {}});
    cases.push_back({{6, 6, 6, 6, 6, 6, 7}, {6, 0, 0, 0, 0, 0, 6}});
    for (const Case& c : cases) {
        std::vector<uint8_t> levels = qrtest::moduleLevels(grid);
        Image image = drawn(grid, levels, kWide, kWide);
        auto spoil = [&](bool alongRow, const std::vector<int32_t>& wrong) {
            for (size_t i = 0; i < wrong.size(); ++i) {
                const int32_t m = 7 + static_cast<int32_t>(i);
                const bool dark = m >= 8 && m <= 12 && m % 2 == 0;
                for (int32_t along = 0; along < 2 * wrong[i]; ++along)
                    for (int32_t across = 0; across < kWide; ++across) {
                        const int32_t a = static_cast<int32_t>(m * kWide) + along;
                        const int32_t b = static_cast<int32_t>(6 * kWide) + across;
                        image.at(static_cast<int32_t>(kTop) + (alongRow ? b : a),
                                 static_cast<int32_t>(kLeft) + (alongRow ? a : b)) = dark ? 255 : 0;
                    }
            }
        };
        spoil(true, c.row);
        spoil(false, c.column);
        const std::map<std::string, float> want = referenceGrades(image, grid, kWide, 1, false);
        SCOPED_TRACE("reference grid nonuniformity " + std::to_string(want.at("grid_nonuniformity")));
        const Graded g = grade(image);
        ASSERT_EQ(g.status, kQrStatusDecoded);
        EXPECT_NEAR(g[Qr::kGridNonuniformity], want.at("grid_nonuniformity"), 1e-4f);
        EXPECT_EQ(g[Qr::kGridGrade], want.at("grid_grade"));
    }
}

// A symbol whose top rows lie above the frame, graded where it stands: the
// probes of row 6 at 0.3 of its modules fall off the image while those at
// 0.5 and 0.7 do not, which makes the grid nonuniformity 1.0 whatever the
// timing pattern shows.
TEST(QrGrading, GridNonuniformityIsOneWhenAProbeFallsOffTheImage) {
    const Grid grid = qrtest::qrencode({"-v", "1", "-l", "H"}, "grid");
    constexpr float kWide = 10;
    constexpr float kAbove = -64; // row 6 spans pixel rows -4 to 5
    Image image(qrtest::kFrameWidth, qrtest::kFrameHeight);
    qrtest::printCrisp(image, grid.size, qrtest::moduleLevels(grid), kLeft, kAbove, kWide, kWide);
    const std::map<std::string, float> want = referenceGrades(image, grid, kWide, 1, false, kLeft, kAbove);
    ASSERT_FLOAT_EQ(want.at("grid_nonuniformity"), 1.0f) << "the reference";
    QrDecoder* engine = qrDecoderCreate(752, 752);
    engine->timer->start(0);
    engine->width = image.width;
    engine->height = image.height;
    for (int32_t r = 0; r < image.height; ++r)
        engine->rows[r] = image.pixels.data() + static_cast<size_t>(r) * image.width;
    engine->status = kQrStatusDecoded;
    QrWorkArea& work = *engine->work;
    work.version = 1;
    work.micro = false;
    engine->buildTemplate();
    work.sampleMean = 128;
    work.sampleContrast = 255;
    // Pixel centres on whole numbers: the symbol's outer edges lie half a pixel out.
    const float x = kLeft - 0.5f, y = kAbove - 0.5f, side = grid.size * kWide;
    Qr::PerspectiveTransform transform;
    transform.set({x, y}, {x + side, y}, {x, y + side}, {x + side, y + side});
    ASSERT_EQ(Qr::gradeSymbol(*engine, transform), 0);
    EXPECT_FLOAT_EQ(engine->grades[Qr::kGridNonuniformity], want.at("grid_nonuniformity"));
    EXPECT_EQ(engine->grades[Qr::kGridGrade], want.at("grid_grade"));
    qrDecoderDestroy(&engine);
}

} // namespace
