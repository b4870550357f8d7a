// Print measures of an Intelligent Mail symbol: each bar's inked area against
// the limits of its state, the freedom of the four quiet zones, the element
// widths, the bar ends' alignment and each bar's tilt.
#include "decode/linear/IntelligentMail.h"

#include "decode/linear/LinearDecoder.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Indexed by the bar state's value: tracker, ascender, descender, full bar.
constexpr char kStateLetters[] = {'T', 'A', 'D', 'F'};
static_assert(std::size(kStateLetters) == kBarStates);

// A bar's reference area is scaled to its state's low and high limits:
// low = r x A / 11,500 and high = r x B / 9,568.
struct AreaLimits {
    int32_t lowFactor;
    int32_t highFactor;
};
// In the order of the state values. Ascender and descender bars share one pair of factors.
constexpr AreaLimits kAreaLimits[] = {{630, 2000}, {1320, 3875}, {1320, 3875}, {2010, 5750}};
static_assert(std::size(kAreaLimits) == kBarStates);
constexpr int32_t kLowDivisor = 11500;
constexpr int32_t kHighDivisor = 9568;
constexpr int32_t kSizeAtLow = 30;
constexpr int32_t kSizeAtHigh = 100;
// Stands in when the limits leave no scale to measure on. As it exceeds 100, the bar fails the
// too-large grade and passes the other.
constexpr int32_t kNoSize = 999;

// Size of the fill's mark array; a window has to be compared with it before a BarFill is built.
constexpr int32_t kMaxWindowPixels = 20000;
constexpr int32_t kMaxPendingFill = 997;
// Added to the count when the pending list is full, so an unfinished fill of 400 pixels reports
// 1,400 and comes out large.
constexpr int32_t kFillOverflowArea = 1000;
constexpr int32_t kGoodGrade = 4;

// Where the fill looks for its first dark pixel, nearest first.
constexpr ImagePoint kSeedOffsets[] = {
    {0, 0},   {-1, 0}, {0, 1},  {1, 0}, {0, -1}, {-1, -1}, {-1, 1}, {1, 1},  {1, -1},
    {2, 0},   {0, -2}, {-2, 0}, {0, 2}, {1, 2},  {2, 1},   {2, -1}, {1, -2}, {-1, -2},
    {-2, -1}, {-2, 1}, {-1, 2}, {2, 2}, {2, -2}, {-2, -2}, {-2, 2},
};
static_assert(std::size(kSeedOffsets) == 25);

// Both ends of each range belong to the window.
struct Window {
    int32_t firstRow;
    int32_t lastRow;
    int32_t firstColumn;
    int32_t lastColumn;

    bool holds(int32_t row, int32_t column) const {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
    int32_t index(int32_t row, int32_t column) const {
        // Row by row from the window's first pixel; valid only for points the window holds.
        return (row - firstRow) * (lastColumn - firstColumn + 1) + column - firstColumn;
    }
    int64_t pixels() const {
        // Widened before multiplying so that a huge window cannot overflow and slip under the size
        // limit.
        return static_cast<int64_t>(lastRow - firstRow + 1) * (lastColumn - firstColumn + 1);
    }
};

// The darkest and brightest pixel of the five-pixel cross at a point.
void widenRange(const LinearDecoder& engine, ImagePoint p, int32_t& low, int32_t& high) {
    static constexpr ImagePoint kCross[] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const ImagePoint& d : kCross) {
        // At the image border the cross is folded back onto the nearest pixel, so no read leaves
        // the image.
        const int32_t row = std::clamp(p.row + d.row, 0, engine.rows - 1);
        const int32_t column = std::clamp(p.column + d.column, 0, engine.columns - 1);
        low = std::min<int32_t>(low, engine.pixel(row, column));
        high = std::max<int32_t>(high, engine.pixel(row, column));
    }
}

// The four-connected area of pixels darker than the threshold around the
// seed inside the window; kFillOverflowArea more when the fill overflows.
class BarFill {
public:
    BarFill(const LinearDecoder& engine, const Window& box, int32_t darkerThan)
        : decoder(engine), window(box), threshold(darkerThan) {
        // Clears just the part the window uses. The constructor relies on the caller having
        // checked the window's size.
        std::fill_n(marked, window.pixels(), uint8_t{0});
    }

