// The bar-row probes of the postal search: lines through a candidate,
// walked for the longest run of regularly spaced bars.
#include "decode/linear/LinearDecoder.h"
#include "decode/linear/PostalSearchSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

using PostalSearchSteps::along;
using PostalSearchSteps::insideBy;
using PostalSearchSteps::kLeastCandidateScore;
using PostalSearchSteps::nearestWhole;
using PostalSearchSteps::AcrossSums;
using PostalSearchSteps::StepCursor;
using PostalSearchSteps::unitPart;

namespace {

// A line through the image keeps this far inside its borders.
constexpr int32_t kInset = 5;
// Counted in steps of the larger extent; a shorter line makes walkLine fail, which ends the whole
// probe.
constexpr int32_t kShortestProbeLine = 8;

// One step of a line along a direction: its larger part a whole pixel.
struct Walk {
    double rowStep;
    double columnStep;
};

// Divides by the larger magnitude and keeps the signs: (4, 16) becomes (0.25, 1). Both parts zero
// would give NaN, so callers rule that out first.
Walk walkOf(int32_t rowPart, int32_t columnPart) {
    const double larger = std::max(std::abs(rowPart), std::abs(columnPart));
    return {rowPart / larger, columnPart / larger};
}

} // namespace

// Clamps the point into the inset area, then finds where the line through it meets the inset
// borders. Returns false, with the ends untouched, for a zero direction or an image of 11 or fewer
// rows or columns.
bool LinearDecoder::extendToInset(int32_t row, int32_t column, int32_t rowPart, int32_t columnPart,
                                  ImagePoint& first, ImagePoint& last) const {
    const int32_t lastRow = rows - 1 - kInset;
    const int32_t lastColumn = columns - 1 - kInset;
    if (lastRow <= kInset || lastColumn <= kInset || (rowPart == 0 && columnPart == 0))
        return false;
    row = std::clamp(row, kInset, lastRow);
    column = std::clamp(column, kInset, lastColumn);
    // Lines parallel to a border are settled here because reach divides by the step, which would
    // be zero. Their first end is the low one whatever the direction's sign.
    if (rowPart == 0) {
        first = {row, kInset};
        last = {row, lastColumn};
        return true;
    }
    if (columnPart == 0) {
        first = {kInset, column};
        last = {lastRow, column};
        return true;
    }
    // With the larger part as the unit, the steps from the point to each
    // inset border; the line runs between the nearer ones on either side.
    const Walk walk = walkOf(rowPart, columnPart);
    // Narrows the range of steps by one axis; min and max sort the two borders, so a negative step
    // works too. From (100, 100) with steps (0.25, 1) and last row 194 and column 294, rows allow
    // -380 to 376 and columns -95 to 194, leaving -95 to 194.
    auto reach = [](double from, double step, double low, double high, double& backward,
                    double& forward) {
        const double a = (low - from) / step;
        const double b = (high - from) / step;
        backward = std::max(backward, std::min(a, b));
        forward = std::min(forward, std::max(a, b));
    };
    double backward = -1e9;
    double forward = 1e9;
    reach(row, walk.rowStep, kInset, lastRow, backward, forward);
    reach(column, walk.columnStep, kInset, lastColumn, backward, forward);
    const ImagePoint point = {row, column};
    // Rounding both counts toward the point keeps the ends from passing the inset borders.
    first = along(point, walk.rowStep, walk.columnStep, std::ceil(backward));
    last = along(point, walk.rowStep, walk.columnStep, std::floor(forward));
    return true;
}

namespace {

// One bar-row probe: lines through the candidate at a few offsets across
// the row and a few turns of its direction, each walked for bars; the
// longest run of regularly spaced bars wins.
class BarRowProbeRun {
public:
    BarRowProbeRun(LinearDecoder& engine, bool centredProbe)
        : decoder(engine), centred(centredProbe) {}

