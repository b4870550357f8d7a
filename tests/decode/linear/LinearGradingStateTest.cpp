/*
 * Checks how scan lines are measured, graded and weighed into a verdict on a candidate. Element
 * extremes go through measureScan to give measures, gradeScan turns these into grades from 0 to 4,
 * and addLinearScan or addPostalScan carry a line through to the symbol grades. The verdict tests
 * skip the profile: they record which lines read the text and ask verifyCandidate. All of this
 * works on the slot opened by beginSlot, which therefore has to be called first.
 */
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A line whose every measure grades 4.
constexpr float kPerfect[kGradeRecordValues] = {4.0f, 80.0f, 5.0f, 85.0f, 45.0f, 80.0f, 1.0f, 0.0f, 1.0f};

// Returns the engine's own grading state, not a copy, so the reference is good only while the
// fixture lives. Callers that reuse one fixture count on beginSlot to drop what the case before
// left in slot 0.
LinearGradingState& freshSlot(EngineFixture& fixture) {
    LinearGradingState& grading = fixture.engine.grading;
    grading.beginSlot(0);
    return grading;
}

// Grades a line that is perfect but for one measure, so a lower grade can come only from that
// measure. Index picks the measure to spoil and graded the grade to return.
float gradeWith(EngineFixture& fixture, int32_t index, float value, int32_t graded) {
    LinearGradingState& grading = freshSlot(fixture);
    float* m = grading.current().measures[0].values;
    // The copy has to come before the single value is set, or it would overwrite it.
    std::copy(kPerfect, kPerfect + kGradeRecordValues, m);
    m[index] = value;
    grading.gradeScan(0);
    return grading.current().grades[0].values[graded];
}

TEST(LinearGradingStateTest, GradesEachMeasureAtTheStandardsLimits) {
    struct Case {
        const char* what;
        // Measures and grades share their index, so the same constant spoils the measure and reads
        // its grade.
        int32_t measure;
        float value;
        float grade;
    };
    // ISO/IEC 15416: SC 70/55/40/20 %, MOD 0.70/0.60/0.50/0.40, defects
    // 0.15/0.20/0.25/0.30, decodability 0.62/0.50/0.37/0.25, ECmin 15 %.
    const Case cases[] = {
        {"ECmin 15.00 %", kEdgeContrastMin, 15.0f, 4},   {"ECmin 14.99 %", kEdgeContrastMin, 14.99f, 0},
        {"ECmin 14.995 % rounds up", kEdgeContrastMin, 14.996f, 4},
        {"SC 70 %", kSymbolContrast, 70.0f, 4},          {"SC 69.99 %", kSymbolContrast, 69.99f, 3},
        {"SC 55 %", kSymbolContrast, 55.0f, 3},          {"SC 40 %", kSymbolContrast, 40.0f, 2},
        {"SC 39.99 %", kSymbolContrast, 39.99f, 1},      {"SC 20 %", kSymbolContrast, 20.0f, 1},
        {"SC 19.99 %", kSymbolContrast, 19.99f, 0},      {"MOD 0.70", kModulation, 0.70f, 4},
        {"MOD 0.69", kModulation, 0.69f, 3},             {"MOD 0.50", kModulation, 0.50f, 2},
        {"MOD 0.40", kModulation, 0.40f, 1},             {"MOD 0.39", kModulation, 0.39f, 0},
        {"defects 0.15", kDefects, 0.15f, 4},            {"defects 0.16", kDefects, 0.16f, 3},
        {"defects 0.25", kDefects, 0.25f, 2},            {"defects 0.30", kDefects, 0.30f, 1},
        {"defects 0.31", kDefects, 0.31f, 0},            {"decodability 0.62", kDecodability, 0.62f, 4},
        {"decodability 0.61", kDecodability, 0.61f, 3},  {"decodability 0.37", kDecodability, 0.37f, 2},
        {"decodability 0.25", kDecodability, 0.25f, 1},  {"decodability 0.24", kDecodability, 0.24f, 0},
        {"Rmin half of Rmax", kReflectanceMin, 42.5f, 4}, {"Rmin above half of Rmax", kReflectanceMin, 42.51f, 0},
        {"not decoded", kDecodeValue, 0.0f, 0},
    };
    // The limits themselves belong to the better grade: SC 70 gives 4 and 69.99 gives 3. Rmin is
    // held against half of the Rmax of 85 in the perfect line, so 42.5 still passes and 42.51
    // drops straight to 0.
    EngineFixture fixture;
    for (const Case& c : cases) {
        EXPECT_EQ(gradeWith(fixture, c.measure, c.value, c.measure), c.grade) << c.what;
        // The scan grade is the lowest grade.
        EXPECT_EQ(fixture.engine.grading.current().grades[0].values[kScanGrade], c.grade) << c.what;
    }
}

