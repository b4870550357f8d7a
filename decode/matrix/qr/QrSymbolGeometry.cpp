// Where a symbol lies: outer points beyond its finders, the edge points met
// on lines across it, a boundary line fitted to each side, and the four
// corners where the lines cross.
#include "decode/matrix/qr/QrBlockEdgeDetector.h"
#include "decode/matrix/qr/QrImageFrontEnd.h"
#include "decode/matrix/qr/QrLineContrast.h"
#include "decode/matrix/qr/QrScanStrip.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr float kOuterReach = 2.64f;
constexpr float kRelaxedOuterReach = 2.15f;
constexpr float kRelaxedShortestReach = 12.0f;
constexpr float kRelaxedTrialStart = 1.7f;
constexpr int32_t kRelaxedRounds = 16;
constexpr int32_t kFewestEdgePoints = 10;
constexpr int32_t kLargestGroup = 40;
constexpr int32_t kRefinements = 2;

// Paths of the two edge collections, from outer point to outer point: the
// left and right sides, then the top and bottom.
constexpr int32_t kPathEnds[2][2][2] = {{{1, 0}, {2, 3}}, {{1, 2}, {0, 3}}};
// The lines each collection's two point lists give.
constexpr int32_t kLinesOfCollection[2][2] = {{0, 2}, {1, 3}};

QrPixel clampOuter(QrPoint p, const QrDecoder& engine) {
    QrPixel at = Qr::roundToPixel(p);
    at.x = at.x < 1 ? 0 : std::min(at.x, engine.width - 1);
    at.y = at.y < 1 ? 0 : std::min(at.y, engine.height - 1);
    return at;
}

// Where the grey level crosses between the last pixel before an edge and
// its first pixel: at the peak of a parabola through the steps around it,
// so that an edge through the middle of a pixel is not put half a pixel off.
QrPoint edgePoint(QrPixel from, QrPixel to, const uint8_t* pixels, int32_t n, int32_t at) {
    float offset = 0.0f;
    if (at >= 2 && at + 1 < n) {
        const float before = static_cast<float>(pixels[at - 1] - pixels[at - 2]);
        const float step = static_cast<float>(pixels[at] - pixels[at - 1]);
        const float after = static_cast<float>(pixels[at + 1] - pixels[at]);
        const float curvature = before - 2.0f * step + after;
        if (curvature != 0.0f)
            offset = std::clamp(0.5f * (before - after) / curvature, -0.5f, 0.5f);
    }
    const float position = at - 0.5f + offset;
    const int32_t i = std::clamp(Qr::floorToInt(position), 0, n - 2);
    const float t = position - i;
    const QrPixel before = Qr::bresenhamPoint(from, to, i);
    const QrPixel after = Qr::bresenhamPoint(from, to, i + 1);
    return {before.x + t * (after.x - before.x), before.y + t * (after.y - before.y)};
}

void addEdgePoint(QrEdgePoints& list, QrPoint p) {
    if (list.count < kQrEdgePointCapacity)
        list.points[list.count++] = p;
}

bool continues(const QrPointGroup& group, QrPoint p, bool alongX, float alongLimit, float acrossLimit) {
    const QrPoint& last = group.points[group.stored - 1];
    const float along = alongX ? std::fabs(p.x - last.x) : std::fabs(p.y - last.y);
    const float across = alongX ? std::fabs(p.y - last.y) : std::fabs(p.x - last.x);
    return along <= alongLimit && across <= acrossLimit;
}

void startGroup(QrPointGroup& group, QrPoint p) {
    group.count = 1;
    group.stored = 1;
    group.sumX = p.x;
    group.sumY = p.y;
    group.points[0] = p;
}

void addToGroup(QrPointGroup& group, QrPoint p, int32_t storeLimit) {
    ++group.count;
    group.sumX += p.x;
    group.sumY += p.y;
    if (group.stored < storeLimit)
        group.points[group.stored++] = p;
}

} // namespace

