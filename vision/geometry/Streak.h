#pragma once

#include "vision/base/HeapArray.h"
#include "vision/base/Heapable.h"

#include <cstdint>

namespace VC {

// One run of a row, both columns included.
class Streak : public Heapable {
public:
    Streak() = default;
    Streak(int16_t streakRow, int16_t first, int16_t last)
        : row(streakRow), start(first), end(last) {}
    virtual ~Streak() = default;
    Streak(const Streak&) = default;
    Streak& operator=(const Streak&) = default;

    virtual void print() const;

    int16_t row = 0;
    int16_t start = 0;
    int16_t end = 0;
};

using StreakList = ::HeapArray<Streak>;

// Smallest and largest value a streak coordinate can hold.
constexpr int32_t kStreakCoordMin = INT16_MIN;
constexpr int32_t kStreakCoordMax = INT16_MAX;

// Rasterisers open the list with beginStreaks (it is emptied) and add each run
// with appendStreak. Both answer 0, or 2 when the list has no storage or is
// full; the runs already written stay.
int beginStreaks(StreakList& list);
int appendStreak(StreakList& list, int32_t row, int32_t first, int32_t last);

// Fills the list with the run firstColumn..lastColumn on every row from
// firstRow to lastRow (an axis-aligned box). Rows and columns beyond what a
// streak can hold are left out. Answers as appendStreak.
int rasterizeSpan(StreakList& list, int64_t firstRow, int64_t lastRow, int64_t firstColumn,
                  int64_t lastColumn);

} // namespace VC