// The rounding decides the grade: 39.996 becomes 40.00 and earns 2, where the unrounded value
// would fall below the limit of 40 and earn 1.
TEST(LinearGradingStateTest, GradedMeasuresAreKeptAtTwoDecimals) {
    EngineFixture fixture;
    gradeWith(fixture, kSymbolContrast, 39.996f, kSymbolContrast);
    const float* m = fixture.engine.grading.current().measures[0].values;
    // gradeScan writes the rounded value back into the measures, so what is reported agrees with
    // the grade.
    EXPECT_FLOAT_EQ(m[kSymbolContrast], 40.0f);
    EXPECT_EQ(fixture.engine.grading.current().grades[0].values[kSymbolContrast], 2.0f);
    // No grade for Rmax and the global threshold.
    EXPECT_EQ(fixture.engine.grading.current().grades[0].values[kReflectanceMax], 4.0f);
    // The measures without a grade of their own hold 4, which cannot pull down a scan grade taken
    // as the lowest.
    EXPECT_EQ(fixture.engine.grading.current().grades[0].values[kGlobalThreshold], 4.0f);
}

// Element extremes on the profile's scale (5 x grey): bars at the first
// values, spaces at the second.
void setElements(LinearGradingState& grading, int32_t rMin, int32_t rMax, const std::vector<int32_t>& extremes,
                 const std::vector<int32_t>& opposites) {
    // Stands in for a sampled profile: it fills just the fields that measureScan is tested on.
    // Opposites is read by the index of extremes and must be at least as long.
    grading.rMin = rMin;
    grading.rMax = rMax;
    grading.elementCount = static_cast<int32_t>(extremes.size());
    for (size_t i = 0; i < extremes.size(); ++i) {
        // Each entry is a position and a value. The positions only need to differ from element to
        // element, here by 10.
        grading.extremes[i] = {static_cast<int32_t>(10 * i), extremes[i]};
        grading.opposites[i] = {static_cast<int32_t>(10 * i), opposites[i]};
    }
}

// Full scale is 5 x 255 = 1275, so 100 is about 7.84 % and 1000 about 78.43 %. The result is not
// rounded, and it is compared with measures that have not been through gradeScan either.
float percent(int32_t value) {
    return static_cast<float>(value * 100.0 / 1275.0);
}

TEST(LinearGradingStateTest, MeasuresALineFromItsElementExtremes) {
    EngineFixture fixture;
    LinearGradingState& grading = freshSlot(fixture);
    // Quiet zone, bar, space, bar, space, bar, quiet zone; the space at 3
    // is greyed (least edge contrast, the first of two equal pairs wins) and
    // the bar at 4 has a light spot.
    setElements(grading, 100, 1100, {1100, 100, 1100, 700, 1100, 100, 1100},
                {1100, 100, 1100, 700, 400, 100, 1100});
    // The contrasts between neighbours are 1000, 1000, 400, 400, 1000, 1000. Within an element,
    // only number 4 has an opposite that differs from its extreme, 400 against 1100.
    grading.measureScan(kLineDecoded, 0.8f, 0);
    const float* m = grading.current().measures[0].values;
    EXPECT_EQ(m[kDecodeValue], 4.0f);
    EXPECT_FLOAT_EQ(m[kSymbolContrast], percent(1000));
    EXPECT_FLOAT_EQ(m[kReflectanceMin], percent(100));
    EXPECT_FLOAT_EQ(m[kReflectanceMax], percent(1100));
    // The threshold is the middle of the two reflectances, (100 + 1100) / 2 = 600.
    EXPECT_FLOAT_EQ(m[kGlobalThreshold], percent(600));
    EXPECT_FLOAT_EQ(m[kEdgeContrastMin], percent(400));
    EXPECT_FLOAT_EQ(m[kEdgeContrastDark], percent(700));
    EXPECT_FLOAT_EQ(m[kEdgeContrastLight], percent(1100));
    // Pairs 2 and 3 both have a contrast of 400. The first is kept, so a later pair has to be
    // strictly smaller to replace it.
    EXPECT_EQ(grading.edgeContrastPair, 2);
    // Least edge contrast over symbol contrast, 400 / 1000.
    EXPECT_FLOAT_EQ(m[kModulation], 0.4f);
    EXPECT_FLOAT_EQ(m[kNonuniformityMax], percent(700));
    EXPECT_EQ(grading.nonuniformElement, 4);
    // Largest nonuniformity over symbol contrast, 700 / 1000.
    EXPECT_FLOAT_EQ(m[kDefects], 0.7f);
    EXPECT_FLOAT_EQ(m[kDecodability], 0.8f);
}

