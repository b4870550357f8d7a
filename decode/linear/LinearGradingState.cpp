// Print grading of scan lines in the manner of ISO/IEC 15416: each line's
// reflectance profile is measured and graded from 4 (A) to 0 (F), the code's
// grades are the means over its ten lines, and the agreement of the lines
// decides whether a candidate is reported and how.
#include "decode/linear/LinearGradingState.h"

#include "decode/GradeScale.h"
#include "decode/linear/LinearSymbology.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The profile's full scale: 5 x grey level 255 is 100 % reflectance.
constexpr double kFullScale = 1275.0;
// Factor that turns a share of the full scale into percent, used for the global threshold below.
constexpr double kPercent = 100.0;

// Takes a value on the 5 x grey level scale, so 1020 gives 80 %.
float percentOf(int32_t value) {
    return GradeScale::percentOf(value, kFullScale);
}

// Measures are graded at two decimals: 100 times the value, rounded in double.
int32_t hundredths(float value) {
    // Bounds are then compared as integers: a ratio of 0.70 held as a float slightly below it
    // still becomes 70 and meets a bound of 70.
    return GradeScale::hundredthsHalfUp<double>(value);
}

float atTwoDecimals(int32_t n) {
    return GradeScale::fromHundredths<double>(n);
}

// The bounds of grades 4 down to 1, in hundredths; beyond the last the grade is 0.
// ISO/IEC 15416: symbol contrast 70/55/40/20 %, modulation 0.70/0.60/0.50/0.40,
// decodability 0.62/0.50/0.37/0.25 at least; defects 0.15/0.20/0.25/0.30 at
// most; edge contrast at least 15 %.
constexpr GradeScale::Bounds<int32_t> kSymbolContrastBounds = {7000, 5500, 4000, 2000};
// Ratios near 1 give hundredths near 100, while the contrasts are already percentages, so 0.70 is
// 70 here but 70 % is 7000 above.
constexpr GradeScale::Bounds<int32_t> kModulationBounds = {70, 60, 50, 40};
constexpr GradeScale::Bounds<int32_t> kDecodabilityBounds = {62, 50, 37, 25};
// These rise instead of falling, because a larger value is worse; they go with gradeAtMost.
constexpr GradeScale::Bounds<int32_t> kDefectsBounds = {15, 20, 25, 30};
constexpr int32_t kEdgeContrastBound = 1500;

// The records hold grades as floats.
float asGrade(int32_t grade) {
    return static_cast<float>(grade);
}

// Only the first text byte is cleared, so the bytes after the terminator may hold an earlier
// line's text.
void emptyRecord(ScanLineRecord& record) {
    record.x0 = record.y0 = record.x1 = record.y1 = -1;
    record.quietZoneMet = 0;
    record.checkValid = 0;
    record.textLength = 0;
    record.text[0] = '\0';
}

// The distance of two points in the larger of the column and row differences.
int32_t endDistance(int32_t xa, int32_t ya, int32_t xb, int32_t yb) {
    return std::max(std::abs(xa - xb), std::abs(ya - yb));
}

// How far apart two lines cross the code: the nearer of their two symbol ends.
int32_t displacement(const ScanLineRecord& a, const ScanLineRecord& b) {
    // Both ends must lie apart to count: two lines that start 12 pixels apart but stop 3 apart are
    // displaced by 3.
    return std::min(endDistance(a.x0, a.y0, b.x0, b.y0), endDistance(a.x1, a.y1, b.x1, b.y1));
}

