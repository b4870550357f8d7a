#pragma once

#include "vision/base/BlockHeap.h"
#include "vision/geometry/IntBox.h"
#include "vision/geometry/Streak.h"

#include <cstdint>

namespace VC {

// Work lists of the shapes and measures hold this many runs unless a caller
// says otherwise.
constexpr int32_t kStreakWorkListCapacity = 2000;

// streakBoundingBox of a list without runs.
constexpr int kStreaksEmpty = 4;

// Appends the run of a rasteriser, cut to the columns a streak can hold; a
// run wholly beyond them is left out. Rows are the caller's to keep in range.
// The append rule of appendStreak.
int appendClampedStreak(StreakList& list, int64_t row, int64_t first, int64_t last);

// Number of pixels under the runs (0 for an empty list).
int64_t streakArea(const StreakList& list);

// Smallest box holding every run; 0, or kStreaksEmpty with an all-zero box.
int streakBoundingBox(const StreakList& list, IntBox& box);

// Cuts every run to the box, in place, through a scratch list taken from
// `heap` (null: the ordinary allocator). 0, or kShapeStreakListFull when the
// scratch list could not be had; the list is then empty.
int clipStreaksToBox(StreakList& list, const IntBox& box, BlockHeap* heap);

// The runs of `list` minus those of `mask`, into `out` (emptied first). Both
// inputs sorted by row, then start, runs of a row not overlapping. 0, or
// kShapeStreakListFull when `out` is full or has no storage; `out` then holds
// what fitted.
int subtractStreaks(const StreakList& list, const StreakList& mask, StreakList& out);

} // namespace VC