    // Returns -1 as soon as one line fails, 0 if no run reached countToBeat, else the longest
    // run's bar count; result is written only in the last case. The averaging sums are not reset
    // here, so each object serves a single run.
    int32_t run(ImagePoint point, int32_t rowPart, int32_t columnPart, int32_t countToBeat,
                int32_t offsets, int32_t turns, int32_t step, BarRowProbe& result) {
        toBeat = countToBeat;
        offsetStep = step;
        turnStep = step;
        const bool rowLarger = std::abs(rowPart) >= std::abs(columnPart);
        const int32_t larger = rowLarger ? rowPart : columnPart;
        const int32_t acrossRow = unitPart(-columnPart, std::abs(larger));
        const int32_t acrossColumn = unitPart(rowPart, std::abs(larger));
        across = {acrossRow, acrossColumn};
        for (int32_t j = 1; j <= offsets; ++j) {
            // Gives offsets 0, +s, -s, +2s and so on. The step s is read afresh each time, and
            // noteRun may have changed it since the previous line.
            const int32_t offset = (j / 2) * offsetStep * (j % 2 == 0 ? 1 : -1);
            const ImagePoint start = {point.row + offset * acrossRow,
                                      point.column + offset * acrossColumn};
            for (int32_t k = 1; k <= turns; ++k) {
                // Turns alternate in the same way and alter only the smaller part: direction (16,
                // 4) with a turn of 2 becomes (16, 6).
                const int32_t turn = (k / 2) * turnStep * (k % 2 == 0 ? 1 : -1);
                const int32_t r = rowLarger ? rowPart : rowPart + turn;
                const int32_t c = rowLarger ? columnPart + turn : columnPart;
                if (!insideBy(decoder, start.row, start.column, 0) || !walkLine(start, r, c))
                    return -1;
            }
        }
        if (averaged == 0)
            return 0;
        // The ends are averaged over the noted runs that share the longest count, while pitch
        // comes from the latest of them alone.
        result.first = {static_cast<int32_t>(std::lround(firstRows / averaged)),
                        static_cast<int32_t>(std::lround(firstColumns / averaged))};
        result.last = {static_cast<int32_t>(std::lround(lastRows / averaged)),
                       static_cast<int32_t>(std::lround(lastColumns / averaged))};
        result.pitch = pitch;
        return toBeat;
    }

private:
    // False when the line is too short, fails its least count or time ran out.
    bool walkLine(ImagePoint start, int32_t rowPart, int32_t columnPart) {
        ImagePoint first{};
        ImagePoint last{};
        if (!decoder.extendToInset(start.row, start.column, rowPart, columnPart, first, last))
            return false;
        const int32_t steps =
            std::max(std::abs(last.row - first.row), std::abs(last.column - first.column));
        if (steps < kShortestProbeLine)
            return false;
        StepCursor cursor(first, last, steps);
        AcrossSums sums(decoder, across, first, last);

        // The centred change is a difference of two-sample sums, the other a difference of single
        // samples, so the starting thresholds differ.
        int32_t threshold = centred ? 72 : 40;
        bool inBar = false;
        int32_t samples[4] = {};
        int32_t runCount = 0;
        int32_t runFirst = 0;
        int32_t previousEnd = -1;
        double runPitch = 0.0;
        int32_t longest = 0;
        for (int32_t i = 0; i <= steps; ++i, cursor.advance()) {
            if (centred && 2 * i == steps && decoder.timeLimitReached())
                return false;
            const ImagePoint p = cursor.point();
            const int32_t sample = sums.at(p);
            samples[3] = samples[2];
            samples[2] = samples[1];
            samples[1] = samples[0];
            samples[0] = sample;
            const int32_t needed = centred ? 4 : 2;
            // Until the window is full, the zeros it started with would look like an edge.
            if (i + 1 < needed)
                continue;
            const int32_t change = centred ? samples[0] + samples[1] - samples[2] - samples[3]
                                           : samples[0] - samples[1];
            // A fall opens a bar and a rise closes it. Testing only the direction inBar expects
            // makes several steep steps on one flank count once.
            const bool edge = inBar ? change > threshold : -change > threshold;
            if (centred) {
                // Adapts on strong changes even when they are not edges. A threshold of 72 with a
                // change of 200 becomes (216 + 200) / 4 = 104; the cap of 216 keeps the threshold
                // between 72 and 216.
                if (std::abs(change) >= 73)
                    threshold = (3 * threshold + std::min(std::abs(change), 216)) / 4;
            } else if (edge) {
                // The weights add up to 7/8, so weak edges lower the threshold: 40 with a change
                // of 41 gives 35, with a change of 100 gives 42.
                threshold = std::clamp((std::abs(change) + 6 * threshold) / 8, 20, 160);
            }
            if (!edge)
                continue;
            inBar = !inBar;
            if (inBar)
                continue;
            // A bar ended here: it continues the run or starts a new one.
            if (previousEnd >= 0) {
                // Spacing runs from bar end to bar end. Ends two steps apart or less leave the run
                // alone, yet previousEnd still moves on to the later one.
                const int32_t spacing = i - previousEnd;
                if (spacing > 2) {
                    if (continuesRun(spacing, runPitch, runCount)) {
                        ++runCount;
                        // The pitch is the mean over the whole run, not the last spacing: ends at
                        // 10, 16 and 23 give pitch 6, then 13 / 2 = 6.5.
                        runPitch = static_cast<double>(i - runFirst) / (runCount - 1);
                    } else {
                        // The spacing that broke the run starts the next, so both of its bars
                        // count.
                        runCount = 2;
                        runFirst = previousEnd;
                        runPitch = spacing;
                    }
                    longest = std::max(longest, runCount);
                    // Called at each growth of the run, so a run broken later has already been
                    // noted at its full length.
                    noteRun(runCount, cursor.line().at(runFirst), p, runPitch);
                }
            } else {
                runCount = 1;
                runFirst = i;
                longest = std::max(longest, 1);
            }
            previousEnd = i;
        }
        if (decoder.timeLimitReached())
            return false;
        return !centred || longest >= kLeastCandidateScore;
    }