// The lines a good read needs: short codes must be confirmed more often.
int32_t linesNeeded(int32_t symbology, int32_t textLength, int32_t barCount) {
    // Pharmacode goes by its bars: 13 or more need 2 lines, 11 or 12 need 3, 9 or 10 need 4, fewer
    // need 5. verifyCandidate compares the number with the lines that confirm the selected one,
    // not counting that line itself.
    if (symbology == kPharmacode) {
        if (barCount > 12)
            return 2;
        if (barCount >= 11)
            return 3;
        return barCount >= 9 ? 4 : 5;
    }
    const int32_t longText = symbology == kInterleaved2of5 ? 10 : symbology == kCodabar ? 7 : 5;
    // The limit itself still counts as short: an Interleaved 2 of 5 text of 10 characters needs 5
    // lines, one of 11 needs 2.
    return textLength > longText ? 2 : 5;
}

} // namespace

// Must come before any line of a candidate is recorded or added, since the add methods keep a
// selected line that is already set and build on what the slot holds.
void LinearGradingState::beginSlot(int32_t slot) {
    currentSlot = std::clamp(slot, 0, kMaxResults - 1);
    GradingSlot& s = current();
    s.selectedLine = kNoSelectedLine;
    s.measuredLines = 0;
    s.symbol = SymbolGrades{};
    for (int32_t line = 0; line < kGradedLines; ++line) {
        // Zeroed measures have a decode value of 0, not -1, so a line that is never added still
        // takes part in the symbol's mean, with grade 0.
        s.measures[line] = ScanMeasures{};
        s.grades[line] = ScanGrades{};
        emptyRecord(s.lines[line]);
    }
}

// Flags of 0 are what tells the end of the search that there is nothing to report. The outline
// keeps its old contents, as it is read only when flags are set.
void LinearGradingState::clearFallback() {
    fallback.flags = 0;
    fallback.symbology = -1;
    fallback.selectedLine = kNoSelectedLine;
    fallback.measures = ScanMeasures{};
    fallback.grades = ScanGrades{};
    fallback.symbol = SymbolGrades{};
    for (ScanLineRecord& record : fallback.lines)
        emptyRecord(record);
}

void LinearGradingState::recordScanLine(int32_t line, uint8_t quietZoneMet, uint8_t checkValid, int32_t x0,
                                        int32_t y0, int32_t x1, int32_t y1, const char* text, int32_t length) {
    if (line < 0 || line >= kGradedLines)
        return;
    ScanLineRecord& record = current().lines[line];
    record.x0 = static_cast<int16_t>(x0);
    record.y0 = static_cast<int16_t>(y0);
    record.x1 = static_cast<int16_t>(x1);
    record.y1 = static_cast<int16_t>(y1);
    record.quietZoneMet = quietZoneMet;
    record.checkValid = checkValid;
    // The decode buffer is longer than a line's text room: cut, never overrun.
    const int32_t kept = std::clamp(length, 0, kLineTextCapacity - 1);
    // A negative length counts as 0, and at most 243 characters are copied, which leaves room for
    // the terminator. The text must have that many readable bytes.
    std::memcpy(record.text, text, static_cast<size_t>(kept));
    record.text[kept] = '\0';
    record.textLength = static_cast<int16_t>(kept);
}

// For a line with a profile, the extremes, opposites, element count, rMin and rMax must already
// describe it, because measureScan reads them from the shared state. The first line added to a
// slot becomes the selected one, against which verifyCandidate compares the others.
void LinearGradingState::addLinearScan(int32_t decode, float decodability, int32_t line) {
    if (line < 0 || line >= kGradedLines)
        return;
    GradingSlot& s = current();
    if (s.selectedLine == kNoSelectedLine)
        s.selectedLine = line;
    measureScan(decode, decodability, line);
    gradeScan(line);
    // Recomputed from scratch after each line and always over ten, so the mean is final only after
    // the last line: one line of grade 4 gives 0.4, ten give 4.0.
    averageSymbolGrades(kGradedLines);
}