void QrImageFrontEnd::setUpFromTriple(QrDecoder& engine) {
    QrSymbolGeometry& s = symbol;
    for (int32_t i = 0; i < 3; ++i) {
        s.finders[i] = {triple[i].column, triple[i].row};
        s.finderSizes[i] = triple[i].size;
    }
    s.finders[3] = {s.finders[0].x + s.finders[2].x - s.finders[1].x,
                    s.finders[0].y + s.finders[2].y - s.finders[1].y};
    s.finderSizes[3] = (s.finderSizes[0] + s.finderSizes[2]) / 2.0f;
    s.centre = {static_cast<float>((s.finders[0].x + s.finders[2].x) / 2),
                static_cast<float>((s.finders[0].y + s.finders[2].y) / 2)};
    s.centreRun = (s.finderSizes[0] + s.finderSizes[2]) / 2.0f;
    s.moduleSize = s.centreRun / 3.0f;
    s.darkLevel = (triple[0].darkLevel + triple[1].darkLevel + triple[2].darkLevel) / 3;
    s.lightLevel = (triple[0].lightLevel + triple[1].lightLevel + triple[2].lightLevel) / 3;
    std::fill(engine.corners, engine.corners + 4, QrPoint{});
}

void QrImageFrontEnd::findOuterPoints(const QrDecoder& engine, QrQuietZone quietZone) {
    const bool relaxed = quietZone == QrQuietZone::Narrow;
    for (int32_t i = 0; i < 4; ++i) {
        float reach = (relaxed ? kRelaxedOuterReach : kOuterReach) * symbol.finderSizes[i];
        if (relaxed)
            reach = std::max(reach, kRelaxedShortestReach);
        symbol.outer[i] = clampOuter(Qr::pointBeyond(symbol.centre, Qr::toPoint(symbol.finders[i]), reach), engine);
    }
    if (relaxed)
        refineOuterPoints(engine);
}

// With a narrow quiet zone the outer points may fall on what lies beyond
// it. From just outside each corner, trial points step along the side away
// from the symbol; the nearer and the farther half of the line to each are
// searched for the trial with the fewest dark pixels, the farthest of
// equals: just outside the corner, a path along the symbol would cut its
// turned or blurred edges. The outer point takes the cleaner of the two
// (the nearer one on a tie).
void QrImageFrontEnd::refineOuterPoints(const QrDecoder& engine) {
    const QrSymbolGeometry& s = symbol;
    for (int32_t i = 0; i < 4; ++i) {
        const QrPoint p[4] = {Qr::toPoint(s.finders[i]), Qr::toPoint(s.finders[(i + 1) % 4]),
                              Qr::toPoint(s.finders[(i + 2) % 4]), Qr::toPoint(s.finders[(i + 3) % 4])};
        const QrPixel start = clampOuter(Qr::pointBeyond(s.centre, p[0], kRelaxedTrialStart * s.finderSizes[i]), engine);
        QrPoint step{(p[0].x + p[1].x) - (p[2].x + p[3].x), (p[0].y + p[1].y) - (p[2].y + p[3].y)};
        const float length = std::hypot(step.x, step.y);
        if (length <= 0.0f)
            continue;
        const float stepLength = std::max((s.finderSizes[i] + s.finderSizes[(i + 1) % 4]) / 16.0f, 0.5f);
        step = {step.x * stepLength / length, step.y * stepLength / length};
        // The concerned finder's threshold; the fourth point takes the first's.
        const int32_t threshold = triple[i < 3 ? i : 0].threshold;
        int32_t fewest[2] = {INT32_MAX, INT32_MAX};
        QrPixel kept[2] = {s.outer[i], s.outer[i]};
        for (int32_t round = 1; round <= kRelaxedRounds; ++round) {
            const QrPixel trial = Qr::roundToPixel({start.x + step.x * round, start.y + step.y * round});
            if (!Qr::insideImage(trial, engine.width, engine.height))
                break;
            const int32_t n = Qr::bresenhamLine(start, trial, linePoints, kQrImageSideLimit);
            int32_t darks[2] = {0, 0};
            for (int32_t t = 0; t < n; ++t)
                if (engine.rows[linePoints[t].y][linePoints[t].x] < threshold)
                    ++darks[2 * t >= n ? 1 : 0];
            for (int32_t half = 0; half < 2; ++half)
                if (darks[half] <= fewest[half]) {
                    fewest[half] = darks[half];
                    kept[half] = trial;
                }
        }
        symbol.outer[i] = fewest[1] < fewest[0] ? kept[1] : kept[0];
    }
}

