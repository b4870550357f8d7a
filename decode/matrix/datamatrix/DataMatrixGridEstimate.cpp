#include "decode/matrix/datamatrix/DataMatrixGridEstimate.h"

#include "decode/matrix/datamatrix/DataMatrixLineSampling.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace DataMatrix {

namespace {

constexpr int32_t kBothReadings = 3;
constexpr int32_t kMirroredOnly = 2;
constexpr int32_t kHalfResolution = 1;
constexpr int32_t kLargeGrid = 31; // grids beyond have alignment patterns to fit too
constexpr float kExtraPointShare = 0.31f;
constexpr float kFirstBest = 101.0f;
constexpr float kGoodFit = 8.0f;
constexpr float kPoorFit = 40.0f;
constexpr float kNoOffsetSearch = 2.0f;
constexpr float kLeastCorner = 90.0f;
constexpr float kLeastSlidSide = 12.0f;
constexpr float kLeastSlidHalf = 6.0f;
constexpr float kSlideStep = 0.2f;
constexpr int32_t kSlideSteps = 3;
constexpr float kOffsetStep = 0.3f / 4.2f;
constexpr float kMostOffset = 0.3f;
constexpr float kLeastImprovement = 0.2f;

// The ECC 200 sizes in the order they are tried: the rectangles, the
// squares, then the rectangles turned, which only a mirrored reading gives.
struct GridSize {
    int16_t rows;
    int16_t columns;
};
constexpr GridSize kTriedSizes[] = {
    {8, 18},   {8, 32},   {12, 26},  {12, 36},  {16, 36},  {16, 48},  {10, 10},  {12, 12},
    {14, 14},  {16, 16},  {18, 18},  {20, 20},  {22, 22},  {24, 24},  {26, 26},  {32, 32},
    {36, 36},  {40, 40},  {44, 44},  {48, 48},  {52, 52},  {64, 64},  {72, 72},  {80, 80},
    {88, 88},  {96, 96},  {104, 104}, {120, 120}, {132, 132}, {144, 144}, {18, 8},  {32, 8},
    {26, 12},  {36, 12},  {36, 16},  {48, 16}};
static_assert(sizeof(kTriedSizes) / sizeof(kTriedSizes[0]) == 36, "ECC 200 sizes both ways");
constexpr int32_t kSizesOfOneReading = 30;
constexpr int32_t kTurnedRectangles = 6;

// One line of modules whose colours alternate, starting with the symbol's
// colour next to the L: in the unit square it runs along u (fixed v) or
// along v (fixed u).
struct ClockLine {
    bool alongU;
    float fixed;    // the fixed coordinate
    int32_t modules;
    float across;   // a third of a module away from the L, across the line
};

Point mapped(const Candidate& candidate, const ClockLine& line, float along) {
    return line.alongU ? mapToImage(candidate.transform, along, line.fixed)
                       : mapToImage(candidate.transform, line.fixed, along);
}

// Where module i of the line has its centre, along the line.
float moduleAlong(const ClockLine& line, int32_t i, float uOffset, float vOffset) {
    if (line.alongU)
        return uOffset + (i + 0.5f) / line.modules;
    return vOffset + 1.0f - (i + 0.5f) / line.modules;
}

// The step from a module's centre to the next module away from the L.
float moduleStep(const ClockLine& line) {
    return line.alongU ? 1.0f / line.modules : -1.0f / line.modules;
}

float denominatorAt(const Candidate& candidate, const ClockLine& line, float along) {
    return line.alongU ? project(candidate.transform, along, line.fixed).w
                       : project(candidate.transform, line.fixed, along).w;
}

struct Mismatch {
    float first;   // sum over the modules at their centres
    float worst;   // with each module's larger mismatch of centre and across
    float scale;   // the most the sums could be
};

// The mismatch of one module point: its centre, and with large modules the
// points before and after it along the line.
float pointMismatch(const DataMatrixDecoder& engine, const ClockLine& line, float along,
                    bool extra, int32_t expected, float shift) {
    ClockLine shifted = line;
    shifted.fixed += shift;
    const Candidate& candidate = engine.candidate;
    float mismatch = std::abs(greyAt(engine, mapped(candidate, shifted, along)) - expected);
    if (extra) {
        const float d = kExtraPointShare * moduleStep(line);
        const int32_t sum = greyAt(engine, mapped(candidate, shifted, along - d)) +
                            greyAt(engine, mapped(candidate, shifted, along + d));
        mismatch += std::abs(sum - 2 * expected) / 2.0f;
    }
    return mismatch;
}

bool endFits(const DataMatrixDecoder& engine, const ClockLine& line, float along, bool extra) {
    const Candidate& candidate = engine.candidate;
    const float d = extra ? kExtraPointShare * moduleStep(line) : 0.0f;
    for (const float at : {along - d, along, along + d}) {
        if (!liesInside(engine, mapped(candidate, line, at), 1.0f))
            return false;
        const float w = denominatorAt(candidate, line, at);
        if (!(w >= 0.5f * candidate.transform.m33 && w <= 2.0f * candidate.transform.m33))
            return false;
    }
    return true;
}

// Adds one line's mismatches; false when the line leaves the image or the
// transform folds there.
bool addLine(const DataMatrixDecoder& engine, ClockLine line, float uOffset, float vOffset,
             Mismatch& total) {
    line.fixed += line.alongU ? vOffset : uOffset;
    const Candidate& candidate = engine.candidate;
    const float first = moduleAlong(line, 0, uOffset, vOffset);
    const float last = moduleAlong(line, line.modules - 1, uOffset, vOffset);
    const float pixels = length(mapped(candidate, line, first + moduleStep(line) * -0.5f) -
                                mapped(candidate, line, last + moduleStep(line) * 0.5f));
    const bool extra = kExtraPointShare * pixels >= line.modules;
    if (!endFits(engine, line, first, extra) || !endFits(engine, line, last, extra))
        return false;
    const int32_t points = extra ? 2 : 1;
    for (int32_t i = 0; i < line.modules; ++i) {
        const int32_t expected = i % 2 == 0 ? engine.polarity : engine.polarityComplement;
        const float along = moduleAlong(line, i, uOffset, vOffset);
        const float centre = pointMismatch(engine, line, along, extra, expected, 0.0f);
        const float across = pointMismatch(engine, line, along, extra, expected, line.across);
        total.first += centre;
        total.worst += std::max(centre, across);
        total.scale += points * 255.0f;
    }
    return true;
}

Point& resultCorner(Candidate& candidate, int32_t i) {
    return candidate.result[i % 4];
}

bool cornersTurnTheSameWay(const Candidate& candidate) {
    for (int32_t i = 0; i < 4; ++i) {
        const Point side = candidate.result[(i + 1) % 4] - candidate.result[i];
        const Point next = candidate.result[(i + 2) % 4] - candidate.result[(i + 1) % 4];
        if (cross(side, next) < kLeastCorner)
            return false;
    }
    return true;
}

// Slides a corner up to two small steps along a side while the half side
// beyond it still lies on the symbol.
void slideCorner(const DataMatrixDecoder& engine, Point& corner, Point step, Point half,
                 int32_t least) {
    const Point origin = corner;
    const int32_t samples = static_cast<int32_t>(length(half));
    for (int32_t k = 0; k < kSlideSteps; ++k) {
        corner = origin + step * static_cast<float>(k);
        if (!goesOnOutward(engine, sampleLine(engine, corner, half, samples), least))
            break;
    }
}

bool isArm(int32_t side) {
    return side % 4 == 0 || side % 4 == 1;
}

// Lets each corner slide out along its sides onto the symbol's edge. False
// when a side is too short.
bool slideCorners(DataMatrixDecoder& engine) {
    Candidate& candidate = engine.candidate;
    const float fraction = engine.thresholdFraction;
    for (int32_t i = 0; i < 4; ++i) {
        Point& here = resultCorner(candidate, i);
        Point& next = resultCorner(candidate, i + 1);
        const Point side = next - here;
        const float sideLength = length(side);
        if (sideLength <= kLeastSlidSide)
            return false;
        const Point step = side * (kSlideStep / sideLength);
        const Point ahead = (resultCorner(candidate, i + 2) - next) * 0.5f;
        const Point behind = (resultCorner(candidate, i + 3) - here) * 0.5f;
        if (length(ahead) <= kLeastSlidHalf || length(behind) <= kLeastSlidHalf)
            return false;
        slideCorner(engine, next, step, ahead,
                    static_cast<int32_t>(length(ahead) * fraction * (isArm(i + 1) ? 2 : 1)));
        slideCorner(engine, here, step * -1.0f, behind,
                    static_cast<int32_t>(length(behind) * fraction * (isArm(i + 3) ? 2 : 1)));
    }
    return true;
}

float quadrilateralArea(const Candidate& candidate) {
    const Point* c = candidate.result;
    const float first = std::fabs(cross(c[1] - c[0], c[2] - c[1]));
    const float second = std::fabs(cross(c[3] - c[2], c[0] - c[3]));
    return (first + second) / 2;
}

// Tries the sizes the orientation mode allows and keeps the best fit.
bool trySizes(DataMatrixDecoder& engine, float area) {
    Candidate& candidate = engine.candidate;
    const int32_t mode = engine.config.orientationMode;
    const int32_t first = mode == kMirroredOnly ? kTurnedRectangles : 0;
    const int32_t end = mode == kBothReadings ? kSizesOfOneReading + kTurnedRectangles
                                              : first + kSizesOfOneReading;
    float best = kFirstBest;
    for (int32_t i = first; i < end; ++i) {
        const GridSize size = kTriedSizes[i];
        if (2.0f * size.rows * size.columns >= area)
            continue;
        const float error = gridFitError(engine, size.rows, size.columns, 0.0f, 0.0f);
        if (engine.timer.checkpoint())
            return false;
        if (error >= best)
            continue;
        best = error;
        const Point* c = candidate.result;
        candidate.rows = size.rows;
        candidate.columns = size.columns;
        candidate.moduleSize[0] = length(c[2] - c[3]) / size.rows;
        candidate.moduleSize[1] = length(c[3] - c[0]) / size.columns;
        candidate.fitError = error;
        if (error < kGoodFit)
            break;
    }
    return true;
}

// The same symbol was reported already when its corners lie close to one.
bool liesOnAReportedSymbol(const DataMatrixDecoder& engine) {
    const Point* c = engine.candidate.result;
    float sides = 0;
    for (int32_t i = 0; i < 4; ++i) {
        const Point side = c[(i + 1) % 4] - c[i];
        sides += side.row * side.row + side.column * side.column;
    }
    for (int32_t s = 0; s < engine.resultsRecorded; ++s) {
        float apart = 0;
        for (int32_t i = 0; i < 4; ++i) {
            const Point d = c[i] - engine.reported[s][i];
            apart += d.row * d.row + d.column * d.column;
        }
        if (apart < sides / 64)
            return true;
    }
    return false;
}

// Tenths of a clock track that read dark and light in the binarised image,
// along the centres of its modules.
void measureClockTrack(DataMatrixDecoder& engine, int32_t track) {
    Candidate& candidate = engine.candidate;
    const int32_t rows = candidate.rows;
    const int32_t columns = candidate.columns;
    // Track 0 runs up the last column, track 1 along the last row.
    const UnitPoint start = track == 0 ? moduleCentre(0, columns - 1, rows, columns, 0, 0)
                                       : moduleCentre(rows - 1, columns - 1, rows, columns, 0, 0);
    const UnitPoint end = track == 0 ? moduleCentre(rows - 1, columns - 1, rows, columns, 0, 0)
                                     : moduleCentre(rows - 1, 0, rows, columns, 0, 0);
    const Point from = mapToImage(candidate.transform, start.u, start.v);
    const Point to = mapToImage(candidate.transform, end.u, end.v);
    const int32_t samples = std::max(static_cast<int32_t>(length(to - from)), 1);
    int32_t dark = 0;
    int32_t light = 0;
    for (int32_t i = 0; i < samples; ++i) {
        const uint8_t value = greyAt(engine, from + (to - from) * (static_cast<float>(i) / samples));
        dark += value <= 31 ? 1 : 0;
        light += value >= 224 ? 1 : 0;
    }
    candidate.clockDark[track] = dark * 10 / samples;
    candidate.clockLight[track] = light * 10 / samples;
}

// Moves both ends of the side from a to b apart by share of its length.
void stretchSide(Point& a, Point& b, float share) {
    const Point d = b - a;
    a = a - d * share;
    b = b + d * share;
}

// Dark modules printed thin (or thick) leave the outline found at their
// edges inside (or outside) the grid; the sides move by the difference of
// light and dark on the clock tracks.
void allowForPrintGrowth(Candidate& candidate, uint8_t polarity) {
    const int32_t dark = candidate.clockDark[0] + candidate.clockDark[1];
    const int32_t light = candidate.clockLight[0] + candidate.clockLight[1];
    const int32_t excess = polarity == kDarkModules ? light - dark : dark - light;
    Point* c = candidate.result;
    const float alongRows = static_cast<float>(excess) / (candidate.rows * 40);
    stretchSide(c[2], c[3], alongRows);
    stretchSide(c[1], c[0], alongRows);
    const float alongColumns = static_cast<float>(excess) / (candidate.columns * 40);
    stretchSide(c[0], c[3], alongColumns);
    stretchSide(c[1], c[2], alongColumns);
}

// Moves the grid within the outline by small steps while the fit improves.
bool searchOffsets(DataMatrixDecoder& engine) {
    Candidate& candidate = engine.candidate;
    const float du = kOffsetStep / candidate.columns;
    const float dv = kOffsetStep / candidate.rows;
    const float mostU = kMostOffset / candidate.columns;
    const float mostV = kMostOffset / candidate.rows;
    const float moves[4][2] = {{0, dv}, {0, -dv}, {du, 0}, {-du, 0}}; // (u, v)
    const float atStart = candidate.fitError;
    float scale = 1.0f;
    int32_t lastAccepted = -1;
    for (;;) {
        int32_t bestMove = -1;
        float bestError = 0;
        for (int32_t m = 0; m < 4; ++m) {
            if (lastAccepted >= 0 && m == (lastAccepted + 2) % 4)
                continue;
            const float error =
                gridFitError(engine, candidate.rows, candidate.columns,
                             candidate.uOffset + moves[m][0] * scale,
                             candidate.vOffset + moves[m][1] * scale);
            if (engine.timer.checkpoint())
                return false;
            if (bestMove < 0 || error < bestError) {
                bestMove = m;
                bestError = error;
            }
        }
        if (bestError < candidate.fitError - kLeastImprovement) {
            candidate.uOffset += moves[bestMove][0] * scale;
            candidate.vOffset += moves[bestMove][1] * scale;
            candidate.fitError = bestError;
            lastAccepted = bestMove;
            if (bestError < kGoodFit || bestError < atStart / 4)
                return true;
        } else {
            scale *= 0.7f;
            if (scale < 0.3f)
                return true;
        }
        if (std::fabs(candidate.uOffset) >= mostU || std::fabs(candidate.vOffset) >= mostV)
            return true;
    }
}

} // namespace