void LinearGradingState::addPostalScan(int32_t decode, int32_t line) {
    if (line < 0 || line >= kGradedLines)
        return;
    GradingSlot& s = current();
    if (s.selectedLine == kNoSelectedLine)
        s.selectedLine = line;
    // A decodability of 1.0 gets grade 4 and so cannot lower the scan grade; it is replaced by -1
    // below.
    measureScan(decode, 1.0f, line);
    gradeScan(line);
    // A postal code is graded on the lines it has, not on ten.
    int32_t measured = 0;
    // measureScan sets a line's bit even when it has no profile, so such a line counts in the
    // divisor while adding nothing to the sums.
    for (int32_t i = 0; i < kGradedLines; ++i)
        measured += (s.measuredLines >> i) & 1;
    averageSymbolGrades(std::max(measured, 1));
    // Marks decodability as not graded. This has to follow gradeScan and the averaging, which
    // would otherwise use the -1 as a value.
    s.measures[line].values[kDecodability] = -1.0f;
    s.grades[line].values[kDecodability] = -1.0f;
    s.symbol.values[kDecodability] = -1.0f;
}

// The decode grade is all that verifyCandidate reads from the grades, so verdicts work the same
// without grading. A line without a profile gets 0 here, like one that did not decode.
void LinearGradingState::addDecodeOnly(int32_t decode, int32_t line) {
    if (line < 0 || line >= kGradedLines)
        return;
    GradingSlot& s = current();
    if (s.selectedLine == kNoSelectedLine)
        s.selectedLine = line;
    s.grades[line].values[kDecodeValue] = decode == kLineDecoded ? kDecodedGrade : 0.0f;
}

// Extremes of 1000, 300, 900 and 500 differ by 700, 600 and 400, which returns 400 and sets the
// pair to 2, the index of its first element. On a tie the earlier pair stays.
int32_t LinearGradingState::findEdgeContrastMin() {
    edgeContrastPair = 0;
    if (elementCount < 2)
        return 0;
    int32_t smallest = std::abs(extremes[1].value - extremes[0].value);
    for (int32_t i = 1; i + 1 < elementCount; ++i) {
        const int32_t contrast = std::abs(extremes[i + 1].value - extremes[i].value);
        if (contrast < smallest) {
            smallest = contrast;
            edgeContrastPair = i;
        }
    }
    return smallest;
}

// Compares each element's extreme with its own opposite extreme, so a spot in a space or a void in
// a bar shows as a large spread. With no spread anywhere the result is 0 and the element index 0.
int32_t LinearGradingState::findNonuniformityMax() {
    nonuniformElement = 0;
    int32_t largest = 0;
    for (int32_t i = 0; i < elementCount; ++i) {
        const int32_t spread = std::abs(extremes[i].value - opposites[i].value);
        if (spread > largest) {
            largest = spread;
            nonuniformElement = i;
        }
    }
    return largest;
}

void LinearGradingState::measureScan(int32_t decode, float decodability, int32_t line) {
    float* m = current().measures[line].values;
    std::fill_n(m, kGradeRecordValues, 0.0f);
    current().measuredLines |= 1 << line;
    // The -1 makes gradeScan leave the line's grades alone and averageSymbolGrades pass over it.
    if (decode < 0) {
        m[kDecodeValue] = -1.0f;
        return;
    }
    // Has to run before the pair is read below, because it also sets edgeContrastPair.
    const int32_t edgeContrast = findEdgeContrastMin();
    const int32_t nonuniformity = findNonuniformityMax();
    const int32_t a = extremes[edgeContrastPair].value;
    const int32_t b = elementCount > 1 ? extremes[edgeContrastPair + 1].value : a;
    // The ratios are taken on the profile's own scale, never over zero.
    const double span = rMax - rMin > 0 ? rMax - rMin : 1;
    m[kDecodeValue] = decode == kLineDecoded ? kDecodedGrade : 0.0f;
    m[kSymbolContrast] = percentOf(rMax - rMin);
    m[kReflectanceMin] = percentOf(rMin);
    m[kReflectanceMax] = percentOf(rMax);
    // The middle between the two reflectances: rMin 255 and rMax 1020 give 50 %.
    m[kGlobalThreshold] = static_cast<float>((rMax + rMin) * kPercent / kFullScale / 2.0);
    m[kEdgeContrastMin] = percentOf(edgeContrast);
    // With that span of 765, an edge contrast of 400 gives 0.523, which is graded as 52 and gets a
    // 2.
    m[kModulation] = static_cast<float>(edgeContrast / span);
    m[kDefects] = static_cast<float>(nonuniformity / span);
    m[kDecodability] = decodability;
    m[kEdgeContrastDark] = percentOf(std::min(a, b));
    m[kEdgeContrastLight] = percentOf(std::max(a, b));
    m[kNonuniformityMax] = percentOf(nonuniformity);
}