TEST(LinearGradingStateTest, AFlatProfileDividesByOneNotZero) {
    EngineFixture fixture;
    LinearGradingState& grading = freshSlot(fixture);
    // With rMin equal to rMax the symbol contrast is 0. Dividing by it would turn modulation and
    // defects into NaN, which compares equal to nothing; a divisor of 1 gives 0 for both.
    setElements(grading, 500, 500, {500, 500, 500}, {500, 500, 500});
    grading.measureScan(kLineNotDecoded, -1.0f, 0);
    const float* m = grading.current().measures[0].values;
    EXPECT_EQ(m[kModulation], 0.0f);
    EXPECT_EQ(m[kDefects], 0.0f);
    EXPECT_EQ(m[kDecodeValue], 0.0f);
}

// A clean profile: bars at 5 % and spaces at 85 % of full scale.
void setCleanElements(LinearGradingState& grading) {
    // Every neighbouring pair differs by 1020, the whole symbol contrast, which is 80 % of full
    // scale. Modulation is thus 1 and defects 0, and a decoded line with decodability 1 grades 4
    // throughout.
    setElements(grading, 64, 1084, {1084, 64, 1084, 64, 1084}, {1084, 64, 1084, 64, 1084});
}

TEST(LinearGradingStateTest, SymbolGradesAreTheMeanOverTenLines) {
    struct Case {
        const char* what;
        int32_t decoded;     // lines 0 .. decoded-1 read, the others profiled but not read
        // An unread line adds 0 to the mean whether or not it had a profile, so both cases with
        // six lines read expect the same 6 x 4 / 10 = 2.4.
        int32_t unprofiled;  // of those, the last ones had no profile
        float symbolGrade;
    };
    const Case cases[] = {
        {"all ten read", 10, 0, 4.0f},
        {"six of ten read", 6, 0, 2.4f},
        {"six read, four without a profile", 6, 4, 2.4f},
        {"one read", 1, 0, 0.4f},
    };
    for (const Case& c : cases) {
        EngineFixture fixture;
        LinearGradingState& grading = freshSlot(fixture);
        setCleanElements(grading);
        for (int32_t line = 0; line < kGradedLines; ++line) {
            const int32_t decode = line < c.decoded                      ? kLineDecoded
                                   : line >= kGradedLines - c.unprofiled ? kLineNotProfiled
                                                                         : kLineNotDecoded;
            grading.addLinearScan(decode, 1.0f, line);
        }
        const SymbolGrades& symbol = grading.current().symbol;
        EXPECT_FLOAT_EQ(symbol.values[kDecodeValue], c.symbolGrade) << c.what;
        EXPECT_FLOAT_EQ(symbol.values[kScanGrade], c.symbolGrade) << c.what;
        // The read lines are all alike, so the first of them stays selected; an equal line does
        // not take its place.
        EXPECT_EQ(grading.current().selectedLine, 0) << c.what;
    }
}

TEST(LinearGradingStateTest, APostalCodeIsGradedOnItsOneLine) {
    EngineFixture fixture;
    LinearGradingState& grading = freshSlot(fixture);
    setCleanElements(grading);
    // Unlike addLinearScan, the postal call takes no decodability. The grade is the one line's
    // own, 4 / 1 rather than 4 / 10.
    grading.addPostalScan(kLineDecoded, 0);
    const GradingSlot& slot = grading.current();
    EXPECT_EQ(slot.selectedLine, 0);
    // A perfect symbol reaches 4, not 0.4 as it would over ten lines.
    EXPECT_FLOAT_EQ(slot.symbol.values[kScanGrade], 4.0f);
    EXPECT_FLOAT_EQ(slot.symbol.values[kSymbolContrast], 4.0f);
    // Postal codes have no decodability.
    EXPECT_EQ(slot.measures[0].values[kDecodability], -1.0f);
    // -1 marks a measure that does not apply. It has to be left out when the lowest grade is
    // taken, or the scan grade above could not be 4.
    EXPECT_EQ(slot.grades[0].values[kDecodability], -1.0f);
    EXPECT_EQ(slot.symbol.values[kDecodability], -1.0f);
}