    // The marks outlive the call, so one object is meant for one fill: a second call from the same
    // seed would return 0.
    int32_t area(ImagePoint seed) {
        int32_t filled = 0;
        int32_t pending = 0;
        if (!enter(seed, pending))
            return 0;
        while (pending > 0) {
            const ImagePoint p = stack[--pending];
            ++filled;
            for (const ImagePoint& d :
                 {ImagePoint{-1, 0}, ImagePoint{1, 0}, ImagePoint{0, -1}, ImagePoint{0, 1}}) {
                const ImagePoint q = {p.row + d.row, p.column + d.column};
                // enter() also answers false when the list is full, so a fresh dark pixel that
                // finds no room is recognised here before entering it.
                if (isDark(q) && marked[window.index(q.row, q.column)] == 0 &&
                    pending == kMaxPendingFill)
                    return filled + kFillOverflowArea;
                enter(q, pending);
            }
        }
        return filled;
    }

private:
    bool isDark(ImagePoint p) const {
        // The window is tested first, which keeps both the pixel read and the mark index within
        // bounds.
        return window.holds(p.row, p.column) && decoder.pixel(p.row, p.column) < threshold;
    }
    bool enter(ImagePoint p, int32_t& pending) {
        if (!isDark(p) || marked[window.index(p.row, p.column)] != 0 || pending == kMaxPendingFill)
            return false;
        // Marked when it is put on the list rather than when taken off, so a pixel reached from
        // several sides is listed and counted once.
        marked[window.index(p.row, p.column)] = 1;
        stack[pending++] = p;
        return true;
    }

    const LinearDecoder& decoder;
    const Window window;
    const int32_t threshold;
    uint8_t marked[kMaxWindowPixels];
    ImagePoint stack[kMaxPendingFill];
};

// The bar's window: across it between its gap middles, along it half the
// reference length each way, clipped to the image.
Window windowOf(const LinearDecoder& engine, ImagePoint left, ImagePoint right, double halfLength,
                PlanePoint along) {
    // The half length is projected on each image axis. For a level scan line the direction is (0,
    // 1), so all of it goes to the rows and none to the columns.
    const int32_t rowReach = static_cast<int32_t>(halfLength * std::fabs(along.y));
    const int32_t columnReach = static_cast<int32_t>(halfLength * std::fabs(along.x));
    Window w{};
    // Clipping here lets the fill read any pixel of the window without a further image check.
    w.firstRow = std::max(std::min(left.row, right.row) - rowReach, 0);
    w.lastRow = std::min(std::max(left.row, right.row) + rowReach, engine.rows - 1);
    w.firstColumn = std::max(std::min(left.column, right.column) - columnReach, 0);
    w.lastColumn = std::min(std::max(left.column, right.column) + columnReach, engine.columns - 1);
    return w;
}

// The unit vector along the bars, perpendicular to the scan line.
PlanePoint barDirection(const ScanLine& line) {
    // The chord from the first to the last sample, turned by a quarter. Its sign does not matter,
    // as the window takes absolute components.
    const double dx = line.sampleColumns[line.sampleCount - 1] - line.sampleColumns[0];
    const double dy = line.sampleRows[line.sampleCount - 1] - line.sampleRows[0];
    const double norm = std::hypot(dx, dy);
    // A line whose ends coincide has no direction; upright bars are assumed instead of dividing by
    // zero.
    return norm > 0.0 ? PlanePoint{-dy / norm, dx / norm} : PlanePoint{0.0, 1.0};
}

// The band between a side of the symbol (from p0 to p1) and the line `reach`
// pixels out from it, walked line by line: how many lines it got through,
// and whether it crossed the band.
struct BandWalk {
    int32_t lines;
    bool crossed;
};

// `inside` must lie off the side line, for it alone tells which way is outwards. The line's a and
// b are used as a unit normal, so that `reach` counts pixels.
BandWalk walkBand(LinearDecoder& engine, PlanePoint p0, PlanePoint p1, const PlaneLine& side,
                  PlanePoint inside, double reach) {
    // A negative value inside means that the normal points outwards already.
    const double out = side.valueAt(inside) < 0.0 ? 1.0 : -1.0;
    const PlanePoint target = {p0.x + out * side.a * reach, p0.y + out * side.b * reach};
    int32_t steps = 0;
    // `steps` is filled in even when the walk fails, so a partly free zone still reports how far
    // it got.
    const bool crossed = engine.measureBarLength(
        static_cast<int32_t>(std::lround(target.x)), static_cast<int32_t>(std::lround(target.y)),
        static_cast<int32_t>(std::lround(p0.x)), static_cast<int32_t>(std::lround(p0.y)),
        static_cast<int32_t>(std::lround(p1.x - p0.x)),
        static_cast<int32_t>(std::lround(p1.y - p0.y)), steps);
    return {steps, crossed};
}

