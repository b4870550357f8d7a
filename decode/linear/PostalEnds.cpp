// The end refinement of the postal search: the bars along a found row are
// followed across it, and each end moved to the middle of its short bars.
#include "decode/linear/LinearDecoder.h"
#include "decode/linear/PostalSearchSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

using PostalSearchSteps::along;
using PostalSearchSteps::insideBy;
using PostalSearchSteps::unitPart;

namespace {

constexpr int32_t kRefineMargin = 13;
constexpr int32_t kShortestRefinedRow = 9;
constexpr int32_t kBarContrast = 20;
constexpr int32_t kMaxBarReach = 11;
constexpr int32_t kFewestRefinedBars = 20;
constexpr int32_t kEndGroup = 8;
constexpr int32_t kFewestShortBars = 2;
constexpr int32_t kLeastReachSplit = 3;

// Follows a bar from its centre across the row until the pixel and its four
// neighbours are all clearly brighter than the centre: the steps taken.
int32_t barReach(const LinearDecoder& engine, ImagePoint centre, int32_t rowStep,
                 int32_t columnStep) {
    const int32_t dark = engine.pixel(centre.row, centre.column);
    static constexpr ImagePoint kCross[] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    int32_t steps = 0;
    for (; steps < kMaxBarReach; ++steps) {
        const ImagePoint p = {centre.row + (steps + 1) * rowStep,
                              centre.column + (steps + 1) * columnStep};
        bool brighter = true;
        for (const ImagePoint& d : kCross) {
            const int32_t r = std::clamp(p.row + d.row, 0, engine.rows - 1);
            const int32_t c = std::clamp(p.column + d.column, 0, engine.columns - 1);
            brighter = brighter && engine.pixel(r, c) > dark + kBarContrast;
        }
        if (brighter)
            break;
    }
    return steps;
}

// How an end refinement walks the row and which bars of an end group count
// as short on a side.
struct Refinement {
    bool euclidean; // the walk's length: the row's length, else its larger extent
    int32_t maxBars;
    // Short bars reach no further than halfway from the group's shortest reach
    // to its longest, else no further than a pixel beyond the group's mean.
    // Four-state bars reach out from the middle band on either side, so most
    // of a group can be tall on a side, and their mean would keep them in.
    bool halfwaySplit;
};

// The mean reach of the short bars of a group on one side.
bool shortBarReach(const RefinedBar* bars, int32_t count, bool after, bool halfwaySplit,
                   double& mean) {
    auto reachOf = [after](const RefinedBar& bar) {
        return after ? bar.extentAfter : bar.extentBefore;
    };
    int32_t shortest = reachOf(bars[0]);
    int32_t longest = shortest;
    double all = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        shortest = std::min(shortest, reachOf(bars[i]));
        longest = std::max(longest, reachOf(bars[i]));
        all += reachOf(bars[i]);
    }
    // Bars of much the same reach on a side do not tell short from tall.
    if (halfwaySplit && longest - shortest < kLeastReachSplit)
        return false;
    const double limit = halfwaySplit ? (shortest + longest) / 2.0 : all / count + 1;
    double sum = 0.0;
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (reachOf(bars[i]) <= limit) {
            sum += reachOf(bars[i]);
            ++kept;
        }
    }
    mean = kept > 0 ? sum / kept : 0.0;
    return kept > kFewestShortBars;
}

// Moves an end across the row by half the difference of its bar group's
// short-bar reaches, so the line runs through the middle of the short bars.
void moveEnd(ImagePoint& end, const RefinedBar* group, int32_t count, ImagePoint across,
             bool halfwaySplit) {
    double before = 0.0;
    double after = 0.0;
    if (!shortBarReach(group, count, false, halfwaySplit, before) ||
        !shortBarReach(group, count, true, halfwaySplit, after))
        return;
    const double shift = (after - before) / 2;
    end = {end.row + static_cast<int32_t>(std::lround(shift * across.row)),
           end.column + static_cast<int32_t>(std::lround(shift * across.column))};
}

void refineEnds(LinearDecoder& engine, ImagePoint& first, ImagePoint& last,
                const Refinement& rule) {
    for (const ImagePoint& p : {first, last})
        if (!insideBy(engine, p.row, p.column, kRefineMargin + 1))
            return;
    const int32_t dr = last.row - first.row;
    const int32_t dc = last.column - first.column;
    const int32_t larger = std::max(std::abs(dr), std::abs(dc));
    if (larger <= kShortestRefinedRow)
        return;
    const int32_t steps =
        rule.euclidean ? static_cast<int32_t>(std::sqrt(static_cast<double>(dr) * dr + dc * dc))
                       : larger;
    const double rowStep = static_cast<double>(dr) / steps;
    const double columnStep = static_cast<double>(dc) / steps;
    const ImagePoint across = {unitPart(-dc, larger), unitPart(dr, larger)};

    PostalSearchState& p = engine.postalSearch;
    p.barCount = 0;
    bool inBar = false;
    int32_t peak = 0;
    int32_t minimum = 0;
    int32_t minimumAt = 0;
    for (int32_t i = 0; i <= steps && p.barCount < rule.maxBars; ++i) {
        const ImagePoint at = along(first, rowStep, columnStep, i);
        const int32_t grey = engine.pixel(at.row, at.column);
        if (!inBar) {
            peak = std::max(peak, grey);
            if (grey < peak - kBarContrast) {
                inBar = true;
                minimum = grey;
                minimumAt = i;
            }
            continue;
        }
        if (grey < minimum) {
            minimum = grey;
            minimumAt = i;
        }
        if (grey > minimum + kBarContrast) {
            const ImagePoint centre = along(first, rowStep, columnStep, (minimumAt + i - 1) / 2.0);
            p.bars[p.barCount++] = {centre, barReach(engine, centre, -across.row, -across.column),
                                    barReach(engine, centre, across.row, across.column)};
            inBar = false;
            peak = grey;
        }
    }
    if (p.barCount <= kFewestRefinedBars)
        return;
    moveEnd(first, p.bars, kEndGroup, across, rule.halfwaySplit);
    moveEnd(last, p.bars + p.barCount - kEndGroup, kEndGroup, across, rule.halfwaySplit);
}

} // namespace

void LinearDecoder::refineRowEnds(ImagePoint& first, ImagePoint& last) {
    refineEnds(*this, first, last, {false, kMaxRefinedBars, false});
}

void LinearDecoder::refineRowEndsLong(ImagePoint& first, ImagePoint& last) {
    refineEnds(*this, first, last, {true, kMaxRefinedBars, true});
}

void LinearDecoder::refineRowEndsTarget(ImagePoint& first, ImagePoint& last) {
    refineEnds(*this, first, last, {true, kTargetBarCount, false});
}
