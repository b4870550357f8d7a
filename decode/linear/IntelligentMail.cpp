// Intelligent Mail: 65 bars of one width in four states, told apart by
// tracing each bar in the image and comparing its ends with the symbol's
// centre line.
#include "decode/linear/IntelligentMail.h"

#include "decode/linear/LinearDecoder.h"
#include "decode/linear/WidthDecoding.h"

#include <algorithm>
#include <cmath>

namespace {

// The scan direction, from the line's two end points, scaled up so the
// walks along the bars follow it to a hundredth of a pixel.
constexpr int32_t kDirectionScale = 100;

// Each bar traced from its leading edge to both ends, in scan order.
bool traceBarEnds(LinearDecoder& engine, ImbSymbol& symbol) {
    const ScanLine& line = engine.line;
    const ElementRun& run = engine.run;
    const ImagePoint first = sampleAt(line, run.edgePositions[0]);
    const ImagePoint last = sampleAt(line, run.edgePositions[kImbElements]);
    const int32_t rowStep = kDirectionScale * (last.row - first.row);
    const int32_t columnStep = kDirectionScale * (last.column - first.column);
    const int32_t extent =
        std::max(std::abs(last.row - first.row), std::abs(last.column - first.column));
    if (extent == 0)
        return false;
    symbol.scale = std::hypot(last.row - first.row, last.column - first.column) / extent;
    for (int32_t k = 0; k < kImbBars; ++k) {
        symbol.ends[k] =
            tracePostalBar(engine, sampleAt(line, run.edgePositions[2 * k]), rowStep, columnStep);
        symbol.lengths[k] = squaredDistance(symbol.ends[k].up, symbol.ends[k].down);
        if (engine.timeLimitReached())
            return false;
    }
    return true;
}

// Where the largest drop between neighbouring sorted lengths lies over
// positions first to last (the drop after it); -1 when there is none.
int32_t largestDrop(const int64_t* sorted, int32_t first, int32_t last) {
    int32_t at = -1;
    int64_t largest = 0;
    for (int32_t p = first; p <= last; ++p) {
        const int64_t drop = sorted[p] - sorted[p + 1];
        if (drop > largest) {
            largest = drop;
            at = p;
        }
    }
    return at;
}

// Full bars are the longest, trackers the shortest; the others reach up or
// down from the centre line fitted through those two groups.
bool classifyBars(ImbSymbol& symbol) {
    int32_t order[kImbBars];
    int32_t sorted = 0;
    for (int32_t k = 0; k < kImbBars; ++k) {
        int32_t at = 0;
        while (at < sorted && symbol.lengths[k] < symbol.lengths[order[at]])
            ++at;
        std::copy_backward(order + at, order + sorted, order + sorted + 1);
        order[at] = k;
        ++sorted;
    }
    int64_t lengths[kImbBars];
    for (int32_t p = 0; p < kImbBars; ++p)
        lengths[p] = symbol.lengths[order[p]];
    if (lengths[kImbBars - 1] == 0)
        return false;

    constexpr uint8_t kUnknown = 0xFF;
    std::fill_n(symbol.states, kImbBars, kUnknown);
    const int32_t lastFull = largestDrop(lengths, 1, 31);
    for (int32_t p = 0; p <= lastFull; ++p)
        symbol.states[order[p]] = kFullBar;
    const int32_t lastNotTracker = largestDrop(lengths, 32, 62);
    for (int32_t p = lastNotTracker < 0 ? 0 : lastNotTracker + 1; p < kImbBars; ++p)
        symbol.states[order[p]] = kTracker;

    PlanePoint points[2 * kImbBars];
    int32_t count = 0;
    for (int32_t k = 0; k < kImbBars; ++k) {
        if (symbol.states[k] == kUnknown)
            continue;
        points[count++] = planePoint(symbol.ends[k].up);
        points[count++] = planePoint(symbol.ends[k].down);
    }
    if (!fitLine(points, count, symbol.centre))
        return false;
    for (int32_t k = 0; k < kImbBars; ++k) {
        const PlanePoint up = planePoint(symbol.ends[k].up);
        const PlanePoint down = planePoint(symbol.ends[k].down);
        PlanePoint& crossing = symbol.crossings[k];
        if (!intersectLineThroughPoints(up, down, symbol.centre, crossing))
            crossing = {(up.x + down.x) / 2, (up.y + down.y) / 2};
        if (symbol.states[k] != kUnknown)
            continue;
        const double upDistance = std::hypot(up.x - crossing.x, up.y - crossing.y);
        const double downDistance = std::hypot(down.x - crossing.x, down.y - crossing.y);
        symbol.states[k] = upDistance < downDistance ? kDescender : kAscender;
    }
    return true;
}

// After a reversed read the bars are put in reading order, their two ends
// and their ascender and descender states exchanged.
void turnToReadingOrder(ImbSymbol& symbol, const uint8_t* readingStates) {
    std::copy_n(readingStates, kImbBars, symbol.states);
    if (!symbol.reversed)
        return;
    std::reverse(symbol.ends, symbol.ends + kImbBars);
    std::reverse(symbol.lengths, symbol.lengths + kImbBars);
    std::reverse(symbol.crossings, symbol.crossings + kImbBars);
    for (PostalBarEnds& e : symbol.ends)
        std::swap(e.up, e.down);
}

// The line fitted through the chosen ends of the bars with the given part,
// moved out to the outermost of them, away from the centre line.
bool outerLine(const ImbSymbol& symbol, uint8_t part, bool upEnds, PlaneLine& line) {
    PlanePoint points[kImbBars];
    int32_t count = 0;
    for (int32_t k = 0; k < kImbBars; ++k)
        if ((symbol.states[k] & part) != 0)
            points[count++] = planePoint(upEnds ? symbol.ends[k].up : symbol.ends[k].down);
    if (!fitLine(points, count, line))
        return false;
    const double inside = line.valueAt(symbol.crossings[kImbBars / 2]) < 0.0 ? -1.0 : 1.0;
    double outermost = 0.0;
    for (int32_t i = 0; i < count; ++i)
        outermost = std::max(outermost, -inside * line.valueAt(points[i]));
    line.c += inside * outermost;
    return true;
}

// Corners of nearly parallel lines can lie far off: kept to what a result's
// 16-bit corners hold.
int32_t rounded(double v) {
    constexpr double kFarthest = 32767.0;
    return static_cast<int32_t>(std::clamp(v + 0.5, -kFarthest, kFarthest));
}

bool writeCorners(LinearDecoder& engine, ImbSymbol& symbol) {
    const ElementRun& run = engine.run;
    if (!outerLine(symbol, kAscender, true, symbol.top) ||
        !outerLine(symbol, kDescender, false, symbol.bottom) ||
        !lineThroughPoints(planePoint(symbol.ends[0].up), planePoint(symbol.ends[0].down),
                           symbol.firstSide) ||
        !lineThroughPoints(planePoint(symbol.ends[kImbBars - 1].up),
                           planePoint(symbol.ends[kImbBars - 1].down), symbol.lastSide))
        return false;
    // The ends were traced on each bar's leading edge: the side that ends
    // the symbol in the scan direction lies a bar's width further out.
    PlaneLine& trailing = symbol.reversed ? symbol.firstSide : symbol.lastSide;
    const PlanePoint inner = symbol.crossings[symbol.reversed ? kImbBars - 1 : 0];
    const double away = trailing.valueAt(inner) < 0.0 ? 1.0 : -1.0;
    trailing.c -= away * run.widths[kImbElements - 1] * symbol.scale;

    PlanePoint corners[4];
    if (!intersectLines(symbol.firstSide, symbol.bottom, corners[0]) ||
        !intersectLines(symbol.top, symbol.firstSide, corners[1]) ||
        !intersectLines(symbol.lastSide, symbol.top, corners[2]) ||
        !intersectLines(symbol.bottom, symbol.lastSide, corners[3]))
        return false;
    if (engine.resultCount < kMaxResults) {
        int32_t* slot = engine.slots[engine.resultCount].corners;
        for (int32_t c = 0; c < 4; ++c) {
            slot[2 * c] = rounded(corners[c].y);
            slot[2 * c + 1] = rounded(corners[c].x);
        }
    }
    return true;
}

} // namespace