void measureQuietZones(LinearDecoder& engine, const ImbSymbol& symbol, const PlanePoint* corners) {
    const ElementRun& run = engine.run;
    // One bar and one space, averaged over the 129 elements, then turned into pixels. A span of
    // 258 samples at a scale of 0.5 gives 4 samples, or 2 pixels.
    const double pitch = 2.0 * (run.edgePositions[kImbElements] - run.edgePositions[0]) /
                         kImbElements * symbol.scale;
    // The middle bar's crossing with the centre line serves as the inside point for all four
    // sides.
    const PlanePoint inside = symbol.crossings[kImbBars / 2];
    // First side, top, last side, bottom: the corners (first bar bottom, first
    // bar top, last bar top, last bar bottom) taken two at a time.
    const PlaneLine* sides[kPostalQuietZones] = {&symbol.firstSide, &symbol.top, &symbol.lastSide,
                                                 &symbol.bottom};
    // The zones beside the first and last bar reach three pitches out, those above and below one
    // pitch.
    const double reaches[kPostalQuietZones] = {3 * pitch, pitch, 3 * pitch, pitch};
    PostalGradingRecord& record = engine.postalGrading;
    for (int32_t z = 0; z < kPostalQuietZones; ++z) {
        // The remainder closes the outline: the last side runs from corner 3 back to corner 0.
        const BandWalk walk =
            walkBand(engine, corners[z], corners[(z + 1) % 4], *sides[z], inside, reaches[z]);
        record.quietZoneLines[z] = walk.lines;
        record.quietZoneGrades[z] = walk.crossed ? kGoodGrade : 0;
    }
}

// Signed distances of the lower ends from the line through the lower ends of
// their group: the bars with a descender and those without.
void measureLowerEnds(const ImbSymbol& symbol, PostalGradingRecord& record) {
    // Bars with descenders end lower by design, so one line through both groups would show their
    // length difference as misalignment.
    for (const bool descending : {true, false}) {
        PlanePoint points[kImbBars];
        int32_t count = 0;
        for (int32_t k = 0; k < kImbBars; ++k)
            if (((symbol.states[k] & kDescender) != 0) == descending)
                points[count++] = planePoint(symbol.ends[k].down);
        PlaneLine line{};
        // Without a line the group's offsets are left unwritten and the other group is still
        // measured.
        if (!fitLine(points, count, line))
            continue;
        for (int32_t k = 0; k < kImbBars; ++k)
            if (((symbol.states[k] & kDescender) != 0) == descending)
                record.lowerEndOffsets[k] =
                    static_cast<float>(line.valueAt(planePoint(symbol.ends[k].down)));
    }
}

// The angle at the bar's crossing between its upper end and a reference
// crossing; turned so both halves count a tilt alike and a bar square to
// the centre line gives 90 degrees.
float barAngle(const ImbSymbol& symbol, int32_t bar) {
    // The reference is the crossing at the far end, so it is never the bar itself and lies at
    // least 32 bars away, which keeps the angle steady.
    const bool firstHalf = bar < kImbBars / 2;
    const PlanePoint reference = symbol.crossings[firstHalf ? kImbBars - 1 : 0];
    const double degrees =
        angleAt(symbol.crossings[bar], planePoint(symbol.ends[bar].up), reference);
    // A bar leaning 5 degrees towards the last bar measures 85 in the first half. In the second
    // half it measures 95 against the first bar, and 180 - 95 gives 85 again.
    return static_cast<float>(firstHalf ? degrees : 180.0 - degrees);
}

} // namespace

// The state indexes the table unchecked and must be 0 to 3. The products are formed in 64 bits
// before dividing. A reference of 1,000 gives a tracker limits of 54 and 209, and an ascender 114
// and 404.
ImbBarLimits setIntelligentMailBarLimits(int32_t reference, uint8_t state) {
    const AreaLimits& factors = kAreaLimits[state];
    return {
        static_cast<int32_t>(static_cast<int64_t>(reference) * factors.lowFactor / kLowDivisor),
        static_cast<int32_t>(static_cast<int64_t>(reference) * factors.highFactor / kHighDivisor)};
}

