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

// The mean reach of the shorter bars of a group on one side: those not
// reaching beyond the group's mean by more than a pixel.
bool shortBarReach(const RefinedBar* bars, int32_t count, bool after, double& mean) {
    double all = 0.0;
    for (int32_t i = 0; i < count; ++i)
        all += after ? bars[i].extentAfter : bars[i].extentBefore;
    all /= count;
    double sum = 0.0;
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t reach = after ? bars[i].extentAfter : bars[i].extentBefore;
        if (reach <= all + 1) {
            sum += reach;
            ++kept;
        }
    }
    mean = kept > 0 ? sum / kept : 0.0;
    return kept > kFewestShortBars;
}

// Moves an end across the row by half the difference of its bar group's
// short-bar reaches, so the line runs through the middle of the short bars.
void moveEnd(ImagePoint& end, const RefinedBar* group, int32_t count, ImagePoint across) {
    double before = 0.0;
    double after = 0.0;
    if (!shortBarReach(group, count, false, before) || !shortBarReach(group, count, true, after))
        return;
    const double shift = (after - before) / 2;
    end = {end.row + static_cast<int32_t>(std::lround(shift * across.row)),
           end.column + static_cast<int32_t>(std::lround(shift * across.column))};
}

void refineEnds(LinearDecoder& engine, ImagePoint& first, ImagePoint& last, bool euclidean,
                int32_t maxBars) {
    for (const ImagePoint& p : {first, last})
        if (!insideBy(engine, p.row, p.column, kRefineMargin + 1))
            return;
    const int32_t dr = last.row - first.row;
    const int32_t dc = last.column - first.column;
    const int32_t larger = std::max(std::abs(dr), std::abs(dc));
    if (larger <= kShortestRefinedRow)
        return;
    const int32_t steps =
        euclidean ? static_cast<int32_t>(std::sqrt(static_cast<double>(dr) * dr + dc * dc))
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
    for (int32_t i = 0; i <= steps && p.barCount < maxBars; ++i) {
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
    moveEnd(first, p.bars, kEndGroup, across);
    moveEnd(last, p.bars + p.barCount - kEndGroup, kEndGroup, across);
}

} // namespace

void LinearDecoder::refineRowEnds(ImagePoint& first, ImagePoint& last) {
    refineEnds(*this, first, last, false, kMaxRefinedBars);
}

void LinearDecoder::refineRowEndsLong(ImagePoint& first, ImagePoint& last) {
    refineEnds(*this, first, last, true, kMaxRefinedBars);
}

void LinearDecoder::refineRowEndsTarget(ImagePoint& first, ImagePoint& last) {
    refineEnds(*this, first, last, true, kTargetBarCount);
}