// Lines first to first + count - 1 between the two paths, read into byte
// lanes; the steps after a line repeat its last level, to the end of a
// block of sixteen steps.
Qr::ByteLanes QrImageFrontEnd::readCrossingLines(const QrDecoder& engine, int32_t first, int32_t count) {
    Qr::ByteLanes lanes;
    lanes.steps = laneSteps;
    int32_t longest = 0;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t length = Qr::readBresenhamLine(engine.rows, paths[0][first + k], paths[1][first + k],
                                                     crossingPixels[k], kQrImageSideLimit);
        crossingLengths[k] = length;
        // A line of one pixel has no edges, as the lane of none.
        lanes.length[k] = length >= 2 ? length : 0;
        longest = std::max(longest, length);
    }
    constexpr int32_t kBlock = 16;
    const int32_t steps = (longest + kBlock - 1) / kBlock * kBlock;
    for (int32_t k = 0; k < Qr::kByteLanes; ++k) {
        const int32_t length = k < count ? crossingLengths[k] : 0;
        const uint8_t last = length > 0 ? crossingPixels[k][length - 1] : 0;
        std::fill(crossingPixels[k] + length, crossingPixels[k] + steps, last);
    }
    const uint8_t* lines[Qr::kByteLanes];
    for (int32_t k = 0; k < Qr::kByteLanes; ++k)
        lines[k] = crossingPixels[k];
    Qr::interleaveLines(lines, steps, laneLevels);
    for (int32_t s = 0; s < steps; ++s)
        laneSteps[s] = laneLevels + s * Qr::kByteLanes;
    return lanes;
}

// A line's threshold comes from the contrast of the line before it, as
// long as that one met two edges or more; each lane starts at the one its
// line gets so. The contrast asks nothing of the edges, so it is taken
// before them.
void QrImageFrontEnd::expectThresholds(int32_t start, int32_t threshold, int32_t count,
                                       int32_t contrasts[Qr::kByteLanes], int32_t expected[Qr::kByteLanes]) const {
    expected[0] = threshold;
    for (int32_t k = 0; k < count; ++k) {
        contrasts[k] = Qr::lineContrastEstimate(crossingPixels[k], crossingLengths[k]);
        if (k + 1 < Qr::kByteLanes)
            expected[k + 1] = (start + contrasts[k]) / 2;
    }
    std::fill(expected + std::min(count + 1, Qr::kByteLanes), expected + Qr::kByteLanes, threshold);
}