// Grades the rounded values, then writes them back into the measures, so that a stored measure and
// its grade cannot disagree at a bound.
void LinearGradingState::gradeScan(int32_t line) {
    float* m = current().measures[line].values;
    float* g = current().grades[line].values;
    if (m[kDecodeValue] < 0.0f)
        return;
    const int32_t contrast = hundredths(m[kSymbolContrast]);
    const int32_t low = hundredths(m[kReflectanceMin]);
    const int32_t high = hundredths(m[kReflectanceMax]);
    const int32_t edge = hundredths(m[kEdgeContrastMin]);
    const int32_t modulation = hundredths(m[kModulation]);
    const int32_t defects = hundredths(m[kDefects]);
    const int32_t decodability = hundredths(m[kDecodability]);

    g[kDecodeValue] = m[kDecodeValue];
    g[kSymbolContrast] = asGrade(GradeScale::gradeAtLeast(contrast, kSymbolContrastBounds));
    // The darkest value may be at most half the brightest: 40 % against 80 % still passes.
    g[kReflectanceMin] = 2 * low <= high ? 4.0f : 0.0f;
    // This and the global threshold have no bound to fail, so they are left out of the minimum
    // below.
    g[kReflectanceMax] = 4.0f;
    g[kGlobalThreshold] = 4.0f;
    g[kEdgeContrastMin] = edge >= kEdgeContrastBound ? 4.0f : 0.0f;
    g[kModulation] = asGrade(GradeScale::gradeAtLeast(modulation, kModulationBounds));
    g[kDefects] = asGrade(GradeScale::gradeAtMost(defects, kDefectsBounds));
    g[kDecodability] = asGrade(GradeScale::gradeAtLeast(decodability, kDecodabilityBounds));
    // The scan grade is the lowest single grade; starting from the decode grade makes it 0 for a
    // line that did not decode.
    float scan = g[kDecodeValue];
    for (const int32_t i : {kSymbolContrast, kReflectanceMin, kEdgeContrastMin, kModulation, kDefects,
                            kDecodability})
        scan = std::min(scan, g[i]);
    g[kScanGrade] = scan;

    m[kSymbolContrast] = atTwoDecimals(contrast);
    m[kReflectanceMin] = atTwoDecimals(low);
    m[kEdgeContrastMin] = atTwoDecimals(edge);
    m[kModulation] = atTwoDecimals(modulation);
    m[kDefects] = atTwoDecimals(defects);
    m[kDecodability] = atTwoDecimals(decodability);
    for (const int32_t i : {kEdgeContrastDark, kEdgeContrastLight, kNonuniformityMax})
        m[i] = atTwoDecimals(hundredths(m[i]));
}

// Eight lines of grade 4 and two of 0, divided by ten, give 3.2. Places after the scan grade hold
// measures without grades and stay 0, as does the whole record when no line has a profile.
void LinearGradingState::averageSymbolGrades(int32_t lines) {
    GradingSlot& s = current();
    s.symbol = SymbolGrades{};
    bool any = false;
    for (int32_t line = 0; line < kGradedLines; ++line) {
        if (s.measures[line].values[kDecodeValue] < 0.0f)
            continue;
        any = true;
        for (int32_t i = 0; i <= kScanGrade; ++i)
            s.symbol.values[i] += s.grades[line].values[i];
    }
    if (!any)
        return;
    for (int32_t i = 0; i <= kScanGrade; ++i)
        s.symbol.values[i] /= static_cast<float>(lines);
}

