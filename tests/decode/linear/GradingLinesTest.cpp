#include "BarImage.h"
#include "EngineFixture.h"
#include "LineProfile.h"
#include "LinearSymbols.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// An upright code from row 50 to 149 and column 100 to 300.
constexpr CodeOutline kUpright = {{{50, 100}, {149, 100}, {149, 300}, {50, 300}}};

TEST(GradingLinesTest, TenLinesAreSpacedAcrossTheCodeThroughTheReadLine) {
    struct Case {
        const char* what;
        CodeOutline outline;
        int32_t readRow; // of the read line, from the first edge to the last
        int32_t answer;
        int32_t selected;
        std::vector<int32_t> lastRows; // where the lines end on the last edge
    };
    const std::vector<int32_t> even = {59, 68, 77, 86, 95, 104, 113, 122, 131, 140};
    const Case cases[] = {
        // 99 rows in 11: a line every 9 rows; the read line 5 steps down.
        {"evenly across", kUpright, 95, 0, 4, even},
        // The last edge longer: 45 rows in 5 steps above the read line, 65 in 6 below.
        {"a longer last edge", {{{50, 100}, {149, 100}, {160, 300}, {50, 300}}}, 95, 1, 4,
         {59, 68, 77, 86, 95, 106, 117, 128, 138, 149}},
        {"the read line at the top is the first line", kUpright, 52, 1, 0,
         {52, 62, 71, 81, 91, 101, 110, 120, 130, 139}},
        {"the read line near the bottom is the last line", kUpright, 148, 1, 9,
         {60, 70, 79, 89, 99, 109, 119, 128, 138, 148}},
        {"a first edge too short for ten lines", {{{50, 100}, {67, 100}, {67, 300}, {50, 300}}}, 60, -1, 0, {}},
        {"lines past the image", {{{100, 100}, {199, 100}, {240, 300}, {100, 300}}}, 120, -1, 0, {}},
    };
    for (const Case& c : cases) {
        EngineFixture fixture(200, 400);
        int32_t selected = -5;
        const ImagePoint first = {c.readRow, 100};
        const ImagePoint last = {c.readRow, 300};
        const int32_t answer = fixture.engine.placeGradingLines(first, last, c.outline, 11, selected);
        ASSERT_EQ(answer, c.answer) << c.what;
        if (answer < 0)
            continue;
        EXPECT_EQ(selected, c.selected) << c.what;
        const GradingLines& lines = fixture.engine.search.gradingLines;
        for (int32_t i = 0; i < kGradedLines; ++i) {
            // The first edge is divided evenly, the read line among its lines.
            EXPECT_EQ(lines.first[i].row, c.readRow + 9 * (i - selected)) << c.what << ", line " << i;
            EXPECT_EQ(lines.first[i].column, 100) << c.what << ", line " << i;
            EXPECT_EQ(lines.last[i].row, c.lastRows[i]) << c.what << ", line " << i;
            EXPECT_EQ(lines.last[i].column, 300) << c.what << ", line " << i;
        }
    }
}

// A candidate of the symbology first read as `text` (check valid) on the line
// from column `first` to `last` at row 95 of a code from row 50 to 149: its
// ten lines placed and the read line recorded. The read line's index.
int32_t startCandidate(LinearDecoder& engine, int32_t symbology, int32_t first, int32_t last, const std::string& text) {
    engine.setSymbology(symbology);
    const CodeOutline outline = {{{50, first}, {149, first}, {149, last}, {50, last}}};
    int32_t selected = -1;
    EXPECT_EQ(engine.placeGradingLines({95, first}, {95, last}, outline, 11, selected), 0);
    engine.grading.beginSlot(0);
    engine.grading.addDecodeOnly(kLineDecoded, selected);
    FirstRead& read = engine.search.firstRead;
    std::memcpy(read.text, text.data(), text.size());
    read.length = static_cast<int32_t>(text.size());
    read.checkValid = 1;
    return selected;
}

// A Code 128 "ABC" drawn at 3 pixels a module from row 50 to 149, its first
// bar at column 100, and the candidate read on line `selected` across it.
struct ReadCode {
    explicit ReadCode(int32_t bottom = 149) : fixture(200, 400) {
        const LinearSymbol symbol = linearSymbolNamed("code128_abc");
        last = static_cast<int32_t>(drawBars(fixture.image, symbol.widths, 100, 3, 50, bottom)) - 1;
        selected = startCandidate(fixture.engine, kCode128, 100, last, "ABC");
    }
    bool confirm(int32_t grading = 0) {
        fixture.engine.active.grading = grading;
        // Quiet zones of 10 modules (30 pixels) read past both ends.
        return fixture.engine.gradeAndConfirmLines(50, selected, 30, 30);
    }
    const GradingSlot& slot() const { return fixture.engine.grading.slots[0]; }

    EngineFixture fixture;
    int32_t last = 0;
    int32_t selected = 0;
};

// Rows 120 to 149 of the code drawn with another symbol.
void redrawBelow120(ReadCode& code, const char* symbol) {
    for (int32_t r = 120; r < 150; ++r)
        for (int32_t c = 0; c < 400; ++c)
            code.fixture.image.at(r, c) = 200;
    drawBars(code.fixture.image, linearSymbolNamed(symbol).widths, 100, 3, 120, 149);
}

