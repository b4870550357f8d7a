/*
 * Rates the print quality of a decoded symbol, with grades from 4 (best) to 0 written into the
 * engine's grade array. gradeSymbol runs one measure after another and keeps the lowest grade as
 * the overall one. Modulation works on the samples stored in the work area, while the pattern,
 * grid, format and version measures probe the image again through the perspective transform held
 * by Grader. The results of sampling and decoding must therefore already stand in the work area. A
 * timeout in a measure is passed up at once and leaves the overall grade at 0.
 */
#include "decode/matrix/qr/QrGrading.h"

#include "decode/GradeScale.h"
#include "decode/matrix/qr/QrDecoder.h"
#include "decode/matrix/qr/QrFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Qr {

// gradeSymbol clears kGradeValueCount floats in the engine's array, so the two counts must stay
// equal.
static_assert(kGradeValueCount == kQrGradeValues, "one place for each value of a record");

namespace {

constexpr int32_t kLevels = 4;
// Margins of the four levels, in percent of the symbol contrast.
constexpr float kLevelMargins[kLevels] = {10.0f, 15.0f, 20.0f, 25.0f};
constexpr int32_t kModulationClasses = 5; // A, B, C, D, F
// A module margin of at least 0.5, 0.4, 0.3, 0.2 of the contrast is class A, B, C, D.
constexpr GradeScale::Bounds<float> kClassMargins = {0.5f, 0.4f, 0.3f, 0.2f};
constexpr int32_t kClassF = 4;
// modulationClass turns a grade into a class by subtracting it from kClassF, which works only
// while F is also the number of bounds.
static_assert(kClassF == GradeScale::kBoundedGrades, "class F is grade 0");
constexpr int32_t kQrTimingLine = 6;
constexpr int32_t kMicroTimingLine = 0;
constexpr int32_t kVersionBits = 18;

using GradeScale::gradeAtLeast;
using GradeScale::gradeAtMost;

// Contrast and reserve are graded in percent at least, the nonuniformities
// in hundredths at most.
constexpr GradeScale::Bounds<float> kContrastLimits = {70.0f, 55.0f, 40.0f, 20.0f};
constexpr GradeScale::Bounds<float> kReserveLimits = {62.0f, 50.0f, 37.0f, 25.0f};
constexpr GradeScale::Bounds<int32_t> kAxialLimits = {6, 8, 10, 12};
constexpr GradeScale::Bounds<int32_t> kGridLimits = {38, 50, 63, 75};

// Hundredths, rounded half up in float.
int32_t hundredths(float value) { return GradeScale::hundredthsHalfUp<float>(value); }

// A measure judged at four margin levels: its grade is the best of the
// level grades, each capped by its level (1 at 10 percent up to 4 at 25).
int32_t combineLevels(const int32_t (&levelGrades)[kLevels]) {
    // Level grades 4, 4, 2, 1 are capped to 1, 2, 2, 1, so the result is 2. A 4 needs a level
    // grade of 4 at the 25 percent margin.
    int32_t grade = 0;
    for (int32_t i = 0; i < kLevels; ++i)
        grade = std::max(grade, std::min(i + 1, levelGrades[i]));
    return grade;
}

// Modules below the margin of each level.
struct LevelCounts {
    int32_t below[kLevels] = {};

    // The counts are cumulative: a margin of 12 percent is counted at 15, 20 and 25 but not at 10.
    // A negative margin, on the wrong side of the mean, is counted at all four levels.
    void add(float marginPercent) {
        for (int32_t i = 0; i < kLevels; ++i)
            if (marginPercent < kLevelMargins[i])
                ++below[i];
    }
};

// 4, 3, 2, 1, 0 for 0, 1, 2, 3, 4 or more modules below each level.
int32_t gradeFewModules(const LevelCounts& counts) {
    // A single module with a margin of 12 percent gives level grades 4, 3, 3, 3, which
    // combineLevels turns into 3.
    int32_t grades[kLevels];
    for (int32_t i = 0; i < kLevels; ++i)
        grades[i] = 4 - std::min(counts.below[i], 4);
    return combineLevels(grades);
}

// What the measures share for one symbol. It holds references, so it must not outlive the engine,
// transform and work area. The contrast must be above 0 before marginPercent is called, as it
// divides by it; gradeSymbol returns early otherwise.
struct Grader {
    QrDecoder& engine;
    const PerspectiveTransform& transform;
    const QrWorkArea& work;
    float mean;
    float contrast;