// The lines are read 32 at a time in byte lanes, each at the threshold it is
// expected to reach; a line whose threshold has come out otherwise, out of
// its lane's span, is found again alone.
int32_t QrImageFrontEnd::collectEdgePoints(QrDecoder& engine, int32_t n) {
    const QrPixel* ends = symbol.outer;
    const int32_t lengthA = Qr::bresenhamLine(ends[kPathEnds[n][0][0]], ends[kPathEnds[n][0][1]], paths[0], kQrImageSideLimit);
    const int32_t lengthB = Qr::bresenhamLine(ends[kPathEnds[n][1][0]], ends[kPathEnds[n][1][1]], paths[1], kQrImageSideLimit);
    const int32_t lines = std::min(lengthA, lengthB);
    const int32_t start = (symbol.lightLevel - symbol.darkLevel) / 3;
    int32_t threshold = start;
    edgePoints[0].count = 0;
    edgePoints[1].count = 0;
    Qr::ByteLaneMarks marks = byteLaneMarks();
    for (int32_t first = 0; first < lines; first += Qr::kByteLanes) {
        const int32_t count = std::min(Qr::kByteLanes, lines - first);
        const Qr::ByteLanes lanes = readCrossingLines(engine, first, count);
        int32_t contrasts[Qr::kByteLanes];
        int32_t expected[Qr::kByteLanes];
        expectThresholds(start, threshold, count, contrasts, expected);
        Qr::LineEdges inLanes[Qr::kByteLanes];
        Qr::detectByteLaneEdges(lanes, expected, marks, inLanes);
        for (int32_t k = 0; k < count; ++k) {
            if (engine.timer->checkpoint(55))
                return kQrTimedOut;
            const QrPixel from = paths[0][first + k];
            const QrPixel to = paths[1][first + k];
            const uint8_t* pixels = crossingPixels[k];
            const int32_t length = crossingLengths[k];
            Qr::LineEdges found = inLanes[k];
            const int16_t* lineEdges = edges;
            if (!found.alike.holds(threshold))
                found = Qr::detectEdgesByBlocks(pixels, length, threshold, edges, kQrImageSideLimit);
            else if (found.count >= 1)
                lineEdges = Qr::byteLaneEdges(marks, k);
            if (found.count >= 1)
                addEdgePoint(edgePoints[0], edgePoint(from, to, pixels, length, lineEdges[0]));
            // The last edge into the light: where the line leaves the symbol.
            const int32_t lastRise = found.count % 2 == 0 ? found.count - 1 : found.count - 2;
            if (lastRise >= 1)
                addEdgePoint(edgePoints[1], edgePoint(from, to, pixels, length, lineEdges[lastRise]));
            const int32_t estimate = found.count <= 1 ? start : contrasts[k];
            threshold = (start + estimate) / 2;
        }
    }
    return 0;
}

// Runs of neighbouring points along the path, each a piece of some edge;
// runs too short to tell an edge from a stray dark module are dropped.
int32_t QrImageFrontEnd::groupEdgePoints(const QrEdgePoints& list, int32_t& groupCount) {
    const float e = symbol.moduleSize;
    const int32_t groupMinimum = std::min(static_cast<int32_t>(0.5f * e + 1.0f), 5);
    const int32_t storeLimit = std::min(kLargestGroup, static_cast<int32_t>(4.0f * symbol.centreRun));
    const QrPoint& firstPoint = list.points[0];
    const QrPoint& lastPoint = list.points[list.count - 1];
    const bool alongX = std::fabs(lastPoint.x - firstPoint.x) > std::fabs(lastPoint.y - firstPoint.y);
    const float alongLimit = std::max(static_cast<float>(static_cast<int32_t>(0.5f * e)), 2.0f);
    const float acrossLimit = 0.5f * e;
    groupCount = 1;
    startGroup(groups[0], list.points[0]);
    for (int32_t i = 1; i < list.count; ++i) {
        const QrPoint p = list.points[i];
        QrPointGroup& current = groups[groupCount - 1];
        if (continues(current, p, alongX, alongLimit, acrossLimit)) {
            addToGroup(current, p, storeLimit);
        } else if (current.count >= groupMinimum) {
            if (groupCount == kQrMaxPointGroups)
                return kQrStatusGeometry;
            startGroup(groups[groupCount++], p);
        } else if (current.count <= 2 && groupCount > 1 &&
                   continues(groups[groupCount - 2], p, alongX, alongLimit, acrossLimit)) {
            --groupCount;
            addToGroup(groups[groupCount - 1], p, storeLimit);
        } else {
            startGroup(current, p);
        }
    }
    if (groups[groupCount - 1].count < 0.5f * e)
        --groupCount;
    return 0;
}