    // A run of one bar has no pitch to compare with, so it is refused and the caller starts a run
    // of two. The centred test adds a slack of 5 that matters for narrow pitches: at pitch 4 it
    // accepts spacings up to 9, the other test 2 to 8.
    bool continuesRun(int32_t spacing, double runPitch, int32_t runCount) const {
        if (runCount < 2)
            return false;
        if (centred)
            return spacing <= std::max(2 * runPitch, runPitch + 5) &&
                   runPitch <= std::max(2.0 * spacing, spacing + 5.0);
        return spacing >= runPitch / 2 && spacing <= 2 * runPitch;
    }

    void noteRun(int32_t count, ImagePoint firstBar, ImagePoint lastBar, double runPitch) {
        if (count < toBeat)
            return;
        // A longer run discards the ends gathered so far, and one of equal length joins the
        // average. The test for averaged == 0 admits the first run that only equals countToBeat.
        if (count > toBeat || averaged == 0) {
            if (count > toBeat)
                toBeat = count;
            averaged = 0;
            firstRows = firstColumns = lastRows = lastColumns = 0.0;
        }
        ++averaged;
        firstRows += firstBar.row;
        firstColumns += firstBar.column;
        lastRows += lastBar.row;
        lastColumns += lastBar.column;
        pitch = static_cast<int32_t>(std::lround(runPitch));
        // Fits the remaining offsets and turns to the bar pitch: pitch 16 with both steps at 2
        // gives an offset step of 3 and a turn step of 2. Steps that begin at 1 or more never drop
        // to zero.
        offsetStep = (pitch / 8 + offsetStep) / 2 + 1;
        turnStep = (pitch / 16 + turnStep + 1) / 2;
    }

