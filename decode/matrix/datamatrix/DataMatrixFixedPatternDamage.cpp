#include "decode/matrix/datamatrix/DataMatrixFixedPatternDamage.h"

#include "decode/GradeScale.h"
#include "decode/matrix/datamatrix/DataMatrixSampling.h"

#include <algorithm>
#include <cstdlib>

namespace DataMatrix {

namespace {

constexpr int32_t kVerticalArm = 0;
constexpr int32_t kHorizontalArm = 1;
constexpr int32_t kQuietZoneOfVerticalArm = 2;
constexpr int32_t kQuietZoneOfHorizontalArm = 3;
constexpr int32_t kClockTracks = 4;
constexpr int32_t kClasses = 5; // worst first
constexpr int32_t kLeastGradedGrid = 7;
constexpr int32_t kBrokenArmGap = 4;
constexpr int32_t kClockWindow = 5;
constexpr int32_t kLeastClockMatches = 3;
constexpr int32_t kMostModulationDistance = 64;

// Distances from the expected grey value, worst class first.
int32_t distanceClass(int32_t distance) {
    if (distance > 101)
        return 0;
    if (distance >= 90)
        return 1;
    if (distance >= 77)
        return 2;
    return distance >= 65 ? 3 : 4;
}

struct ClassCounts {
    int32_t counts[kClasses];
};

// Going through levels 1 to 4, the modules of the worse classes
// accumulate; a level grades by their share of the segment.
int32_t segmentGrade(const ClassCounts& classes, int32_t modules) {
    int32_t best = 0;
    int32_t accumulated = 0;
    for (int32_t level = 1; level <= 4; ++level) {
        accumulated += classes.counts[level - 1];
        int32_t grade = 0;
        if (accumulated == 0)
            grade = 4;
        else if (accumulated <= 0.09 * modules)
            grade = 3;
        else if (accumulated <= 0.13 * modules)
            grade = 2;
        else if (accumulated <= 0.17 * modules)
            grade = 1;
        best = std::max(best, std::min(level, grade));
    }
    return best;
}

// A module off the image reads as the symbol's colour.
int32_t moduleGrey(const DataMatrixDecoder& engine, int32_t r, int32_t k) {
    int32_t value = 0;
    return sampleModule(engine, r, k, value) ? value : engine.polarity;
}

int32_t quietZoneGrade(const DataMatrixDecoder& engine, bool besideVerticalArm, int32_t modules) {
    ClassCounts classes{};
    for (int32_t i = 0; i < modules; ++i) {
        const int32_t grey = besideVerticalArm ? moduleGrey(engine, i, -1) : moduleGrey(engine, -1, i);
        ++classes.counts[distanceClass(std::abs(grey - engine.polarityComplement))];
    }
    return segmentGrade(classes, modules);
}

// One line of the symbol's grid, a row (along) or a column.
struct GridLine {
    bool isRow;
    int32_t index;
};

int32_t lineGrey(const DataMatrixDecoder& engine, GridLine line, int32_t i) {
    return line.isRow ? moduleGrey(engine, line.index, i) : moduleGrey(engine, i, line.index);
}

// The solid arm along the line: its grade, 0 when two of its modules
// within a few of each other read as background.
int32_t armGrade(const DataMatrixDecoder& engine, GridLine line, int32_t modules) {
    ClassCounts classes{};
    int32_t lastWorst = -kBrokenArmGap;
    bool broken = false;
    for (int32_t i = 0; i < modules; ++i) {
        const int32_t worstness = distanceClass(std::abs(lineGrey(engine, line, i) - engine.polarity));
        ++classes.counts[worstness];
        if (worstness == 0) {
            broken = broken || i - lastWorst < kBrokenArmGap;
            lastWorst = i;
        }
    }
    return broken ? 0 : segmentGrade(classes, modules);
}

// Whether the alternating line keeps its pattern: every five modules in a
// row must mostly read as expected.
bool clockHolds(const DataMatrixDecoder& engine, GridLine line, int32_t modules) {
    for (int32_t k = kClockWindow - 1; k < modules; ++k) {
        const int32_t expected = k % 2 == 0 ? engine.polarity : engine.polarityComplement;
        int32_t matches = 0;
        for (int32_t back = 0; back < kClockWindow; ++back) {
            const int32_t distance = std::abs(lineGrey(engine, line, k - back) - expected);
            matches += (back % 2 == 0 ? distance <= 127 : distance >= 128) ? 1 : 0;
        }
        if (matches < kLeastClockMatches)
            return false;
    }
    return true;
}

// An arm and the alternating lines at the edge of each data region across
// it. False on a time-out.
bool gradeArmAndClocks(DataMatrixDecoder& engine, bool rowsOfTheArm, int32_t regionSide,
                       bool& clocksHold) {
    const Candidate& candidate = engine.candidate;
    const int32_t lines = rowsOfTheArm ? candidate.rows : candidate.columns;
    const int32_t along = rowsOfTheArm ? candidate.columns : candidate.rows;
    for (int32_t g = 0; g <= lines; g += regionSide + 2) {
        if (engine.timer.checkpoint())
            return false;
        if (g == 0) {
            engine.segmentGrades[rowsOfTheArm ? kHorizontalArm : kVerticalArm] =
                armGrade(engine, {rowsOfTheArm, 0}, along);
        } else if (clocksHold) {
            clocksHold = clockHolds(engine, {rowsOfTheArm, g - 1}, along);
        }
    }
    return true;
}

// Modulation in percent, worst class first: below 20, then steps of 10
// up to 50 and more.
int32_t modulationClass(int32_t percent) {
    return std::clamp(percent / 10 - 1, 0, kClasses - 1);
}

// The reserve left, in whole percent of the capacity, graded at least.
int32_t modulationLevelGrade(int32_t reserve, int32_t capacity) {
    return GradeScale::gradeAtLeast(100 * reserve / capacity, {62, 50, 37, 25});
}

// Codewords whose weakest module lies near the mid grey use up the error
// correction's capacity, level by level.
int32_t modulationGrade(const DataMatrixDecoder& engine, int32_t capacity) {
    const SymbolContext& symbol = *engine.symbol;
    ClassCounts classes{};
    for (int32_t i = 0; i < symbol.codewordCount; ++i) {
        int32_t weakest = kMostModulationDistance;
        for (const ModulePosition& module : symbol.modules[i])
            weakest = std::min(weakest,
                               std::abs(engine.moduleGrey[module.row * kGridStride + module.column] - 128));
        ++classes.counts[modulationClass(weakest * 100 / 128)];
    }
    if (capacity <= 0)
        return 0;
    int32_t best = 0;
    int32_t used = 0;
    for (int32_t level = 1; level <= 4; ++level) {
        used += classes.counts[level - 1];
        const int32_t reserve = capacity - used;
        if (reserve < 0)
            break;
        best = std::max(best, std::min(level, modulationLevelGrade(reserve, capacity)));
    }
    return best;
}

} // namespace

bool gradeFixedPattern(DataMatrixDecoder& engine, bool decoded) {
    std::fill(engine.segmentGrades, engine.segmentGrades + kFixedPatternSegments, 0);
    engine.modulationGrade = 0;
    const Candidate& candidate = engine.candidate;
    const SymbolSize* size = findSymbolSize(candidate.rows, candidate.columns);
    if (candidate.rows < kLeastGradedGrid || candidate.columns < kLeastGradedGrid || size == nullptr)
        return true;
    engine.segmentGrades[kQuietZoneOfVerticalArm] = quietZoneGrade(engine, true, candidate.rows);
    engine.segmentGrades[kQuietZoneOfHorizontalArm] =
        quietZoneGrade(engine, false, candidate.columns);
    bool clocksHold = true;
    if (!gradeArmAndClocks(engine, true, size->regionRows, clocksHold) ||
        !gradeArmAndClocks(engine, false, size->regionColumns, clocksHold))
        return false;
    engine.segmentGrades[kClockTracks] = clocksHold ? 4 : 0;
    if (decoded)
        engine.modulationGrade = modulationGrade(engine, size->errorPerBlock / 2 * size->blocks);
    return true;
}

} // namespace DataMatrix