    // The grey level at a position in module units (row, column), or false
    // outside the image or where the transform cannot be trusted.
    bool sample(float row, float column, int32_t& level) const {
        QrPoint p;
        // The transform takes the symbol as a unit square, column first. Positions below 0 or
        // beyond the size are allowed here, which is how gradeFinder reaches the quiet zone.
        if (!transform.map(column / work.size, row / work.size, p))
            return false;
        const QrPixel at = roundToPixel(p);
        if (!insideImage(at, engine.width, engine.height))
            return false;
        level = engine.rows[at.y][at.x];
        return true;
    }

    bool sampleModule(int32_t row, int32_t column, int32_t& level) const {
        // Half a module is added to probe the centre instead of the corner.
        return sample(row + 0.5f, column + 0.5f, level);
    }

    // How far a level lies on the side expected, in percent of the contrast.
    float marginPercent(int32_t level, bool dark) const {
        // Positive on the expected side of the mean. With mean 120 and contrast 200, a dark module
        // at level 100 has a margin of 10 percent, and one at 130 has -5.
        const float margin = dark ? mean - level : level - mean;
        return margin * 100.0f / contrast;
    }

    // A level exactly at the mean counts as damaged for dark and light modules alike.
    bool damaged(int32_t level, bool dark) const { return dark ? level >= mean : level <= mean; }
};

// Compares the two sides that meet at corner 1: lengths 100 and 110 give 10 / 105, about 0.095. A
// side shorter than one pixel yields -1, which also keeps the divisor above 0; gradeSymbol turns
// the negative value into grade 0.
float axialNonuniformity(const QrPoint* c) {
    const float a = distanceBetween(c[0], c[1]);
    const float b = distanceBetween(c[2], c[1]);
    if (a < 1.0f || b < 1.0f)
        return -1.0f;
    return std::fabs(a - b) / ((a + b) / 2.0f);
}

int32_t blockCount(const QrWorkArea& work) {
    return work.micro ? 1 : blockLayout(work.version, work.level).blockCount();
}

// The class, 0 (A) to 4 (F), is the margin's grade counted from the other end.
int32_t modulationClass(float margin) {
    return kClassF - gradeAtLeast(margin, kClassMargins);
}

// Codewords of the lower classes count as errors against the block's
// correction reserve. A block whose check codewords only detect errors (M1)
// has no reserve: its grade is its weakest codeword's class.
int32_t blockModulationGrade(const int32_t (&classes)[kModulationClasses], int32_t capacity) {
    if (capacity <= 0) {
        int32_t weakest = 0;
        for (int32_t c = 0; c < kModulationClasses; ++c)
            if (classes[c] > 0)
                weakest = c;
        // Classes A to F grade 4 to 0.
        return kClassF - weakest;
    }
    // Each step j treats the classes below grade j as errors and caps the grade at j. With
    // capacity 10 and 3 B, 2 C, 1 D and 1 F codewords, the errors are 1, 2, 4, 7 and the reserves
    // 90, 80, 60, 30 percent. That gives 1, 2, 3, 1, so the block grades 3. More F codewords than
    // the capacity leave it at 0.
    int32_t grade = 0;
    int32_t errors = classes[kClassF];
    for (int32_t j = 1; j <= 4 && errors <= capacity; ++j) {
        const float reserve = (capacity - errors) * 100.0f / capacity;
        grade = std::max(grade, std::min(j, gradeAtLeast(reserve, kReserveLimits)));
        errors += classes[kClassF - j];
    }
    return grade;
}

// Each codeword's margin is its weakest module's.
int32_t gradeModulation(const Grader& g) {
    const QrWorkArea& work = g.work;
    int32_t grade = 4;
    // Blocks are graded separately and the worst one counts, since one block's spare correction
    // cannot help another.
    for (int32_t b = 0; b < blockCount(work); ++b) {
        int32_t classes[kModulationClasses] = {};
        for (int32_t p = 0; p < work.codewordCount; ++p) {
            if (work.codewordBlocks[p] != b)
                continue;
            // Starts above the class A bound so that the first module replaces it in the usual
            // range. The margin is the distance from the mean relative to half the contrast: 30
            // levels at contrast 200 give 0.3, class C. Negative module entries are skipped.
            float weakest = 2.0f;
            for (int16_t module : work.codewordModules[p])
                if (module >= 0)
                    weakest = std::min(weakest, std::fabs(work.samples[module] - g.mean) * 2.0f / g.contrast);
            ++classes[modulationClass(weakest)];
        }
        grade = std::min(grade, blockModulationGrade(classes, work.blockCapacity));
        if (g.engine.timer->checkpoint(669))
            return kQrTimedOut;
    }
    return grade;
}

// Without a correction reserve (M1) nothing is left unused only when
// something needed correcting.
int32_t gradeUnusedCorrection(const QrWorkArea& work, float& unused) {
    const int32_t capacity = work.blockCapacity;
    const int32_t largest = work.largestBlockCorrections;
    float u = 0.0f;
    // With capacity 10 and 4 corrections in the worst block, 0.6 is unused, which grades 3. A
    // negative correction count leaves 0.
    if (largest >= 0)
        u = capacity > 0 ? 1.0f - static_cast<float>(largest) / capacity : (largest == 0 ? 1.0f : 0.0f);
    // The grade is taken from the rounded value, so that it agrees with the number reported.
    const int32_t v = hundredths(u);
    unused = GradeScale::fromHundredths<float>(v);
    return gradeAtLeast(static_cast<float>(v), kReserveLimits);
}

// Finder, separator and the quiet-zone band along the two outer sides of
// the finder at one symbol corner, in a window of modules that begins band
// modules outside the corner.
int32_t gradeFinder(const Grader& g, int32_t cornerRow, int32_t cornerColumn, int32_t window, int32_t band) {
    const QrWorkArea& work = g.work;
    const int32_t size = work.size;
    // The window starts band modules before the symbol or ends band modules after it. With size
    // 21, window 15 and band 4 it covers rows -4 to 10 at the top and 10 to 24 at the bottom.
    const int32_t firstRow = cornerRow == 0 ? -band : size - window + band;
    const int32_t firstColumn = cornerColumn == 0 ? -band : size - window + band;
    int32_t damaged = 0;
    for (int32_t r = firstRow; r < firstRow + window; ++r)
        for (int32_t c = firstColumn; c < firstColumn + window; ++c) {
            const bool outside = r < 0 || c < 0 || r >= size || c >= size;
            // Distance 7 from the corner takes in eight modules, the finder's seven and its
            // separator. Other modules inside the symbol carry data and are skipped.
            const bool finder = std::abs(r - cornerRow) <= 7 && std::abs(c - cornerColumn) <= 7;
            if (!outside && !finder)
                continue;
            int32_t level = 0;
            // A position outside the image is not counted as damage.
            if (!g.sampleModule(r, c, level))
                continue;
            // The quiet zone is expected light. Testing outside first also keeps the index within
            // the template.
            const bool dark = !outside && work.functionTemplate[r * size + c] == 1;
            damaged += g.damaged(level, dark);
        }
    return 4 - std::min(damaged, 4);
}

// One timing pattern; -1 when two of five consecutive modules are damaged,
// which makes the whole fixed pattern damage grade 0.
int32_t gradeTiming(const Grader& g, bool alongRow) {
    const QrWorkArea& work = g.work;
    const int32_t line = work.micro ? kMicroTimingLine : kQrTimingLine;
    // The QR Code pattern stops before the far finder's separator, which starts at size - 8; in
    // Micro QR it runs to the edge.
    const int32_t last = work.micro ? work.size - 1 : work.size - 9;
    LevelCounts counts;
    bool recent[5] = {};
    for (int32_t i = 8; i <= last; ++i) {
        const bool dark = i % 2 == 0;
        int32_t level = 0;
        const bool seen = alongRow ? g.sampleModule(line, i, level) : g.sampleModule(i, line, level);
        // A ring of five: each module overwrites the one five places before it, so the count below
        // covers just the latest five.
        recent[i % 5] = seen && g.damaged(level, dark);
        if (std::count(recent, recent + 5, true) > 1)
            return -1;
        if (seen)
            counts.add(g.marginPercent(level, dark));
    }
    const int32_t length = work.micro ? work.size - 8 : work.size - 16;
    int32_t grades[kLevels];
    for (int32_t i = 0; i < kLevels; ++i) {
        // Scaled by 100 to compare percentages in integers. At size 25 the length is 9, so one
        // module below a level gives 100, which is over 63 and 99 but within 126: grade 1.
        const int32_t j = 100 * counts.below[i];
        if (work.micro)
            grades[i] = counts.below[i] == 0 ? 4 : j <= 30 * length ? 2 : 0;
        else
            grades[i] = counts.below[i] == 0 ? 4 : j <= 7 * length ? 3 : j <= 11 * length ? 2 : j <= 14 * length ? 1 : 0;
    }
    return combineLevels(grades);
}

int32_t gradeAlignment(const Grader& g) {
    const QrWorkArea& work = g.work;
    int32_t centres[kMaxAlignmentCentres];
    const int32_t count = work.micro ? 0 : alignmentCentres(work.version, centres);
    LevelCounts counts;
    int32_t patterns = 0;
    for (int32_t i = 0; i < count; ++i)
        for (int32_t j = 0; j < count; ++j) {
            // Skips the three centre pairs that fall on the finders; the pair at the bottom right
            // does have a pattern.
            const int32_t last = count - 1;
            if ((i == 0 && (j == 0 || j == last)) || (i == last && j == 0))
                continue;
            for (int32_t dr = -2; dr <= 2; ++dr)
                for (int32_t dc = -2; dc <= 2; ++dc) {
                    int32_t level = 0;
                    if (g.sampleModule(centres[i] + dr, centres[j] + dc, level))
                        counts.add(g.marginPercent(level, std::max(std::abs(dr), std::abs(dc)) != 1));
                }
            if (++patterns % 4 == 0 && g.engine.timer->checkpoint(74))
                return kQrTimedOut;
        }
    if (patterns == 0)
        return 4;
    int32_t grades[kLevels];
    for (int32_t i = 0; i < kLevels; ++i) {
        // A pattern has 25 modules, so 1.75, 2.75 and 3.5 modules per pattern are the 7, 11 and 14
        // percent used for timing. With 6 patterns, 15 modules below give 1500, within 1650: grade
        // 2.
        const int32_t j = 100 * counts.below[i];
        grades[i] = counts.below[i] == 0 ? 4 : j <= 175 * patterns ? 3 : j <= 275 * patterns ? 2
                                                                   : j <= 350 * patterns ? 1 : 0;
    }
    return combineLevels(grades);
}

int32_t gradeFixedPatterns(const Grader& g) {
    const QrWorkArea& work = g.work;
    const int32_t last = work.size - 1;
    int32_t grade = 4;
    if (work.micro) {
        grade = gradeFinder(g, 0, 0, 11, 2);
    } else {
        grade = std::min({gradeFinder(g, 0, 0, 15, 4), gradeFinder(g, 0, last, 15, 4),
                          gradeFinder(g, last, 0, 15, 4)});
    }
    if (g.engine.timer->checkpoint(72))
        return kQrTimedOut;
    for (bool alongRow : {true, false}) {
        const int32_t timing = gradeTiming(g, alongRow);
        // gradeTiming makes no checkpoint, so a negative result can only mean clustered damage. A
        // timeout added there would have to be told apart from it.
        if (timing < 0)
            return 0;
        grade = std::min(grade, timing);
    }
    if (g.engine.timer->checkpoint(73))
        return kQrTimedOut;
    const int32_t alignment = gradeAlignment(g);
    // Must be tested before the minimum is taken, or the timeout code would be treated as a grade.
    if (alignment == kQrTimedOut)
        return kQrTimedOut;
    return std::min(grade, alignment);
}

// Wrong probe positions along each timing module; the worst few modules
// give how far the grid strays from where the transform puts it.
int32_t measureGridNonuniformity(const Grader& g, float& nonuniformity) {
    const QrWorkArea& work = g.work;
    const int32_t line = work.micro ? kMicroTimingLine : kQrTimingLine;
    // From module 7 to size - 8 the run includes the light separator module at either end, which
    // continues the timing alternation.
    const int32_t last = work.micro ? work.size - 1 : work.size - 8;
    int32_t histogram[9] = {};
    bool outside = false;
    int32_t modules = 0;
    for (bool alongRow : {true, false})
        for (int32_t m = 7; m <= last; ++m) {
            const bool dark = m % 2 == 0;
            int32_t wrong = 0;
            for (int32_t k = 0; k < 8; ++k) {
                // Eight probes per module, at 1/16, 3/16 and so on up to 15/16 of its length. A
                // probe is wrong only when its three points across the line all show the opposite
                // colour.
                const float along = m + (k + 0.5f) / 8.0f;
                bool opposite = true;
                for (float across : {0.3f, 0.5f, 0.7f}) {
                    int32_t level = 0;
                    const bool seen = alongRow ? g.sample(line + across, along, level)
                                               : g.sample(along, line + across, level);
                    outside = outside || !seen;
                    opposite = opposite && seen && (level < g.mean) != dark;
                }
                wrong += opposite;
            }
            ++histogram[wrong];
            if (++modules % 4 == 0 && g.engine.timer->checkpoint(alongRow ? 672 : 673))
                return kQrTimedOut;
        }
    float gn = 0.0f;
    // A single probe outside the image sets the value to 1, beyond the last limit, so the grade is
    // 0.
    if (outside) {
        gn = 1.0f;
    } else {
        int32_t included = 0;
        int32_t sum = 0;
        // Averages from the worst count down, taking whole histogram classes until more than four
        // modules are in. Two modules with 3 wrong probes, one with 2 and four with 1 give 12 / 7
        // / 8, about 0.21.
        for (int32_t b = 8; b >= 0; --b) {
            included += histogram[b];
            sum += b * histogram[b];
            if (included > 4) {
                gn = static_cast<float>(sum) / included / 8.0f;
                break;
            }
        }
    }
    const int32_t v = hundredths(gn);
    nonuniformity = GradeScale::fromHundredths<float>(v);
    return gradeAtMost(v, kGridLimits);
}

int32_t gradeFormatCopy(const Grader& g, int32_t copy) {
    const QrWorkArea& work = g.work;
    // A copy that could not be corrected has no word to compare with, so it grades 0 before
    // formatWords is used.
    const int32_t corrected = work.formatCorrected[copy];
    if (corrected < 0 || corrected > 3)
        return 0;
    ModulePosition positions[kFormatBits];
    formatPositions(work.size, work.micro, copy, positions);
    LevelCounts counts;
    for (int32_t i = 0; i < kFormatBits; ++i) {
        int32_t level = 0;
        if (g.sampleModule(positions[i].row, positions[i].column, level))
            counts.add(g.marginPercent(level, (work.formatWords[copy] >> (kFormatBits - 1 - i)) & 1));
    }
    return gradeFewModules(counts);
}

int32_t gradeFormatInfo(const Grader& g) {
    const QrWorkArea& work = g.work;
    if (work.micro)
        return gradeFormatCopy(g, 0);
    if (work.formatCorrected[0] < 0 && work.formatCorrected[1] < 0)
        return 0;
    // The mean of both copies, rounded up: 4 and 3 give 4, and 3 with an unreadable copy gives 2.
    return (gradeFormatCopy(g, 0) + gradeFormatCopy(g, 1) + 1) / 2;
}

int32_t gradeVersionInfo(const Grader& g) {
    const QrWorkArea& work = g.work;
    // Symbols below version 7 carry no version information; a 4 keeps the overall grade from
    // dropping for it.
    if (work.micro || work.version < 7)
        return 4;
    if (work.versionBlock == 0)
        return 0;
    const int32_t size = work.size;
    LevelCounts counts;
    for (int32_t k = 0; k < kVersionBits; ++k) {
        // Block 2 is the bottom-left one, the transpose of the top-right. At size 45, bit 5 lies
        // at row 1, column 36 in one and at row 36, column 1 in the other.
        const int32_t row = work.versionBlock == 2 ? size - 11 + k % 3 : k / 3;
        const int32_t column = work.versionBlock == 2 ? k / 3 : size - 11 + k % 3;
        int32_t level = 0;
        if (g.sampleModule(row, column, level))
            counts.add(g.marginPercent(level, (work.versionCodeRead >> k) & 1));
    }
    return gradeFewModules(counts);
}

} // namespace