// Linear between the limits: with 114 and 404, an area of 259 gives 145 x 70 / 290 + 30 = 65.
ImbBarSize gradeIntelligentMailBarSize(int32_t area, const ImbBarLimits& limits) {
    // The limits meet only where both are 0: the high factor outgrows the low one.
    const int32_t size =
        limits.high <= limits.low
            ? kNoSize
            : (area * 70 - limits.low * 70) / (limits.high - limits.low) + kSizeAtLow;
    // The low limit itself passes and the high one fails, so sizes 30 to 99 earn both grades.
    return {size, size < kSizeAtLow ? 0 : kGoodGrade, size >= kSizeAtHigh ? 0 : kGoodGrade};
}

// The edges alternate: bar b lies between edges 2b and 2b + 1, and the space after it ends at edge
// 2b + 2. All 130 edges must be present.
ImbBarPlace imbBarPlace(const float* edges, int32_t bar) {
    // Edge positions in whole samples, the sample each edge lies in.
    auto e = [edges](int32_t k) { return static_cast<int32_t>(edges[k]); };
    ImbBarPlace place{};
    // The added 1 rounds halves up: edges 10 and 13 give 12.
    place.middle = (e(2 * bar) + e(2 * bar + 1) + 1) / 2;
    const bool hasLeft = bar > 0;
    const bool hasRight = bar < kImbBars - 1;
    // The mean of both bars' four edges is the point halfway between their middles, which serves
    // as the gap's middle.
    if (hasLeft)
        place.leftGap = (e(2 * bar - 2) + e(2 * bar - 1) + e(2 * bar) + e(2 * bar + 1) + 2) / 4;
    if (hasRight)
        place.rightGap = (e(2 * bar) + e(2 * bar + 1) + e(2 * bar + 2) + e(2 * bar + 3) + 2) / 4;
    // Comes after both gaps have been tried, since the missing one is mirrored from the other:
    // middle 12 and right gap 16 put the left one at 8.
    if (!hasLeft)
        place.leftGap = 2 * place.middle - place.rightGap;
    if (!hasRight)
        place.rightGap = 2 * place.middle - place.leftGap;
    // Half the distance of the neighbours' middles; at the ends, the one
    // neighbour's distance.
    const int32_t before = hasLeft ? 2 * bar - 2 : 2 * bar;
    const int32_t after = hasRight ? 2 * bar + 2 : 2 * bar;
    // Two edges add up to twice a bar's middle, hence the divisor 4 across two neighbours and 2
    // for a single one. Middles at 10 and 27 around a bar give (54 - 20) / 4 = 8.5. The unrounded
    // edges are used here.
    place.pitch = (edges[after] + edges[after + 1] - edges[before] - edges[before + 1]) /
                  (hasLeft && hasRight ? 4.0f : 2.0f);
    return place;
}

