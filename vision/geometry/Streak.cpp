/*
 * Filling of run lists. A rasteriser empties the list with beginStreaks, then appends runs until
 * it is done or the list is full; rasterizeSpan does both for a box.
 */
#include "vision/geometry/Streak.h"

#include "vision/geometry/Shape.h"

#include <algorithm>
#include <cstdio>

namespace VC {

void Streak::print() const {
    std::printf("Streak: row %d from %d to %d\n", row, start, end);
}

int beginStreaks(StreakList& list) {
    list.count = 0;
    return list.elements == nullptr ? kShapeStreakListFull : kShapeDone;
}

// The casts to 16 bits do not check the range, so callers clip their coordinates first, as
// rasterizeSpan does.
int appendStreak(StreakList& list, int32_t row, int32_t first, int32_t last) {
    if (list.elements == nullptr || list.count >= list.capacity)
        return kShapeStreakListFull;
    list.append(
        Streak(static_cast<int16_t>(row), static_cast<int16_t>(first), static_cast<int16_t>(last)));
    return kShapeDone;
}

int rasterizeSpan(StreakList& list, int64_t firstRow, int64_t lastRow, int64_t firstColumn,
                  int64_t lastColumn) {
    const int status = beginStreaks(list);
    if (status != kShapeDone)
        return status;
    // Clipping happens in 64 bits, before any narrowing. Columns 32760..40000 become 32760..32767.
    const int64_t top = std::max<int64_t>(firstRow, kStreakCoordMin);
    const int64_t bottom = std::min<int64_t>(lastRow, kStreakCoordMax);
    const int64_t left = std::max<int64_t>(firstColumn, kStreakCoordMin);
    const int64_t right = std::min<int64_t>(lastColumn, kStreakCoordMax);
    // No column is left, so the result is an empty list and still a success. An empty row range
    // simply skips the loop.
    if (left > right)
        return kShapeDone;
    for (int64_t row = top; row <= bottom; ++row) {
        const int rowStatus = appendStreak(list, static_cast<int32_t>(row),
                                           static_cast<int32_t>(left), static_cast<int32_t>(right));
        if (rowStatus != kShapeDone)
            return rowStatus;
    }
    return kShapeDone;
}

} // namespace VC