TEST(LinearGradingStateTest, LinesOutsideZeroToNineAreIgnored) {
    EngineFixture fixture;
    LinearGradingState& grading = freshSlot(fixture);
    setCleanElements(grading);
    // -1 and 10 lie just beside the valid range and 1000 far from it. Each of the three calls that
    // take a line number has to reject them itself, as an index like this would write outside the
    // ten records.
    for (const int32_t line : {-1, 10, 1000}) {
        grading.addLinearScan(kLineDecoded, 1.0f, line);
        grading.addPostalScan(kLineDecoded, line);
        grading.recordScanLine(line, 1, 1, 1, 2, 3, 4, "ABC", 3);
    }
    const GradingSlot& slot = grading.current();
    EXPECT_EQ(slot.selectedLine, kNoSelectedLine);
    // x0 is -1 in a record that has not been filled. An accepted call would have left the 1 passed
    // above in one of them.
    for (const ScanLineRecord& record : slot.lines)
        EXPECT_EQ(record.x0, -1);
    EXPECT_EQ(slot.symbol.values[kScanGrade], 0.0f);
}

TEST(LinearGradingStateTest, ALineTextLongerThanItsRoomIsCut) {
    EngineFixture fixture;
    LinearGradingState& grading = freshSlot(fixture);
    // The longest text a result can hold, with one place left for the terminator.
    const std::string text(kTextCapacity - 1, 'Q');
    grading.recordScanLine(3, 1, 0, 10, 20, 30, 40, text.c_str(), static_cast<int32_t>(text.size()));
    const ScanLineRecord& record = grading.current().lines[3];
    // The stored length is the cut one and the text is still terminated, so the two agree. The end
    // points are checked afterwards to show that the long text did not run over them.
    EXPECT_EQ(record.textLength, kLineTextCapacity - 1);
    EXPECT_EQ(std::string(record.text), std::string(kLineTextCapacity - 1, 'Q'));
    EXPECT_EQ(record.x0, 10);
    EXPECT_EQ(record.y1, 40);
}

// The lines of a candidate: the selected line and the others that read it,
// each a horizontal line 10 rows below the one before.
struct Lines {
    int32_t selected;
    std::vector<int32_t> others;
    int32_t textLength;
    int32_t height = 200; // the selected line's length
    // Holds for all lines, the selected one included, whereas othersCheckValid leaves the selected
    // line's check valid.
    bool quietZones = true;
    bool othersCheckValid = true;
};

// Builds a candidate from recorded lines alone, without profile or grades, and returns the verdict
// on it. The fallback stays in the fixture's grading state for the caller to look at.
int32_t verdictOf(EngineFixture& fixture, int32_t symbology, int32_t checkRequired, const Lines& lines,
                  int32_t barCount) {
    LinearGradingState& grading = freshSlot(fixture);
    // The fixture is shared between cases, and a fallback kept by the one before would look like
    // one kept by this.
    grading.clearFallback();
    const std::string text(static_cast<size_t>(lines.textLength), '7');
    auto record = [&](int32_t line, bool checkValid) {
        grading.addDecodeOnly(kLineDecoded, line);
        grading.recordScanLine(line, lines.quietZones ? 1 : 0, checkValid ? 1 : 0, 100, 50 + 10 * line,
                               100 + lines.height, 50 + 10 * line, text.c_str(), lines.textLength);
    };
    record(lines.selected, true);
    for (const int32_t line : lines.others)
        record(line, lines.othersCheckValid);
    return grading.verifyCandidate(symbology, checkRequired, CodeOutline{}, barCount);
}