bool measureIntelligentMailBars(LinearDecoder& engine, const ImbSymbol& symbol) {
    const ScanLine& line = engine.line;
    const float* e = engine.run.edgePositions;
    int64_t sorted[kImbBars];
    std::copy_n(symbol.lengths, kImbBars, sorted);
    std::sort(sorted, sorted + kImbBars, [](int64_t a, int64_t b) { return a > b; });
    // The second longest bar is taken, so that one bar lengthened by a blot or a misread end does
    // not set the scale for all.
    const int32_t reference = static_cast<int32_t>(std::sqrt(static_cast<double>(sorted[1])) + 0.5);
    const PlanePoint along = barDirection(line);
    PostalGradingRecord& record = engine.postalGrading;

    // Both values carry over from bar to bar, which makes the order of the loop matter.
    int32_t threshold = 0;
    int32_t smoothed = 0;
    // Runs along the scan line, so the smoothing follows neighbouring bars in the image, while
    // results are stored under the reading-order index.
    for (int32_t s = 0; s < kImbBars; ++s) {
        const int32_t bar = symbol.reversed ? kImbBars - 1 - s : s;
        const ImbBarPlace place = imbBarPlace(e, s);
        const ImagePoint middle = sampleAt(line, static_cast<float>(place.middle));
        const ImagePoint left = sampleAt(line, static_cast<float>(place.leftGap));
        const ImagePoint right = sampleAt(line, static_cast<float>(place.rightGap));

        int32_t low = 255;
        int32_t high = 0;
        widenRange(engine, middle, low, high);
        // The outermost gap points are mirrored guesses rather than spaces between two bars, so
        // they take no part in the grey range.
        if (s > 0)
            widenRange(engine, left, low, high);
        if (s < kImbBars - 1)
            widenRange(engine, right, low, high);
        // The first bar takes the middle of its range; later ones move a quarter of the way to
        // theirs. From 100, a range of 40 to 200 gives (240 + 600 + 4) / 8 = 105.
        threshold = s == 0 ? (low + high + 1) / 2 : (low + high + 6 * threshold + 4) / 8;

        int32_t area = 0;
        const Window window = windowOf(engine, left, right, reference / 2.0, along);
        // A larger window would not fit the mark array; its bar keeps area 0.
        if (window.pixels() <= kMaxWindowPixels) {
            BarFill fill(engine, window, threshold);
            // The place is rounded and may miss the ink slightly, so nearby pixels are tried too.
            // If none is dark enough the area stays 0.
            for (const ImagePoint& d : kSeedOffsets) {
                const ImagePoint seed = {middle.row + d.row, middle.column + d.column};
                if (window.holds(seed.row, seed.column) &&
                    engine.pixel(seed.row, seed.column) < threshold) {
                    area = fill.area(seed);
                    // One fill is enough, and its marks are not meant for a second.
                    break;
                }
            }
        }

        // Area in pixels of a box one reference length high and one pitch wide; the scale turns
        // the pitch from samples into pixels.
        const int32_t measured = static_cast<int32_t>(reference * place.pitch * symbol.scale);
        // A quarter of the new value and three quarters of the old: 400 after 360 gives (400 +
        // 1,080 + 2) / 4 = 370. One badly placed edge thus shifts the limits little.
        smoothed = s == 0 ? measured : (measured + 3 * smoothed + 2) / 4;
        const ImbBarSize size = gradeIntelligentMailBarSize(
            area, setIntelligentMailBarLimits(smoothed, symbol.states[bar]));
        record.sizePercent[bar] = size.percent;
        record.notTooSmallGrade[bar] = size.notTooSmallGrade;
        record.notTooLargeGrade[bar] = size.notTooLargeGrade;
        // Tested after storing, so the bars measured before the limit keep their results.
        if (engine.timeLimitReached())
            return false;
    }
    return true;
}

bool measureIntelligentMailPrint(LinearDecoder& engine, const ImbSymbol& symbol) {
    PostalGradingRecord& record = engine.postalGrading;
    const ElementRun& run = engine.run;
    const ScanLine& line = engine.line;
    // The counts double as write positions in lengthsByState, so they must start from zero for
    // each symbol.
    std::fill_n(record.stateCounts, kBarStates, 0);
    for (int32_t k = 0; k < kImbBars; ++k) {
        // The element run and the edges are in scan order, while the symbol's own arrays are in
        // reading order.
        const int32_t s = symbol.scanBar(k);
        const uint8_t state = symbol.states[k];
        record.barWidths[k] = run.widths[2 * s];
        record.barLengths[k] =
            static_cast<float>(std::sqrt(static_cast<double>(symbol.lengths[k])));
        // Appends to the list of the bar's state, which stays in reading order.
        record.lengthsByState[state][record.stateCounts[state]++] = record.barLengths[k];
        record.stateLetters[k] = kStateLetters[state];
        const ImagePoint middle =
            sampleAt(line, (run.edgePositions[2 * s] + run.edgePositions[2 * s + 1]) / 2);
        record.barCentreX[k] = middle.column;
        record.barCentreY[k] = middle.row;
        record.barAngles[k] = barAngle(symbol, k);
        // The last bar has no space or next bar after it, so there are 64 spaces and pitches.
        if (k + 1 < kImbBars) {
            // In a reversed symbol the next bar in reading order lies before this one on the scan
            // line. Bar 0 is then scan bar 64, and its space is element 127 instead of 1.
            const int32_t space = symbol.reversed ? 2 * s - 1 : 2 * s + 1;
            record.spaceWidths[k] = run.widths[space];
            // Centre to centre: half of this bar, the space and half of the next bar.
            record.barPitches[k] = run.widths[2 * s] / 2 + run.widths[space] +
                                   run.widths[2 * symbol.scanBar(k + 1)] / 2;
        }
    }
    measureLowerEnds(symbol, record);

    // The result's slot must hold its corners by now. With the result list full, the last slot is
    // used so that the index stays in range.
    const int32_t* slot = engine.slots[std::min(engine.resultCount, kMaxResults - 1)].corners;
    PlanePoint corners[4];
    // The slot stores row before column, while a plane point takes the column as x.
    for (int32_t c = 0; c < 4; ++c)
        corners[c] = {static_cast<double>(slot[2 * c + 1]), static_cast<double>(slot[2 * c])};
    measureQuietZones(engine, symbol, corners);
    return !engine.timeLimitReached();
}