// Compares the decoded lines of the current slot with the selected one. It returns
// kVerdictDiscard, kVerdictGood or the failure flags, and in the last case also copies the
// candidate into the fallback. The lines must all have been recorded and added before.
int32_t LinearGradingState::verifyCandidate(int32_t readValue, int32_t checkRequired, const CodeOutline& outline,
                                            int32_t barCount) {
    const int32_t symbology = symbologyOf(readValue);
    GradingSlot& s = current();
    const int32_t selected = std::clamp(s.selectedLine, 0, kGradedLines - 1);
    const ScanLineRecord& first = s.lines[selected];
    // The length of the selected line between its two symbol ends, in the larger of the column and
    // row differences.
    const int32_t height = std::max(std::abs(first.x1 - first.x0), std::abs(first.y1 - first.y0));
    const int32_t textLength = first.textLength;

    int32_t quietLines = 0;
    int32_t checkedLines = 0;
    int32_t confirming = 0;
    int32_t farthest = 0;
    int32_t spread = 0;
    for (int32_t line = 0; line < kGradedLines; ++line) {
        quietLines += s.lines[line].quietZoneMet != 0 ? 1 : 0;
        checkedLines += s.lines[line].checkValid != 0 ? 1 : 0;
        // The selected line is left out, so `confirming` counts the other decoded lines, while the
        // quiet zone and check counts above include it.
        if (line == selected || s.grades[line].values[kDecodeValue] != kDecodedGrade)
            continue;
        ++confirming;
        spread = std::max(spread, displacement(s.lines[line], first));
        farthest = std::max(farthest, std::abs(line - selected));
    }

    // Read on at least two lines that cross the code about an element apart.
    if (spread < height / (2 * std::max(barCount, 1)))
        return kVerdictDiscard;
    const bool interleaved = symbology == kInterleaved2of5;
    const int32_t needed = linesNeeded(symbology, textLength, barCount);
    int32_t flags = 0;
    if (quietLines == 0) {
        flags |= kVerdictNoQuietZone;
        if (interleaved && textLength < 3)
            return kVerdictDiscard;
    }
    // The 1 stands for the selected line: the check must have held on as many lines as decoded.
    if (checkRequired == 1 && checkedLines != confirming + 1)
        flags |= kVerdictCheckFailed;
    // When 5 lines are needed, fewer than 3 confirming ones discard the candidate, and 3 or 4
    // leave it flagged below.
    if (confirming < needed - 2)
        return kVerdictDiscard;
    const bool farApart = needed == 2 && farthest > (interleaved ? 2 : 1);
    if (confirming == 0 || (confirming < needed && !farApart))
        flags |= kVerdictTooFewScans;
    if (confirming == 0 &&
        ((symbology == kCodabar && flags != 0 && textLength < 4) ||
         (interleaved && flags != 0 && textLength < 3) || symbology == kPharmacode))
        return kVerdictDiscard;
    if (flags == 0)
        return kVerdictGood;

    // Replaces any earlier fallback. The read value is kept whole because the AIM identifier is
    // later built from it, and only the selected line's measures and grades are kept, while all
    // ten line records are.
    fallback.flags = flags;
    fallback.symbology = readValue;
    fallback.selectedLine = s.selectedLine;
    std::copy(s.lines, s.lines + kGradedLines, fallback.lines);
    fallback.measures = s.measures[selected];
    fallback.grades = s.grades[selected];
    fallback.symbol = s.symbol;
    fallback.outline = outline;
    return flags;
}
