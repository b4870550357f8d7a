/*
 * Finds one straight edge that crosses a linear path. The band around the path is sampled into a
 * small image, and in each of its rows the gradient classes are grouped into runs, which become
 * transitions with a position, a polarity and a length. At most one transition per row is kept,
 * and a line fitted through the kept ones of a single polarity gives the edge. Positions stay in
 * path coordinates until the end and are mapped to the image through the grid used for sampling.
 * The buffers of a search live in one SearchMemory, which must be complete before the first row is
 * read.
 */
#include "vision/paths/PathSearch.h"

#include "vision/base/WorkBuffer.h"
#include "vision/geometry/LineEquation.h"
#include "vision/images/Image.h"
#include "vision/paths/RowGradient.h"

#include <cmath>

namespace VC {

namespace {

constexpr double kRateResolution = 1024.0;
// The gradient compares the means of three pixels either side, and a run
// survives a gap of less than two pixels.
constexpr double kGradientWindowPixels = 3.0;
constexpr double kGapPixels = 2.0;
// More empty samples than this part of the middle row: off the image.
constexpr double kMostlyOutsideShare = 0.8;

// All work memory of one search, taken at once and returned on destruction.
struct SearchMemory {
    // Members are initialised in the order of their declaration, so the three buffers must stay
    // declared before the pointers taken from them.
    SearchMemory(BlockHeap* heap, int32_t rows, const RowGradientShape& shape)
        : sampleBuffer(heap, static_cast<int64_t>(rows) * shape.columns),
          rowWorkBuffer(heap, valueBytes(rowGradientWorkValues(shape))),
          classBuffer(heap, valueBytes(shape.columns)), samples(sampleBuffer.data()),
          rowWork(reinterpret_cast<int32_t*>(rowWorkBuffer.data())),
          classes(reinterpret_cast<int32_t*>(classBuffer.data())),
          rowTransitions(kTransitionCapacity, heap), kept(kTransitionCapacity, heap),
          points(rows, heap) {}

    // Allocation failures are only recorded during construction, so this has to be asked before
    // any buffer or list is used.
    bool complete() const {
        return samples && rowWork && classes && !rowTransitions.allocationFailed &&
               !kept.allocationFailed && !points.allocationFailed;
    }

    // Four bytes for each 32-bit value. A negative count, or one whose byte size would overflow,
    // gives -1 instead of a wrapped size.
    static int64_t valueBytes(int64_t values) {
        return values >= 0 && values <= INT64_MAX / 4 ? values * 4 : -1;
    }

    WorkBuffer sampleBuffer;
    WorkBuffer rowWorkBuffer;
    WorkBuffer classBuffer;
    uint8_t* samples;
    int32_t* rowWork;
    int32_t* classes;
    ::HeapArray<Transition> rowTransitions;
    ::HeapArray<Transition> kept;
    // One place per row is enough, because scanRows keeps at most one transition of each row.
    PointList points;
};

// The sizes that the sample rate along the path gives the row scan. The rate
// is taken to 1/1024 and kept fractional: rounding it to a whole number would
// leave rates below one half without any window. Every window holds at least
// one sample.
struct RowScan {
    RowScan(const LinearPath& path, const PathSearchSettings& settings)
        : columns(path.getSpineSampleCount()), spineRate(path.spineSampleRate) {
        const double s = std::floor(spineRate * kRateResolution + 0.5) / kRateResolution;
        // The number of further positions searched after a run breaks off. At rate 1 the gap is 2
        // samples and the bridge 1; at rate 0.25 the gap rounds to 1 and the bridge is 0, so runs
        // are not joined at all.
        bridge = roundedPositions(kGapPixels * s) - 1;
        gradient.columns = columns;
        // Three samples at rate 1, and still one at rate 0.25, where 0.75 rounds to 1.
        gradient.window = roundedPositions(kGradientWindowPixels * s);
        // Widened before the multiplication, so that a large threshold cannot overflow 32 bits.
        gradient.threshold = static_cast<int64_t>(settings.threshold) * kProfileScale;
        // The reach is counted to each side: a width of 5 gives 2, while widths of 1 or less turn
        // smoothing off.
        gradient.smoothingReach = settings.smoothingWidth > 1 ? settings.smoothingWidth / 2 : 0;
    }