bool LinearDecoder::measureBarLength(int32_t targetColumn, int32_t targetRow, int32_t startColumn,
                                     int32_t startRow, int32_t acrossColumn, int32_t acrossRow,
                                     int32_t& steps) {
    // Set before the first return, so a caller always gets a valid count.
    steps = 0;
    const int32_t dc = targetColumn - startColumn;
    const int32_t dr = targetRow - startRow;
    // Stepping along the longer axis moves at most one pixel at a time, so no row or column in
    // between is jumped over.
    const int32_t walkSteps = std::max(std::abs(dc), std::abs(dr));
    const int32_t acrossSteps = std::max(std::abs(acrossColumn), std::abs(acrossRow));
    struct Profile {
        int32_t rise;
        int32_t differenceRange;
        int32_t mean;
    };
    Profile previous{};
    for (int32_t i = 0; i <= walkSteps; ++i) {
        if (timeLimitReached())
            return false;
        // Computed from the start each time, so rounding does not build up. A walk of length zero
        // examines just the starting line and avoids a division by zero.
        const int32_t row0 = startRow + (walkSteps > 0 ? dr * i / walkSteps : 0);
        const int32_t column0 = startColumn + (walkSteps > 0 ? dc * i / walkSteps : 0);
        Profile p{0, 0, 0};
        int32_t lowest = 256;
        int32_t sum = 0;
        int32_t smallestDifference = 256;
        int32_t largestDifference = -256;
        int32_t last = -1;
        for (int32_t j = 0; j <= acrossSteps; ++j) {
            const int32_t row = row0 + (acrossSteps > 0 ? acrossRow * j / acrossSteps : 0);
            const int32_t column = column0 + (acrossSteps > 0 ? acrossColumn * j / acrossSteps : 0);
            // A zone that runs out of the image counts as not crossed, for the pixels out there
            // are unknown.
            if (row < 0 || column < 0 || row >= rows || column >= columns)
                return false;
            const int32_t grey = pixel(row, column);
            lowest = std::min(lowest, grey);
            // The largest climb from the darkest pixel met so far: greys 90, 60, 100 give 40.
            p.rise = std::max(p.rise, grey - lowest);
            if (last >= 0) {
                smallestDifference = std::min(smallestDifference, grey - last);
                largestDifference = std::max(largestDifference, grey - last);
            }
            last = grey;
            sum += grey;
        }
        // A line of a single pixel has no differences; the starting values would give a negative
        // range, so 0 is taken.
        p.differenceRange =
            largestDifference >= smallestDifference ? largestDifference - smallestDifference : 0;
        p.mean = sum / (acrossSteps + 1);
        // A line markedly darker and busier than the one before meets print.
        if (i > 0 && p.rise > previous.rise + 2 &&
            p.differenceRange > previous.differenceRange + 2 && p.mean < previous.mean - 4)
            return false;
        // Each line is compared with its neighbour only, so shading that changes slowly passes.
        // Rise 10, range 8 and mean 200 followed by 60, 50 and 180 stops the walk, as all three
        // conditions are met.
        previous = p;
        // Counted after the test, so the line that met print is left out; a full walk gives
        // walkSteps + 1.
        steps = i + 1;
    }
    return true;
}

void LinearDecoder::measurePostalBarLevels(bool reversed, int32_t barCount) {
    const int32_t count = grading.elementCount;
    PostalGradingRecord& record = postalGrading;
    // The extremes must alternate space, bar, and so on to a closing space, one more space than
    // bars. Otherwise the record is left as it was.
    if (count != 2 * barCount + 1 || barCount > kIntelligentMailBars)
        return;
    // The count is odd, so reading from the far end still starts with a space and the even and odd
    // places keep their meaning.
    for (int32_t i = 0; i < count; ++i) {
        const float level =
            grading.extremes[reversed ? count - 1 - i : i].value / static_cast<float>(kSampleScale);
        if (i % 2 == 0)
            record.spaceLevels[i / 2] = level;
        else
            record.barLevels[i / 2] = level;
    }
    for (int32_t k = 0; k < barCount; ++k) {
        // The darker of the two spaces beside the bar is its background, so the contrast is the
        // weaker one: spaces of 200 and 180 around a bar of 60 give 120.
        record.barBackgrounds[k] = std::min(record.spaceLevels[k], record.spaceLevels[k + 1]);
        record.barContrasts[k] = record.barBackgrounds[k] - record.barLevels[k];
    }
}