int32_t decodeIntelligentMail(LinearDecoder& engine, WidthDecode& read) {
    ElementRun& run = engine.run;
    run.reversed = 0;
    if (run.count != kImbElements)
        return kNoSymbol;
    markSymbol(run, 0, kImbElements, false);
    read.decodability = -1.0f;
    // Every read returned has passed its frame check sequence.
    read.checkValid = kCheckPassed;
    if (!evenPitch(run, 0.5f))
        return kNoSymbol;

    ImbSymbol symbol{};
    if (!traceBarEnds(engine, symbol) || !classifyBars(symbol) || engine.timeLimitReached())
        return kNoSymbol;
    IntelligentMailState& state = engine.intelligentMail;
    state.correctionDepth = std::clamp(engine.active.intelligentMailDepth, 0, kMaxCorrectionDepth);
    if (!state.decodeBars(symbol.states))
        return kNoSymbol;

    symbol.reversed = state.reversed != 0;
    turnToReadingOrder(symbol, symbol.reversed ? state.reversedBars : state.forwardBars);
    if (engine.active.grading && !measureIntelligentMailBars(engine, symbol))
        return kNoSymbol;
    if (!writeCorners(engine, symbol) || engine.timeLimitReached())
        return kNoSymbol;
    if (engine.active.grading && !measureIntelligentMailPrint(engine, symbol))
        return kNoSymbol;

    char text[kTextCapacity];
    const int32_t length = state.writeText(text, kTextCapacity);
    setDecodedText(engine.decoded, text, length);
    markSymbol(run, 0, kImbElements, symbol.reversed);
    return kIntelligentMail;
}