int32_t gradeSymbol(QrDecoder& engine, const PerspectiveTransform& transform) {
    float* values = engine.grades;
    // Cleared first so that an early return leaves no values from the symbol before.
    std::fill(values, values + kGradeValueCount, 0.0f);
    if (engine.status != kQrStatusDecoded)
        return 0;
    const QrWorkArea& work = *engine.work;
    const Grader g{engine, transform, work, work.sampleMean, static_cast<float>(work.sampleContrast)};
    const float contrast = GradeScale::percentOf(work.sampleContrast, 255.0f);
    values[kContrastGrade] = static_cast<float>(gradeAtLeast(contrast, kContrastLimits));
    // Without contrast no margin can be computed, so the remaining grades stay 0.
    if (contrast <= 0.0f)
        return 0;
    int32_t lowest = static_cast<int32_t>(values[kContrastGrade]);
    // Stores a grade and lowers the overall one with it. Timeout codes have to be filtered out
    // before this call.
    auto grade = [&](GradeValue which, int32_t value) {
        values[which] = static_cast<float>(value);
        lowest = std::min(lowest, value);
    };

    const int32_t axial = hundredths(axialNonuniformity(engine.corners));
    values[kAxialNonuniformity] = GradeScale::fromHundredths<float>(axial);
    grade(kAxialGrade, axial < 0 ? 0 : gradeAtMost(axial, kAxialLimits));
    if (engine.timer->checkpoint(670))
        return kQrTimedOut;
    const int32_t modulation = gradeModulation(g);
    if (modulation == kQrTimedOut)
        return kQrTimedOut;
    grade(kModulationGrade, modulation);
    grade(kUnusedCorrectionGrade, gradeUnusedCorrection(work, values[kUnusedCorrection]));
    if (engine.timer->checkpoint(671))
        return kQrTimedOut;
    const int32_t fixedPatterns = gradeFixedPatterns(g);
    if (fixedPatterns == kQrTimedOut)
        return kQrTimedOut;
    grade(kFixedPatternGrade, fixedPatterns);
    if (engine.timer->checkpoint(675))
        return kQrTimedOut;
    const int32_t grid = measureGridNonuniformity(g, values[kGridNonuniformity]);
    if (grid == kQrTimedOut)
        return kQrTimedOut;
    grade(kGridGrade, grid);
    grade(kFormatGrade, gradeFormatInfo(g));
    grade(kVersionGrade, gradeVersionInfo(g));
    grade(kDecodeGrade, work.correctedCodewords >= 0 ? 4 : 0);
    // Written only after the last measure: the overall grade is the weakest single grade, not an
    // average.
    values[kOverallGrade] = static_cast<float>(lowest);
    values[kContrastPercent] = contrast;
    return 0;
}

} // namespace Qr
