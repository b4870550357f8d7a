/*
 * Measures the print quality of the engine's current candidate, turns the measurements into grades
 * from 0 to 4 and keeps the lowest as the overall grade. The helpers read the result corners, the
 * transform, the tile levels and the image, and the grading mask decides which of them measure
 * anything. The fixed-pattern step leaves its grades in the engine, from where they are copied
 * into the quality record. The timer is polled between steps, and a time-out ends the grading with
 * false and a partly filled record.
 */
#include "decode/matrix/datamatrix/DataMatrixGrading.h"

#include "decode/GradeScale.h"
#include "decode/matrix/datamatrix/DataMatrixFixedPatternDamage.h"
#include "decode/matrix/datamatrix/DataMatrixLineSampling.h"
#include "decode/matrix/datamatrix/DataMatrixSampling.h"

#include <algorithm>
#include <cmath>

namespace DataMatrix {

namespace {

constexpr float kNotTaken = -1.0f;
// Like the value for a measurement not taken this is negative and so grades 0, but it stays
// distinguishable in the record.
constexpr float kGridTooSmall = -100.0f;
constexpr int32_t kLeastGradedGrid = 7;
constexpr int32_t kContrastLattice = 20;
constexpr int32_t kLeastPrintGrowthLine = 11;

using GradeScale::gradeAtLeast;
using GradeScale::hundredthsFloorHalfUp;
using GradeScale::hundredthsNearest;

// A grade from a value against the upper bounds (exclusive) of grades 4,
// 3, 2 and 1; negative values (not measured) grade 0.
int32_t gradeBelowIfMeasured(int32_t value, const GradeScale::Bounds<int32_t>& bounds) {
    // Without this check a negative value would lie below the first bound and earn grade 4.
    if (value < 0)
        return 0;
    return GradeScale::gradeBelow(value, bounds);
}

bool gridAtLeast(const Candidate& candidate, int32_t side) {
    return candidate.rows >= side && candidate.columns >= side;
}

// Rows and columns as fitted: a mirrored reading transposed them.
int32_t fittedRows(const Candidate& candidate) {
    // The corners and the transform are used in their fitted order, so lengths along them need the
    // fitted counts. A 12 x 26 grid read mirrored is stored as 26 x 12, and this returns 12 again.
    return candidate.mirrored ? candidate.columns : candidate.rows;
}

int32_t fittedColumns(const Candidate& candidate) {
    return candidate.mirrored ? candidate.rows : candidate.columns;
}

float axialNonuniformity(const DataMatrixDecoder& engine) {
    const Candidate& candidate = engine.candidate;
    if (!(engine.config.gradingMask & kGradeAxialNonuniformity) ||
        !gridAtLeast(candidate, kLeastGradedGrid + 1))
        return kNotTaken;
    const Point* c = candidate.result;
    // Pixels a module along the two arms: c1-c0 spans the rows, c1-c2 the columns. Pitches of 10
    // and 11 pixels give 1 / 10.5, about 0.095, which falls under the bound of 11 hundredths and
    // grades 2.
    const float x = length(c[0] - c[1]) / fittedRows(candidate);
    const float y = length(c[2] - c[1]) / fittedColumns(candidate);
    // Modules smaller than a pixel are not measured, which also keeps the divisor below above
    // zero.
    if (x < 1.0f || y < 1.0f)
        return kNotTaken;
    return std::fabs(x - y) / ((x + y) / 2);
}

// Darkest and brightest tile over a lattice of points spread across the
// symbol.
float symbolContrast(const DataMatrixDecoder& engine) {
    if (!(engine.config.gradingMask & kGradeSymbolContrast))
        return 0.0f;
    const TileGrid& grid = engine.tileGrid;
    const Point* c = engine.candidate.result;
    int32_t corners[4][2];
    for (int32_t i = 0; i < 4; ++i)
        corners[i][0] = static_cast<int32_t>(c[i].row), corners[i][1] = static_cast<int32_t>(c[i].column);
    int32_t darkest = 255;
    int32_t brightest = 0;
    bool found = false;
    for (int32_t i = 0; i <= kContrastLattice; ++i) {
        int32_t first[2], second[2];
        for (int32_t a = 0; a < 2; ++a) {
            // One point runs from c1 to c0 and the other from c2 to c3, so the inner loop crosses
            // the symbol between two opposite sides. With both ends included this visits 21 x 21
            // points.
            first[a] = corners[1][a] + (corners[0][a] - corners[1][a]) * i / kContrastLattice;
            second[a] = corners[2][a] + (corners[3][a] - corners[2][a]) * i / kContrastLattice;
        }
        for (int32_t j = 0; j <= kContrastLattice; ++j) {
            const int32_t row = second[0] + (first[0] - second[0]) * j / kContrastLattice;
            const int32_t column = second[1] + (first[1] - second[1]) * j / kContrastLattice;
            // Corners may lie outside the image; their points then count for the nearest tile at
            // its edge.
            const int32_t tileRow = std::clamp(row / grid.size, 0, grid.rows - 1);
            const int32_t tileColumn = std::clamp(column / grid.size, 0, grid.columns - 1);
            const Tile& tile = grid.tiles[tileRow * grid.columns + tileColumn];
            // A tile without a spread of grey levels must not move the extremes.
            if (tile.minimum >= tile.maximum)
                continue;
            darkest = std::min<int32_t>(darkest, tile.minimum);
            brightest = std::max<int32_t>(brightest, tile.maximum);
            found = true;
        }
    }
    // Levels of 30 and 226 give 200 * 100 / 256 = 78, which is grade 4. Without a usable tile the
    // result is 1, far below the lowest bound of 20.
    return found ? static_cast<float>((brightest - darkest + 4) * 100 / 256) : 1.0f;
}

// The largest deviation, in modules, of the clock-track edges' module
// positions from straight lines between segment ends.
float gridNonuniformity(DataMatrixDecoder& engine) {
    const Candidate& candidate = engine.candidate;
    if (!(engine.config.gradingMask & kGradeGridAndPattern))
        return kNotTaken;
    if (!gridAtLeast(candidate, kLeastGradedGrid))
        return kGridTooSmall;
    const Transform& t = candidate.transform;
    const float u0 = candidate.uOffset, v0 = candidate.vOffset;
    float largest = 0;
    for (int32_t edge = 0; edge < 2; ++edge) {
        const int32_t modules = edge == 0 ? fittedRows(candidate) : fittedColumns(candidate);
        // Larger symbols are measured in pieces: 26 modules make one segment, 52 make two of 26
        // and 144 make four of 36.
        const int32_t segments = modules < 32 ? 1 : modules < 120 ? 2 : 4;
        const int32_t perSegment = modules / segments;
        // Edge 0 runs along u = 1 up v, edge 1 along v = 0 back down u.
        const auto at = [&](int32_t position) {
            const float share = static_cast<float>(position) / modules;
            // Both edges start at c3, where the clock tracks meet. A perspective map keeps lines
            // straight, so the deviation found below comes from modules spaced unevenly along the
            // edge, not from a bend in it.
            return edge == 0 ? mapToImage(t, 1 + u0, v0 + share) : mapToImage(t, 1 + u0 - share, v0);
        };
        for (int32_t s = 0; s < segments; ++s) {
            const Point start = at(s * perSegment);
            const Point end = at((s + 1) * perSegment);
            const float module = length(end - start) / perSegment;
            // A segment whose ends coincide is skipped, as its module length of zero would be a
            // divisor.
            for (int32_t k = 1; k < perSegment && module > 0; ++k) {
                const Point straight = start + (end - start) * (static_cast<float>(k) / perSegment);
                largest = std::max(largest, length(at(s * perSegment + k) - straight) / module);
            }
            // The 0 returned here is not graded, since the caller polls the timer again before it
            // uses the value.
            if (engine.timer.checkpoint())
                return 0.0f;
        }
    }
    return largest;
}

// Dark share of the clock track from the corner where the tracks meet to
// its other end, against the half it should be.
float printGrowth(const DataMatrixDecoder& engine, bool vertical) {
    const Candidate& candidate = engine.candidate;
    const int32_t rows = candidate.rows;
    const int32_t columns = candidate.columns;
    // The last row and column meet at c3, the corner shared by the clock tracks.
    const Point from = moduleCentreInImage(engine, rows - 1, columns - 1);
    const Point to = vertical ? moduleCentreInImage(engine, 0, columns - 1)
                              : moduleCentreInImage(engine, rows - 1, 0);
    const int32_t samples = static_cast<int32_t>(length(to - from));
    int32_t dark = 0;
    if (samples >= kLeastPrintGrowthLine) {
        dark = countAlongLine(engine, from, to - from, samples, 0, 127);
        // For light modules the count is turned round, so the share is that of the symbol's colour
        // in either polarity.
        if (engine.polarity == kLightModules)
            dark = samples - dark;
    }
    // An even split gives 0, and 65 in 100 gives 1. A line under 11 samples is not counted and
    // comes out at -50 / 15, about -3.3.
    return (100.0f * dark / std::max(samples, 1) - 50) / 15;
}

void takeGrade(float& field, int32_t grade, int32_t& overall) {
    field = static_cast<float>(grade);
    // The overall grade can only fall, so the order in which grades are taken does not matter.
    overall = std::min(overall, grade);
}

} // namespace

bool gradeSymbol(DataMatrixDecoder& engine, DataMatrixQuality& q, bool decoded) {
    const Candidate& candidate = engine.candidate;
    const int32_t mask = engine.config.gradingMask;
    int32_t overall = 4;
    if (engine.timer.checkpoint())
        return false;
    q.axialNonuniformity = axialNonuniformity(engine);
    takeGrade(q.axialNonuniformityGrade,
              gradeBelowIfMeasured(hundredthsFloorHalfUp(q.axialNonuniformity), {7, 9, 11, 13}),
              overall);
    if (engine.timer.checkpoint())
        return false;
    q.symbolContrast = symbolContrast(engine);
    takeGrade(q.symbolContrastGrade,
              gradeAtLeast(static_cast<int32_t>(q.symbolContrast), {70, 55, 40, 20}), overall);
    if (engine.timer.checkpoint())
        return false;
    // With an empty mask the fields further down are left as they were.
    if (mask == 0) {
        q.decodeGrade = 0;
        q.overallGrade = 0;
        return true;
    }
    // A symbol that did not decode has no error correction left.
    q.unusedErrorCorrection = !gridAtLeast(candidate, kLeastGradedGrid)
                                  ? kNotTaken
                                  : decoded ? engine.symbol->unusedErrorCorrection : 0.0f;
    takeGrade(q.unusedErrorCorrectionGrade,
              gradeAtLeast(hundredthsNearest(q.unusedErrorCorrection), {62, 50, 37, 25}), overall);
    q.gridNonuniformity = gridNonuniformity(engine);
    if (engine.timer.checkpoint())
        return false;
    takeGrade(q.gridNonuniformityGrade,
              gradeBelowIfMeasured(hundredthsNearest(q.gridNonuniformity), {39, 51, 64, 76}),
              overall);
    // Print growth is reported only; it takes no grade and leaves the overall grade alone.
    if (!(mask & kGradePrintGrowth)) {
        q.printGrowthVertical = q.printGrowthHorizontal = kNotTaken;
    } else if (!gridAtLeast(candidate, kLeastGradedGrid)) {
        q.printGrowthVertical = q.printGrowthHorizontal = kGridTooSmall;
    } else {
        q.printGrowthVertical = printGrowth(engine, true);
        q.printGrowthHorizontal = printGrowth(engine, false);
    }
    if (engine.timer.checkpoint())
        return false;
    // Without this bit the modulation and fixed-pattern fields are not written. The grid
    // nonuniformity above depends on the same bit, so the overall grade is already 0 then.
    if (mask & kGradeGridAndPattern) {
        // This call has to come first: it fills the modulation and segment grades read below.
        if (!gradeFixedPattern(engine, decoded) || engine.timer.checkpoint())
            return false;
        takeGrade(q.modulationGrade, engine.modulationGrade, overall);
        const int32_t* segments = engine.segmentGrades;
        float sum = 0;
        for (int32_t i = 0; i < kFixedPatternSegments; ++i)
            sum += static_cast<float>(segments[i]);
        q.fixedPatternAverage = sum / kFixedPatternSegments;
        const int32_t worstSegment = *std::min_element(segments, segments + kFixedPatternSegments);
        const int32_t averageGrade =
            gradeAtLeast(hundredthsNearest(q.fixedPatternAverage), {400, 350, 300, 250});
        // Both limits are needed. Segments 4, 3, 3, 3, 3 average 3.2, which grades 2 although the
        // worst is 3; segments 4, 4, 4, 4, 0 have the same average, but the worst pulls the grade
        // to 0.
        takeGrade(q.fixedPatternDamageGrade, std::min(averageGrade, worstSegment), overall);
    }
    q.decodeGrade = decoded ? 4.0f : 0.0f;
    // A failed decode overrides whatever the single measurements earned.
    if (!decoded)
        overall = 0;
    q.overallGrade = static_cast<float>(overall);
    return true;
}

} // namespace DataMatrix
