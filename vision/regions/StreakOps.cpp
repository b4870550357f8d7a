/*
 * Measures, clips and subtracts regions held as lists of horizontal pixel runs, each a row with
 * inclusive start and end columns. Clipping rewrites its list in place through a scratch list,
 * while subtraction moves through two sorted lists together and writes to a third. Lack of storage
 * comes back as a status code.
 */
#include "vision/regions/StreakOps.h"

#include <algorithm>

namespace VC {

int appendClampedStreak(StreakList& list, int64_t row, int64_t first, int64_t last) {
    // Tested in 64 bits before any narrowing, so a far-off end cannot wrap round into the valid
    // columns.
    if (last < kStreakCoordMin || first > kStreakCoordMax)
        return kShapeDone;
    return appendStreak(list, static_cast<int32_t>(row),
                        static_cast<int32_t>(std::max<int64_t>(first, kStreakCoordMin)),
                        static_cast<int32_t>(std::min<int64_t>(last, kStreakCoordMax)));
}

int64_t streakArea(const StreakList& list) {
    int64_t pixels = 0;
    // Both ends belong to the run: columns 3 to 7 give 7 - 3 + 1 = 5 pixels.
    for (int32_t i = 0; i < list.count; ++i)
        pixels += list[i].end - list[i].start + 1;
    return pixels;
}

int streakBoundingBox(const StreakList& list, IntBox& box) {
    box = IntBox();
    if (list.count <= 0)
        return kStreaksEmpty;
    box = IntBox(list[0].start, list[0].row, list[0].end, list[0].row);
    for (int32_t i = 1; i < list.count; ++i) {
        const Streak& s = list[i];
        box.p0.x = std::min<int32_t>(box.p0.x, s.start);
        box.p1.x = std::max<int32_t>(box.p1.x, s.end);
        box.p0.y = std::min<int32_t>(box.p0.y, s.row);
        box.p1.y = std::max<int32_t>(box.p1.y, s.row);
    }
    return kShapeDone;
}

namespace {

bool outsideBox(const Streak& s, const IntBox& box) {
    return s.row < box.p0.y || s.row > box.p1.y || s.end < box.p0.x || s.start > box.p1.x;
}

} // namespace

int clipStreaksToBox(StreakList& list, const IntBox& box, BlockHeap* heap) {
    if (list.count <= 0)
        return kShapeDone;
    StreakList kept(list.count, heap);
    if (kept.elements == nullptr) {
        // Memory shortage must not pass for a region outside the box.
        list.count = 0;
        return kShapeStreakListFull;
    }
    for (int32_t i = 0; i < list.count; ++i) {
        const Streak& s = list[i];
        if (outsideBox(s, box))
            continue;
        // outsideBox has dropped the runs that miss the box, so both cut ends lie between the
        // streak's own and fit 16 bits.
        kept.append(Streak(s.row, static_cast<int16_t>(std::max<int32_t>(s.start, box.p0.x)),
                           static_cast<int16_t>(std::min<int32_t>(s.end, box.p1.x))));
    }
    // No more runs come back than were there before, so the list's own storage holds them.
    list.count = 0;
    for (int32_t i = 0; i < kept.count; ++i)
        list.append(kept[i]);
    return kShapeDone;
}

namespace {

// Walks the mask runs along one run of the list, appending what the masks
// leave of it. `m` is the mask cursor, shared by all runs of the list.
int subtractFromRun(const Streak& run, const StreakList& mask, int32_t& m, StreakList& out) {
    const int32_t row = run.row;
    int32_t a0 = run.start;
    const int32_t a1 = run.end;
    // Run 10..20 with masks 12..14 and 18..25 leaves 10..11, moves a0 to 15, then leaves 15..17
    // and stops.
    while (m < mask.count && mask[m].row <= row) {
        const int32_t m0 = mask[m].start;
        const int32_t m1 = mask[m].end;
        if (mask[m].row < row || m1 < a0) {
            ++m;
            continue;
        }
        // A mask beyond this run, or reaching past its end, stays under the cursor because it may
        // also touch the next run.
        if (a1 < m0)
            break;
        if (a0 < m0) {
            const int status = appendStreak(out, row, a0, m0 - 1);
            if (status != kShapeDone || m1 >= a1)
                return status;
        } else if (m1 >= a1) {
            return kShapeDone;
        }
        a0 = m1 + 1;
        ++m;
    }
    return appendStreak(out, row, a0, a1);
}

} // namespace

int subtractStreaks(const StreakList& list, const StreakList& mask, StreakList& out) {
    int status = beginStreaks(out);
    int32_t m = 0;
    for (int32_t a = 0; status == kShapeDone && a < list.count; ++a)
        status = subtractFromRun(list[a], mask, m, out);
    return status;
}

} // namespace VC