    // Samples rounded to whole positions, at least one.
    static int32_t roundedPositions(double samples) {
        const double rounded = std::floor(samples + 0.5);
        // Written as a negated comparison so that a NaN also ends up as 1 and never reaches the
        // integer conversion.
        if (!(rounded >= 1.0))
            return 1;
        return rounded > INT32_MAX ? INT32_MAX : static_cast<int32_t>(rounded);
    }

    int32_t columns;
    float spineRate;
    int32_t bridge = 0;
    RowGradientShape gradient;
};

// Samples outside the image are 0, but so are black pixels inside it, and both count here. With
// 100 columns 80 zeros still pass and 81 do not.
bool isMostlyOutside(const uint8_t* middleRow, int32_t columns) {
    int64_t empty = 0;
    for (int32_t k = 0; k < columns; ++k)
        empty += middleRow[k] == 0 ? 1 : 0;
    return empty > static_cast<int64_t>(kMostlyOutsideShare * columns);
}

// Where the current class recurs within the bridge after position h, or -1.
int32_t findRecurrence(const int32_t* classes, const RowScan& scan, int32_t h, int32_t c) {
    // Summed in 64 bits, since the bridge may be as large as INT32_MAX.
    const int64_t last = static_cast<int64_t>(h) + scan.bridge;
    for (int64_t k = static_cast<int64_t>(h) + 1; k <= last && k < scan.columns; ++k) {
        if (classes[k] == c)
            return static_cast<int32_t>(k);
    }
    return -1;
}

// A full list drops further entries without a report, so only the first ones in scan order are
// kept.
void appendTransition(::HeapArray<Transition>& list, const Transition& t) {
    if (list.count < list.capacity)
        list.append(t);
}

// A run [e, h) of one class becomes a transition at its centre: the classes
// of a step lie symmetric about the boundary between two samples.
void appendRun(::HeapArray<Transition>& list, int32_t e, int32_t h, int32_t c, float y) {
    Transition t;
    // A run over samples 10, 11 and 12 has e = 10 and h = 13, which puts the transition at 11.5.
    t.locationInPath = FloatPoint(static_cast<float>(e + h) * 0.5f, y);
    t.polarity = c == kFallingClass ? kPolarityFalling : kPolarityRising;
    appendTransition(list, t);
}

// Walks the classes once, with c the class of the current run and e its first position. If samples
// 3 and 4 are rising, 5 has no class, 6 is rising and 7 and 8 have none, a bridge of 1 joins them
// into the run [3, 7) with its centre at 5.
void collectRuns(const int32_t* classes, const RowScan& scan, float y,
                 ::HeapArray<Transition>& list) {
    int32_t c = kNoClass;
    int32_t e = 0;
    for (int32_t h = 1; h < scan.columns; ++h) {
        const int32_t k = classes[h];
        if (k == c)
            continue;
        if (c != kNoClass) {
            const int32_t recurrence = findRecurrence(classes, scan, h, c);
            if (recurrence >= 0) {
                // The scan resumes after the recurrence and e stays put, so the run grows across
                // the gap. Whatever class lay in the gap, even the opposite one, is skipped.
                h = recurrence;
                continue;
            }
            appendRun(list, e, h, c, y);
        }
        c = k;
        e = h;
    }
}

// A length reaches to the next transition, or to the end of the row for the last one, so the list
// must be in ascending order and complete. At rate 2, transitions at 11.5 and 40 in a row of 100
// get path lengths 28.5 and 60, and image lengths 14.25 and 30.
void measureTransitions(::HeapArray<Transition>& list, const RowScan& scan) {
    for (int32_t i = 0; i < list.count; ++i) {
        Transition& t = list[i];
        const float next =
            i + 1 < list.count ? list[i + 1].locationInPath.x : static_cast<float>(scan.columns);
        t.lengthInPath = next - t.locationInPath.x;
        t.lengthInImage = t.lengthInPath / scan.spineRate;
    }
}

// The first long enough transition of the wanted polarity; a short one is
// passed over together with the one after it. -1 when there is none.
int32_t chooseRowTransition(const ::HeapArray<Transition>& list,
                            const PathSearchSettings& settings) {
    int32_t i = 0;
    while (i < list.count) {
        const Transition& t = list[i];
        if (t.lengthInImage < settings.minimumLength) {
            // A short length means that the next transition soon ends the patch, so both of its
            // borders are dropped. With transitions at 10, 12 and 30 and a minimum of 5 at rate 1,
            // the first is short and the search goes on at 30.
            i += 2;
            continue;
        }
        if (settings.polarity == kPolarityEither || t.polarity == settings.polarity)
            return i;
        ++i;
    }
    return -1;
}

// With either polarity allowed the majority of the rows decides, so that the line is not fitted
// through edges of both kinds. A tie, or no kept transition at all, gives rising.
int32_t choosePolarity(const ::HeapArray<Transition>& kept, int32_t wanted) {
    if (wanted != kPolarityEither)
        return wanted;
    int32_t rising = 0;
    int32_t falling = 0;
    for (int32_t i = 0; i < kept.count; ++i) {
        rising += kept[i].polarity == kPolarityRising ? 1 : 0;
        falling += kept[i].polarity == kPolarityFalling ? 1 : 0;
    }
    return falling > rising ? kPolarityFalling : kPolarityRising;
}

void scanRows(SearchMemory& work, const RowScan& scan, const LinearPath& path,
              const PathSearchSettings& settings, int32_t rows) {
    for (int32_t r = 0; r < rows; ++r) {
        const uint8_t* row = work.samples + static_cast<int64_t>(r) * scan.columns;
        rowGradientClasses(row, scan.gradient, work.rowWork, work.classes);
        // The list is emptied and reused, so its entries are valid for the current row only.
        work.rowTransitions.count = 0;
        // Row r covers positions r to r + 1, so its transitions lie at the row's centre.
        collectRuns(work.classes, scan, static_cast<float>(r) + 0.5f, work.rowTransitions);
        measureTransitions(work.rowTransitions, scan);
        const int32_t chosen = chooseRowTransition(work.rowTransitions, settings);
        if (chosen < 0)
            continue;
        // Only a kept transition is ever read in the image, so only it is
        // mapped there.
        Transition& t = work.rowTransitions[chosen];
        t.locationInImage = path.sampledPointAt(t.locationInPath);
        appendTransition(work.kept, t);
    }
}

// The band's top, centre and bottom lines in path coordinates.
bool crossBand(const LineEquation& line, int32_t rows, FloatPoint crossings[3]) {
    const float levels[3] = {0.0f, static_cast<float>(rows) * 0.5f, static_cast<float>(rows)};
    for (int i = 0; i < 3; ++i) {
        if (!line.intersect(LineEquation::fromSlope(0.0f, levels[i], true), crossings[i]))
            return false;
    }
    return true;
}

// Adds at most one edge. When no line can be fitted, or it does not cross the band, the results
// stay empty although the search still ends as done.
void fitEdge(SearchMemory& work, const RowScan& scan, const LinearPath& path, int32_t rows,
             int32_t polarity, LocateResults& results) {
    double lengthSum = 0.0;
    for (int32_t i = 0; i < work.kept.count; ++i) {
        const Transition& t = work.kept[i];
        if (t.polarity != polarity || work.points.count >= work.points.capacity)
            continue;
        work.points.append(t.locationInPath);
        lengthSum += t.lengthInPath;
    }
    LineEquation line;
    FloatPoint crossings[3];
    if (fitLine(work.points, line) != 0 || !crossBand(line, rows, crossings))
        return;
    Transition edge;
    const float meanLength = static_cast<float>(lengthSum / work.points.count);
    edge.locationInPath = crossings[1];
    edge.lengthInPath = meanLength;
    edge.angleInPath = line.angle();
    edge.locationInImage = path.sampledPointAt(crossings[1]);
    edge.lengthInImage = meanLength / scan.spineRate;
    const FloatPoint top = path.sampledPointAt(crossings[0]);
    const FloatPoint bottom = path.sampledPointAt(crossings[2]);
    // The direction is taken between the two mapped crossings, because the path may lie at any
    // angle in the image and the angle in path coordinates does not carry over.
    edge.angleInImage = std::atan2(bottom.y - top.y, bottom.x - top.x);
    edge.polarity = polarity;
    appendTransition(results.transitions, edge);
}

// The first failed check decides the status, so a wrong mode is reported ahead of a wrong
// threshold method.
int32_t checkRequest(const PathSearchSettings& settings) {
    if (settings.mode != kPathSearchLinearMode)
        return kPathSearchBadRequest;
    if (settings.thresholdMethod != kThresholdMethodGradient)
        return kPathSearchBadThresholdMethod;
    if (settings.path.getTypeId() != GenericPath::kLinearPath)
        return kPathSearchBadRequest;
    return kPathSearchDone;
}

int32_t search(PathSearchWorkArea& workArea, const GrayImage& image,
               const PathSearchSettings& settings, LocateResults& results) {
    const int32_t request = checkRequest(settings);
    if (request != kPathSearchDone)
        return request;
    // getLinearPath reads the values whatever the type id, so this relies on checkRequest having
    // refused other kinds.
    const LinearPath path = settings.path.getLinearPath();
    const RowScan scan(path, settings);
    const int32_t rows = path.getSpanSampleCount();
    if (scan.columns <= 0 || rows <= 0)
        return kPathSearchBadRequest;
    // Without room for a single transition the edge would be dropped unnoticed, so the search
    // stops before it takes any memory.
    if (results.transitions.capacity <= 0)
        return kPathSearchNoMemory;

    SearchMemory work(workArea.secondHeap, rows, scan.gradient);
    if (!work.complete())
        return kPathSearchNoMemory;
    // The band is laid over the sample buffer, so scanRows later reads the very pixels that
    // sampleImage writes. Its size equals the path's own sample counts.
    GrayImage band(work.samples, scan.columns, rows);
    if (path.sampleImage(image, band) != 0)
        return kPathSearchBadRequest;
    // The middle row follows the spine and stands for the whole band.
    if (isMostlyOutside(band.row(rows / 2), scan.columns))
        return kPathSearchOutsideImage;

    scanRows(work, scan, path, settings, rows);
    fitEdge(work, scan, path, rows, choosePolarity(work.kept, settings.polarity), results);
    return kPathSearchDone;
}

} // namespace

// Compares places, lengths and angles exactly, as floats; the polarity takes no part.
bool Transition::isEqual(const Transition& other) const {
    return locationInPath == other.locationInPath && lengthInPath == other.lengthInPath &&
           angleInPath == other.angleInPath && locationInImage == other.locationInImage &&
           lengthInImage == other.lengthInImage && angleInImage == other.angleInImage;
}

void LocateResults::init(BlockHeap* heap) {
    // The heap is set before the list is sized. A capacity that stays at 0 makes a later search
    // answer kPathSearchNoMemory.
    transitions.heap = heap;
    transitions.reset(kTransitionCapacity);
}

void LocateResults::release() {
    transitions.release();
}

void findPathTransitions(PathSearchWorkArea& workArea, const GrayImage& image,
                         const PathSearchSettings& settings, LocateResults& results) {
    // Cleared before the search, so that a request refused early does not leave the edge of a
    // previous call beside its new status.
    results.transitions.count = 0;
    results.status = search(workArea, image, settings, results);
}

} // namespace VC
