/*
 * Keeps a blob's box, area and coordinate sums up to date as runs are added or blobs are merged,
 * so that a centroid needs no second look at the pixels.
 */
#include "vision/measures/BlobInfo.h"

#include <algorithm>

namespace VC {

namespace {

void widenBox(IntBox& box, const IntBox& other) {
    box.p0.x = std::min(box.p0.x, other.p0.x);
    box.p0.y = std::min(box.p0.y, other.p0.y);
    box.p1.x = std::max(box.p1.x, other.p1.x);
    box.p1.y = std::max(box.p1.y, other.p1.y);
}

} // namespace

void BlobInfo::addRun(const BlobStreak& run) {
    const IntBox runBox(run.start, run.row, run.end, run.row);
    if (area == 0)
        box = runBox;
    else
        widenBox(box, runBox);
    // Both ends are inclusive: a run from 10 to 13 has length 4 and adds 23 * 4 / 2 = 46 to
    // columnSum.
    const uint32_t length = static_cast<uint32_t>(run.end - run.start + 1);
    area += length;
    // (start + end) * length is even: one of the two factors always is.
    columnSum += static_cast<uint64_t>(run.start + run.end) * length / 2;
    rowSum += static_cast<uint64_t>(run.row) * length;
    border |= run.border;
    ++runCount;
}

void BlobInfo::merge(const BlobInfo& other) {
    widenBox(box, other.box);
    area += other.area;
    rowSum += other.rowSum;
    columnSum += other.columnSum;
    runCount = static_cast<int16_t>(runCount + other.runCount);
    border |= other.border;
}

int64_t BlobInfo::boxArea() const {
    // Widened before the subtraction so that the product is formed in 64 bits.
    return (static_cast<int64_t>(box.p1.x) - box.p0.x + 1) *
           (static_cast<int64_t>(box.p1.y) - box.p0.y + 1);
}

} // namespace VC