float gridFitError(const DataMatrixDecoder& engine, int32_t rows, int32_t columns, float uOffset,
                   float vOffset) {
    ClockLine lines[4];
    int32_t count = 0;
    lines[count++] = {false, 1.0f - 0.5f / columns, rows, 1.0f / (3 * columns)};
    lines[count++] = {true, 0.5f / rows, columns, -1.0f / (3 * rows)};
    if (columns > kLargeGrid)
        lines[count++] = {false, 0.5f - 0.5f / columns, rows, 1.0f / (3 * columns)};
    if (rows > kLargeGrid)
        lines[count++] = {true, 0.5f + 0.5f / rows, columns, -1.0f / (3 * rows)};
    Mismatch total{};
    for (int32_t i = 0; i < count; ++i) {
        if (!addLine(engine, lines[i], uOffset, vOffset, total))
            return 100.0f;
    }
    return (80 * total.first + 20 * total.worst) / total.scale;
}

bool estimateGrid(DataMatrixDecoder& engine) {
    Candidate& candidate = engine.candidate;
    candidate.rows = -1;
    candidate.columns = -1;
    candidate.fitError = kUnmeasuredFit;
    candidate.uOffset = 0;
    candidate.vOffset = 0;
    if (!cornersTurnTheSameWay(candidate) || !slideCorners(engine))
        return true;
    if (engine.timer.checkpoint())
        return false;
    if (!makeTransform(candidate.result, candidate.transform))
        return true;
    if (!trySizes(engine, quadrilateralArea(candidate)))
        return false;
    if (candidate.rows < 0 || candidate.fitError > kPoorFit)
        return true;
    if (liesOnAReportedSymbol(engine)) {
        candidate.fitError = kRejectedFit;
        return true;
    }
    measureClockTrack(engine, 0);
    measureClockTrack(engine, 1);
    allowForPrintGrowth(candidate, engine.polarity);
    const bool transformed = makeTransform(candidate.result, candidate.transform);
    if (!transformed || engine.config.speedMode == kHalfResolution ||
        candidate.fitError < kNoOffsetSearch)
        return true;
    return searchOffsets(engine);
}

} // namespace DataMatrix