    LinearDecoder& decoder;
    const bool centred;
    ImagePoint across = {};
    int32_t toBeat = 0;
    int32_t offsetStep = 0;
    int32_t turnStep = 0;
    int32_t pitch = 0;
    // Number of runs in the sums below; zero also tells run that there is nothing to report.
    int32_t averaged = 0;
    double firstRows = 0.0;
    double firstColumns = 0.0;
    double lastRows = 0.0;
    double lastColumns = 0.0;
};

constexpr int32_t kCentredMargin = 24;
// Must not exceed kCentredMargin, since the cross is read without a bounds test and relies on the
// caller's margin check.
constexpr int32_t kDarkCrossHalf = 24;
constexpr int32_t kDarkGridAcross = 8;

// The centre of the dark pixels near a point: darker than the mean of a cross
// through it, on a 49 x 17 grid laid along the row.
ImagePoint darkCentre(const LinearDecoder& engine, ImagePoint point, const Walk& walk) {
    int32_t sum = 0;
    int32_t count = 0;
    for (int32_t i = -kDarkCrossHalf; i <= kDarkCrossHalf; ++i) {
        sum +=
            engine.pixel(point.row, point.column + i) + engine.pixel(point.row + i, point.column);
        count += 2;
    }
    const int32_t limit = sum / count;
    double rows = 0.0;
    double columns = 0.0;
    int32_t dark = 0;
    for (int32_t i = -kDarkCrossHalf; i <= kDarkCrossHalf; ++i) {
        for (int32_t j = -kDarkGridAcross; j <= kDarkGridAcross; ++j) {
            // Index i runs along the row and j across it, in the perpendicular direction
            // (-columnStep, rowStep). Doubling j samples every second pixel, out to 16 on either
            // side.
            const int32_t row = point.row + nearestWhole(walk.rowStep * i - walk.columnStep * j * 2);
            const int32_t column = point.column + nearestWhole(walk.columnStep * i + walk.rowStep * j * 2);
            // On slanted rows the grid's corners leave the 24-pixel box around the point and are
            // skipped.
            if (!insideBy(engine, row, column, 0) || std::abs(row - point.row) > kCentredMargin ||
                std::abs(column - point.column) > kCentredMargin)
                continue;
            if (engine.pixel(row, column) > limit)
                continue;
            rows += row;
            columns += column;
            ++dark;
        }
    }
    if (dark == 0)
        return point;
    return {static_cast<int32_t>(std::lround(rows / dark)),
            static_cast<int32_t>(std::lround(columns / dark))};
}

} // namespace

// A low score or a direction whose larger part is 7 or less returns 0, the same answer as finding
// no run. Otherwise a fresh BarRowProbeRun does the work, so nothing carries over between probes.
int32_t LinearDecoder::probeBarRow(int32_t row, int32_t column, int32_t rowPart, int32_t columnPart,
                                   int32_t candidateScore, int32_t countToBeat, int32_t offsets,
                                   int32_t turns, int32_t step, BarRowProbe& result) {
    if (candidateScore < kLeastCandidateScore ||
        std::max(std::abs(rowPart), std::abs(columnPart)) <= 7)
        return 0;
    return BarRowProbeRun(*this, false)
        .run({row, column}, rowPart, columnPart, countToBeat, offsets, turns, step, result);
}

int32_t LinearDecoder::probeBarRowCentred(int32_t row, int32_t column, int32_t rowPart,
                                          int32_t columnPart, int32_t candidateScore,
                                          int32_t countToBeat, int32_t offsets, int32_t turns,
                                          int32_t step, BarRowProbe& result) {
    // Stricter than probeBarRow: the larger part must be at least 16, and the point must lie far
    // enough inside the image for darkCentre's cross.
    if (candidateScore < kLeastCandidateScore ||
        std::max(std::abs(rowPart), std::abs(columnPart)) <= 15 ||
        !insideBy(*this, row, column, kCentredMargin))
        return 0;
    const ImagePoint centre = darkCentre(*this, {row, column}, walkOf(rowPart, columnPart));
    // Running out of time returns -1, as a failed line does, so callers can tell it from the 0 of
    // an unsuitable candidate.
    if (timeLimitReached())
        return -1;
    return BarRowProbeRun(*this, true)
        .run(centre, rowPart, columnPart, countToBeat, offsets, turns, step, result);
}