// Groups that straddle a module step bias the line through their means;
// the points that lie on it fix its direction.
void QrImageFrontEnd::refineLine(const QrEdgePoints& list, QrLine& line) {
    const float tolerance = 0.2f * symbol.moduleSize;
    int32_t count = 0;
    for (int32_t i = 0; i < list.count; ++i)
        if (std::fabs(line.distance(list.points[i])) <= tolerance)
            onLine[count++] = list.points[i];
    QrPoint mean;
    QrPoint direction;
    if (Qr::fitLine(onLine, count, mean, direction))
        Qr::lineThrough(mean, {mean.x + direction.x, mean.y + direction.y}, symbol.centre, line);
}

int32_t QrImageFrontEnd::fitBoundaryLine(QrDecoder& engine, int32_t n, float outlierLimit) {
    for (int32_t side = 0; side < 2; ++side) {
        if (engine.timer->checkpoint(side == 0 ? 601 : 603))
            return kQrTimedOut;
        const QrEdgePoints& list = edgePoints[side];
        if (list.count < kFewestEdgePoints)
            return kQrStatusGeometry;
        int32_t groupCount = 0;
        const int32_t grouped = groupEdgePoints(list, groupCount);
        if (grouped != 0)
            return grouped;
        supportPoints.clear();
        for (int32_t g = groupCount - 1; g >= 0; --g)
            supportPoints.addGroup(groups[g].points, groups[g].stored);
        QrLine& line = symbol.lines[kLinesOfCollection[n][side]];
        const Qr::LineSearch search{symbol.centre, 0.2f * symbol.moduleSize, outlierLimit};
        const int32_t fitted = Qr::bestLine(groups, groupCount, supportPoints, search, *engine.timer, line);
        if (fitted != 0)
            return fitted;
        for (int32_t round = 0; round < kRefinements; ++round)
            refineLine(list, line);
    }
    return 0;
}

int32_t QrImageFrontEnd::findCorners(QrDecoder& engine, float outlierModules) {
    if (engine.timer->checkpoint(54))
        return kQrTimedOut;
    for (int32_t n = 0; n < 2; ++n) {
        const int32_t collected = collectEdgePoints(engine, n);
        if (collected != 0)
            return collected;
        const int32_t fitted = fitBoundaryLine(engine, n, outlierModules * symbol.moduleSize);
        if (fitted != 0)
            return fitted;
    }
    if (engine.timer->checkpoint(551))
        return kQrTimedOut;
    // Corner k + 1 is where line k meets line k + 1: c1 left and top, c2 top
    // and right, c3 right and bottom, c0 bottom and left.
    QrPoint c[4];
    for (int32_t k = 0; k < 4; ++k) {
        QrPoint crossing;
        if (!Qr::intersectLines(symbol.lines[k], symbol.lines[(k + 1) % 4], crossing))
            return kQrStatusGeometry;
        c[(k + 1) % 4] = Qr::clampToImage(crossing, engine.width, engine.height);
    }
    const bool convex = (c[0].y - c[3].y) * (c[0].x - c[1].x) - (c[0].x - c[3].x) * (c[0].y - c[1].y) > 0 &&
                        (c[0].x - c[1].x) * (c[2].y - c[1].y) - (c[0].y - c[1].y) * (c[2].x - c[1].x) < 0 &&
                        (c[2].x - c[1].x) * (c[2].y - c[3].y) - (c[2].y - c[1].y) * (c[2].x - c[3].x) < 0 &&
                        (c[0].x - c[3].x) * (c[2].y - c[3].y) - (c[0].y - c[3].y) * (c[2].x - c[3].x) > 0;
    if (!convex)
        return kQrStatusGeometry;
    std::copy(c, c + 4, engine.corners);
    return 0;
}
