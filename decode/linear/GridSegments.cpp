// The grid of the linear search and the cheap look at each of its lines:
// four segments, each judged by its histogram and its extrema before any
// scan line is sampled.
#include "decode/linear/LinearDecoder.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A segment's contrast value must reach this, and its extrema this many.
constexpr int32_t kLeastSegmentContrast = 5;
constexpr int32_t kLeastContrastValue = 3;
constexpr int32_t kLeastSegmentExtrema = 3;

// The one side of the pair of lines at an offset that comes next, or false
// when the orientation is done.
bool nextOfOrientation(GridProgress& progress, int32_t middle, int32_t halfRange, int32_t step,
                       int32_t& position) {
    if (!progress.active || progress.offset > halfRange)
        return false;
    position = middle + progress.side * progress.offset;
    // Offset 0 has one line; the others one before the middle, then one after.
    if (progress.offset == 0 || progress.side > 0) {
        progress.offset += step;
        progress.side = -1;
    } else {
        progress.side = 1;
    }
    return true;
}

} // namespace

GridWalk startGridWalk(const SearchArea& area, int32_t orientation, int32_t step) {
    GridWalk walk{};
    walk.rows = {orientation != kScanColumns, 0, -1};
    walk.columns = {orientation != kScanRows, 0, -1};
    walk.rowsNext = true;
    walk.step = step;
    walk.middleRow = area.middleRow;
    walk.middleColumn = area.middleColumn;
    walk.rowHalfRange = area.rowHalfRange;
    walk.columnHalfRange = area.columnHalfRange;
    return walk;
}

bool GridWalk::next(GridLine& line) {
    for (int32_t tries = 0; tries < 2; ++tries) {
        const bool horizontal = rowsNext;
        rowsNext = !rowsNext;
        const bool found = horizontal ? nextOfOrientation(rows, middleRow, rowHalfRange, step, line.position)
                                      : nextOfOrientation(columns, middleColumn, columnHalfRange, step, line.position);
        if (found) {
            line.horizontal = horizontal;
            return true;
        }
    }
    return false;
}

namespace {

bool contrastOfEighths(Eighths eighths, int32_t& contrast) {
    contrast = (eighths.high - eighths.low) * 3 / 10;
    return contrast > kLeastContrastValue;
}

} // namespace

bool LinearDecoder::segmentContrast(int32_t pixelCount, const int32_t* histogram, int32_t& contrast) {
    // The grey levels an eighth of the pixels lie below and above.
    int32_t low = 0;
    for (int32_t count = 0; low < kGreyLevels - 1; ++low) {
        count += histogram[low];
        if (8 * count > pixelCount)
            break;
    }
    int32_t high = kGreyLevels - 1;
    for (int32_t count = 0; high > 0; --high) {
        count += histogram[high];
        if (8 * count > pixelCount)
            break;
    }
    return contrastOfEighths({low, high}, contrast);
}

bool LinearDecoder::segmentContrast(const SegmentLevels& levels, int32_t& contrast) {
    return contrastOfEighths(eighthsOf(levels), contrast);
}

bool LinearDecoder::findLineSegments(int32_t& segmentCount, int32_t segmentLength, bool horizontal,
                                     int32_t linePosition, int32_t first, int32_t last) {
    segmentCount = 0;
    if (segmentLength <= 0 || last < first)
        return false;
    int32_t largest = 0;
    int32_t pixel = first;
    // Read once into vectors; the activity is the sum of the amplitudes of the
    // segment's monotone runs.
    SegmentLevels levels;
    while (pixel <= last && segmentCount < kGridSegments) {
        const int32_t end = segmentCount == kGridSegments - 1 ? last : std::min(pixel + segmentLength - 1, last);
        LineSegment& segment = search.segments[segmentCount++];
        segment = {0, 0, 0};
        const int32_t count = end - pixel + 1;
        if (horizontal) {
            readSegmentLevels(levels, rowPointers[linePosition] + pixel, count);
        } else {
            for (int32_t i = 0; i < std::min(count, kMaxSegmentLevels); ++i)
                levels.values[i] = this->pixel(pixel + i, linePosition);
            finishSegmentLevels(levels, count);
        }
        segment.activity = sumOfSteps(levels);
        segment.extrema = monotoneRuns(levels);
        const bool contrasted = segment.extrema >= 2 && segmentContrast(levels, segment.contrast) &&
                                segment.contrast >= kLeastSegmentContrast;
        if (!contrasted || segment.activity <= 0)
            segment.activity = 0;
        largest = std::max(largest, segment.activity);
        pixel = end + 1;
    }
    bool any = false;
    for (int32_t k = 0; k < segmentCount; ++k) {
        LineSegment& segment = search.segments[k];
        if (2 * segment.activity <= largest || segment.extrema < kLeastSegmentExtrema)
            segment.activity = 0;
        any = any || segment.activity > 0;
    }
    return any;
}
