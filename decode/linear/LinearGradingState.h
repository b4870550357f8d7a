#pragma once

#include "decode/linear/ElementRun.h"
#include "decode/linear/LinearResultSlot.h"

#include <cstdint>

constexpr int32_t kGradedLines = 10;
constexpr int32_t kLineTextCapacity = 244;
constexpr int32_t kGradeRecordValues = 13;
constexpr int32_t kNoSelectedLine = -1;

// One scan line drawn across one code.
struct ScanLineRecord {
    // The symbol's end on the start side and on the stop side: column, row.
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
};
