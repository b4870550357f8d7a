#include "decode/matrix/qr/QrSegmentList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Qr {

namespace {

void takeMeans(SegmentCluster& cluster) {
    cluster.row = static_cast<int16_t>(cluster.rowSum / cluster.count);
    cluster.column = static_cast<int16_t>(cluster.columnSum / cluster.count);
    cluster.size = static_cast<int16_t>(cluster.sizeSum / cluster.count);
}

} // namespace

void SegmentCluster::take(const SegmentCluster& other) {
    count += other.count;
    rowSum += other.rowSum;
    columnSum += other.columnSum;
    sizeSum += other.sizeSum;
    takeMeans(*this);
}

void SegmentList::addSegment(const Segment& segment) {
    if (count >= kMaxClusters)
        return;
    const int32_t run = directionKind == 0 ? std::abs(segment.centreLast.x - segment.centreFirst.x)
                                           : std::abs(segment.centreLast.y - segment.centreFirst.y);
    // A diagonal step is 1.414 pixels long: measured in columns or rows
    // alone, a finder turned 45 degrees, which diagonal scans see best,
    // would look a third smaller than it is.
    const int32_t a = segment.diagonal ? static_cast<int32_t>(std::lround((run + 1) * 1.41421356))
                                       : run + 1;
    const int32_t column = (segment.first.x + segment.last.x) / 2;
    const int32_t row = (segment.first.y + segment.last.y) / 2;
    for (int32_t i = count - 1; i >= 0; --i) {
        SegmentCluster& cluster = entries[i];
        const int32_t dx = cluster.column - column;
        const int32_t dy = cluster.row - row;
        const int32_t d = dx * dx + dy * dy;
        const int32_t m = std::min<int32_t>(a, cluster.size);
        if (d <= a * a && 4 * d < m * m) {
            ++cluster.count;
            cluster.rowSum += row;
            cluster.columnSum += column;
            cluster.sizeSum += a;
            takeMeans(cluster);
            return;
        }
    }
    SegmentCluster& fresh = entries[count++];
    fresh = SegmentCluster{};
    fresh.count = 1;
    fresh.rowSum = row;
    fresh.columnSum = column;
    fresh.sizeSum = a;
    takeMeans(fresh);
}

void SegmentList::removeSingles() {
    SegmentCluster* end = std::remove_if(entries, entries + count,
                                         [](const SegmentCluster& c) { return c.count <= 1; });
    count = static_cast<int32_t>(end - entries);
    for (int32_t i = 0; i < count; ++i)
        takeMeans(entries[i]);
}

void SegmentList::removeEmptied() {
    SegmentCluster* end = std::remove_if(entries, entries + count,
                                         [](const SegmentCluster& c) { return c.count == 0; });
    count = static_cast<int32_t>(end - entries);
}

} // namespace Qr
