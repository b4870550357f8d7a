#pragma once

#include "decode/linear/CodeOutline.h"
#include "decode/linear/ElementRun.h"
#include "decode/linear/LinearResultSlot.h"

#include <cstdint>

constexpr int32_t kGradedLines = 10;
constexpr int32_t kLineTextCapacity = 244;
constexpr int32_t kGradeRecordValues = 13;
constexpr int32_t kNoSelectedLine = -1;

// What a graded line gives: read, profiled but not read, or no profile.
constexpr int32_t kLineDecoded = 4;
constexpr int32_t kLineNotDecoded = 0;
constexpr int32_t kLineNotProfiled = -1;
constexpr float kDecodedGrade = 4.0f;

// The verdict on a candidate: discard it, a good read, or a read reported
// with the failures its flags name.
constexpr int32_t kVerdictDiscard = -1;
constexpr int32_t kVerdictGood = 0;
constexpr int32_t kVerdictNoQuietZone = 1;
constexpr int32_t kVerdictTooFewScans = 2;
constexpr int32_t kVerdictCheckFailed = 4;

// Places of the measures, and of the grades where they differ.
enum GradeIndex : int32_t {
    kDecodeValue = 0,
    kSymbolContrast = 1,
    kReflectanceMin = 2,
    kReflectanceMax = 3,
    kGlobalThreshold = 4,
    kEdgeContrastMin = 5,
    kModulation = 6,
    kDefects = 7,
    kDecodability = 8,
    kScanGrade = 9,
    kEdgeContrastDark = 10,
    kEdgeContrastLight = 11,
    kNonuniformityMax = 12,
};

// One scan line drawn across one code.
struct ScanLineRecord {
    // The symbol's end on the start side and on the stop side: column, row;
    // -1 when the line was not recorded.
    int16_t x0;
    int16_t y0;
    int16_t x1;
    int16_t y1;
    uint8_t quietZoneMet;
    uint8_t checkValid;
    int16_t textLength;
    char text[kLineTextCapacity];
};

// Measures and grades of one line, and the code's grades over its lines.
struct ScanMeasures {
    float values[kGradeRecordValues];
};
struct ScanGrades {
    float values[kGradeRecordValues];
};
struct SymbolGrades {
    float values[kGradeRecordValues];
};

struct GradingSlot {
    int32_t selectedLine; // kNoSelectedLine while no line is graded
    int32_t measuredLines; // one bit a line
    ScanLineRecord lines[kGradedLines];
    ScanMeasures measures[kGradedLines];
    ScanGrades grades[kGradedLines];
    SymbolGrades symbol;
};

// An element's extreme value, or its opposite extreme, on the scale
// 5 x grey level.
struct ElementExtreme {
    int32_t sampleIndex;
    int32_t value;
};

// The last candidate that got a failing verdict, kept so the search can still
// report it when it finds nothing better.
struct FallbackCandidate {
    int32_t flags; // 0: none
    int32_t symbology; // as read: with the AIM modifier above the number
    int32_t selectedLine;
    ScanLineRecord lines[kGradedLines];
    ScanMeasures measures;
    ScanGrades grades;
    SymbolGrades symbol;
    CodeOutline outline;
};

// The grading records of every result, and the line being graded.
struct LinearGradingState {
    int32_t currentSlot;
    GradingSlot slots[kMaxResults];

    // The graded stretch: its lowest and highest value, and for each element
    // and quiet zone in profile order its extreme (lowest for a bar, highest
    // for a space) and its opposite extreme.
    int32_t rMin;
    int32_t rMax;
    ElementExtreme extremes[kMaxRunEdges];
    ElementExtreme opposites[kMaxRunEdges];
    int32_t elementCount;
    // Where the minimum edge contrast and the largest non-uniformity were found.
    int32_t edgeContrastPair;
    int32_t nonuniformElement;

    FallbackCandidate fallback;

    void beginSlot(int32_t slot);
    void clearFallback();
    // Lines outside 0 to 9 are ignored.
    void recordScanLine(int32_t line, uint8_t quietZoneMet, uint8_t checkValid, int32_t x0, int32_t y0,
                        int32_t x1, int32_t y1, const char* text, int32_t length);
    void addLinearScan(int32_t decode, float decodability, int32_t line);
    void addPostalScan(int32_t decode, int32_t line);
    // Without grading only whether the line decoded is kept.
    void addDecodeOnly(int32_t decode, int32_t line);

    void measureScan(int32_t decode, float decodability, int32_t line);
    void gradeScan(int32_t line);
    int32_t findEdgeContrastMin();
    int32_t findNonuniformityMax();
    // The sums of the measured lines' grades over `lines`.
    void averageSymbolGrades(int32_t lines);

    // The read's value: its symbology number, and above it the AIM modifier.
    int32_t verifyCandidate(int32_t readValue, int32_t checkRequired, const CodeOutline& outline,
                            int32_t barCount);

    GradingSlot& current() { return slots[currentSlot]; }
};

// The result status a verdict gives.
constexpr int32_t statusOfVerdict(int32_t flags) {
    if ((flags & kVerdictCheckFailed) != 0)
        return kResultCheckFailed;
    if ((flags & kVerdictTooFewScans) != 0)
        return kResultTooFewScans;
    if ((flags & kVerdictNoQuietZone) != 0)
        return kResultNoQuietZone;
    return kResultRead;
}