TEST(GradingLinesTest, EveryLineThatReadsTheCodeIsRecorded) {
    ReadCode code;
    ASSERT_TRUE(code.confirm());
    EXPECT_EQ(code.selected, 4);
    for (int32_t i = 0; i < kGradedLines; ++i) {
        EXPECT_EQ(code.slot().grades[i].values[kDecodeValue], 4.0f) << i;
        if (i == code.selected)
            continue;
        const ScanLineRecord& r = code.slot().lines[i];
        EXPECT_EQ(std::string(r.text), "ABC") << i;
        EXPECT_EQ(r.checkValid, 1) << i;
        EXPECT_EQ(r.quietZoneMet, 1) << i;
        EXPECT_NEAR(r.x0, 100, 1) << i;
        EXPECT_NEAR(r.x1, code.last, 1) << i;
        EXPECT_EQ(r.y0, r.y1) << i;
    }
}

TEST(GradingLinesTest, ALineThatReadsAnotherTextRejectsTheCandidate) {
    ReadCode code;
    redrawBelow120(code, "code128_one_character"); // "A"
    EXPECT_FALSE(code.confirm());
}

TEST(GradingLinesTest, ALineReadOnlyASecondTimeThatReadsAnotherTextCountsAsReadingNothing) {
    // Codabar A1234B at 2 pixels a module on every row: blurred by a module,
    // its lines read only with their edges at their neighbourhood's level;
    // sharp, at once. The candidate's first read was another text.
    struct Case {
        const char* what;
        double sigma;
        bool confirmed;
    };
    const Case cases[] = {
        {"read at once: the other text rejects the candidate", 0.3, false},
        {"read only a second time: the line counts as reading nothing", 1.0, true},
    };
    for (const Case& c : cases) {
        EngineFixture fixture(200, 400);
        LinearDecoder& engine = fixture.engine;
        const std::vector<int32_t> greys = blurredGreys(linearSymbolNamed("codabar_a1234b").widths, 2.0, c.sigma, 60, 170);
        const int32_t columns = static_cast<int32_t>(greys.size());
        for (int32_t r = 0; r < 200; ++r)
            for (int32_t k = 0; k < columns; ++k)
                fixture.image.at(r, 50 + k) = static_cast<uint8_t>(greys[k]);
        // The symbol's bars from column 74 (12 modules in) to 24 pixels before its end.
        int32_t selected = startCandidate(engine, kCodabar, 50 + 24, 50 + columns - 25, "B98765A");
        engine.active.grading = 0;
        EXPECT_EQ(engine.gradeAndConfirmLines(20, selected, 24, 24), c.confirmed) << c.what;
        if (!c.confirmed)
            continue;
        for (int32_t i = 0; i < kGradedLines; ++i) {
            if (i == selected)
                continue;
            EXPECT_EQ(engine.grading.slots[0].grades[i].values[kDecodeValue], 0.0f) << c.what << ", line " << i;
        }
    }
}

TEST(GradingLinesTest, ALineThatReadsNothingOnlyLowersTheGrades) {
    ReadCode code(110); // no bars below row 110: lines 6 to 9 cross nothing
    ASSERT_TRUE(code.confirm(1));
    for (int32_t i = 0; i < kGradedLines; ++i)
        EXPECT_EQ(code.slot().grades[i].values[kDecodeValue], i <= 5 ? 4.0f : 0.0f) << i;
    // Six of ten lines read (the read line among them).
    EXPECT_FLOAT_EQ(code.slot().symbol.values[kDecodeValue], 2.4f);
    EXPECT_EQ(code.slot().lines[8].x0, -1) << "not recorded";
}

TEST(GradingLinesTest, ALineWithAGoodCheckReplacesAFirstReadWhoseCheckFailed) {
    ReadCode code;
    // Above row 120 the check character is wrong, as on the read line.
    for (int32_t r = 50; r < 120; ++r)
        for (int32_t c = 0; c < 400; ++c)
            code.fixture.image.at(r, c) = 200;
    drawBars(code.fixture.image, linearSymbolNamed("code128_wrong_check").widths, 100, 3, 50, 119);
    code.fixture.engine.search.firstRead.checkValid = 0;
    ASSERT_TRUE(code.confirm());
    // Line 7 (row 122) is the first with a good check: it becomes the code's
    // line, and what was read before it is forgotten.
    EXPECT_EQ(code.selected, 7);
    EXPECT_EQ(code.slot().selectedLine, 7);
    EXPECT_EQ(code.fixture.engine.search.firstRead.checkValid, 1);
    EXPECT_EQ(std::string(code.fixture.engine.slots[0].text), "ABC");
    for (int32_t i = 0; i < kGradedLines; ++i) {
        EXPECT_EQ(code.slot().grades[i].values[kDecodeValue], i >= 7 ? 4.0f : 0.0f) << i;
        EXPECT_EQ(code.slot().lines[i].checkValid, i >= 7 ? 1 : 0) << i;
    }
}

TEST(GradingLinesTest, ALineWhoseCheckFailsAfterAGoodFirstReadCountsAsNotRead) {
    ReadCode code;
    redrawBelow120(code, "code128_wrong_check");
    ASSERT_TRUE(code.confirm());
    for (int32_t i = 0; i < kGradedLines; ++i) {
        if (i == code.selected)
            continue;
        const bool wrongCheck = 59 + 9 * i >= 120;
        EXPECT_EQ(code.slot().grades[i].values[kDecodeValue], wrongCheck ? 0.0f : 4.0f) << i;
        EXPECT_EQ(code.slot().lines[i].x0 == -1, wrongCheck) << i;
    }
}

TEST(GradingLinesTest, TheTimeLimitEndsTheLines) {
    ReadCode code;
    code.fixture.startTimed(2);
    fakeTickCount = 5000;
    EXPECT_FALSE(code.confirm());
    EXPECT_EQ(code.fixture.engine.timedOut, 1);
}

} // namespace