TEST(LinearGradingStateTest, TheVerdictWeighsHowManyLinesReadTheCode) {
    struct Case {
        const char* what;
        int32_t symbology;
        int32_t checkRequired;
        Lines lines;
        int32_t barCount;
        // A failing verdict is a set of flags, so one candidate can carry several reasons at once.
        // A discarded candidate is negative and carries none.
        int32_t verdict;
        int32_t status; // of an accepted verdict
    };
    const Case cases[] = {
        {"4 Code 39 characters on two lines: 5 lines needed", kCode39, 0, {4, {6}, 4}, 20, kVerdictDiscard, 0},
        {"8 Code 39 characters on two lines far apart", kCode39, 0, {4, {6}, 8}, 20, kVerdictGood, kResultRead},
        {"8 characters on two neighbouring lines", kCode39, 0, {4, {5}, 8}, 20, kVerdictTooFewScans,
         kResultTooFewScans},
        {"no quiet zone on any line", kCode39, 0, {4, {6}, 8, 200, false}, 20, kVerdictNoQuietZone,
         kResultNoQuietZone},
        {"a confirming line's check failed, the check required", kCode39, 1, {4, {6}, 8, 200, true, false}, 20,
         kVerdictCheckFailed, kResultCheckFailed},
        {"the same, the check not required", kCode39, 0, {4, {6}, 8, 200, true, false}, 20, kVerdictGood, 0},
        {"read on one line only", kCode128, 1, {4, {}, 8}, 20, kVerdictDiscard, 0},
        {"a tiny code read on one line only", kCode128, 1, {4, {}, 8, 30}, 20, kVerdictTooFewScans,
         kResultTooFewScans},
        {"check, too few and no quiet zone: the check decides", kCode128, 1,
         {4, {5}, 8, 200, false, false}, 20, kVerdictCheckFailed | kVerdictTooFewScans | kVerdictNoQuietZone,
         kResultCheckFailed},
        {"too few and no quiet zone: too few decides", kCode128, 1, {4, {5}, 8, 200, false}, 20,
         kVerdictTooFewScans | kVerdictNoQuietZone, kResultTooFewScans},
        {"a GS1-128 read is kept with its modifier", kCode128 | (1 << kAimModifierShift), 1, {4, {5}, 8}, 20,
         kVerdictTooFewScans, kResultTooFewScans},
        {"2 Interleaved 2 of 5 digits without quiet zone", kInterleaved2of5, 0, {4, {6, 8, 2}, 2, 200, false}, 3,
         kVerdictDiscard, 0},
        {"11 Interleaved 2 of 5 digits need lines 3 apart", kInterleaved2of5, 0, {4, {6}, 11}, 20,
         kVerdictTooFewScans, kResultTooFewScans},
        {"the same 3 lines apart", kInterleaved2of5, 0, {4, {7}, 11}, 20, kVerdictGood, 0},
        {"a Pharmacode on one line only", kPharmacode, 1, {4, {}, 4, 30}, 20, kVerdictDiscard, 0},
        {"a Pharmacode of 13 bars on two lines far apart", kPharmacode, 1, {4, {6}, 4}, 13, kVerdictGood, 0},
        {"a Pharmacode of 12 bars on two lines", kPharmacode, 1, {4, {6}, 4}, 12, kVerdictTooFewScans,
         kResultTooFewScans},
        {"a Pharmacode of 8 bars on two lines", kPharmacode, 1, {4, {6}, 4}, 8, kVerdictDiscard, 0},
        {"a Pharmacode of 8 bars on five lines", kPharmacode, 1, {4, {0, 2, 6, 8, 9}, 4}, 8, kVerdictGood, 0},
        {"3 Codabar characters on one line of a tiny code", kCodabar, 0, {4, {}, 3, 30}, 20, kVerdictDiscard, 0},
        {"8 Codabar characters on one line of a tiny code", kCodabar, 0, {4, {}, 8, 30}, 20, kVerdictTooFewScans,
         kResultTooFewScans},
    };
    EngineFixture fixture;
    for (const Case& c : cases) {
        const int32_t verdict = verdictOf(fixture, c.symbology, c.checkRequired, c.lines, c.barCount);
        EXPECT_EQ(verdict, c.verdict) << c.what;
        if (verdict >= 0) {
            // When several flags are set, one status is reported: a failed check goes before too
            // few scans, and that before a missing quiet zone.
            EXPECT_EQ(statusOfVerdict(verdict), c.status) << c.what;
        }
        // A failing verdict is kept as the fallback candidate, nothing else is.
        const FallbackCandidate& fallback = fixture.engine.grading.fallback;
        // The fallback keeps the whole set of flags, not just the one that decides the status.
        EXPECT_EQ(fallback.flags, verdict > 0 ? verdict : 0) << c.what;
        // The symbology is kept with its modifier bits, as the GS1-128 case shows, and is -1 while
        // there is no fallback.
        EXPECT_EQ(fallback.symbology, verdict > 0 ? c.symbology : -1) << c.what;
    }
}

} // namespace
