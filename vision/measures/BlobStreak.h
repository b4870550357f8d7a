#pragma once

#include "vision/geometry/Streak.h"

#include <cstdint>

namespace VC {

// A run of qualifying pixels as the blob analysis labels it: its parent in the
// union-find over the runs, the blob it roots (roots only) and its marks.
class BlobStreak : public Streak {
public:
    BlobStreak() = default;
    BlobStreak(int16_t streakRow, int16_t first, int16_t last) : Streak(streakRow, first, last) {}
    BlobStreak(const BlobStreak&) = default;
    BlobStreak& operator=(const BlobStreak&) = default;

    void print() const override;

    int16_t parent = -1;
    int16_t blob = -1;
    uint8_t border = 0;
    uint8_t rank = 0;
    uint8_t removed = 0;
};

using BlobStreakList = ::HeapArray<BlobStreak>;

} // namespace VC
