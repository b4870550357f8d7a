#include "decode/matrix/qr/QrSegmentList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Qr {

namespace {

void takeMeans(SegmentCluster& cluster) {
    cluster.row = static_cast<int16_t>(cluster.rowSum / cluster.count);
    cluster.column = static_cast<int16_t>(cluster.columnSum / cluster.count);
    cluster.size = static_cast<int16_t>(cluster.sizeSum / cluster.count);
}

ClusterPlace placeOf(const SegmentCluster& cluster) { return {cluster.column, cluster.row, cluster.size, 0}; }

// Whether a segment at column, row of size a lies on the cluster: within
// its size of the centre, and within half the smaller size.
bool liesOn(const ClusterPlace& cluster, int32_t column, int32_t row, int32_t a) {
    const int32_t dx = cluster.column - column;
    const int32_t dy = cluster.row - row;
    const int32_t d = dx * dx + dy * dy;
    const int32_t m = std::min<int32_t>(a, cluster.size);
    return d <= a * a && 4 * d < m * m;
}

#ifdef __SSE2__
// Places lie within the image and sizes within twice its side, so their
// differences and squares fit 16 and 32 bits. Bit j of the result says
// whether the segment lies on cluster j of the four from p.
uint32_t liesOnFour(const ClusterPlace* p, __m128i centre, __m128i size, __m128i reach) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2));
    // dx, dy and the smaller size side by side, squared and summed in pairs:
    // d and m * m of each cluster.
    auto squares = [&](__m128i x) {
        const __m128i y = _mm_min_epi16(_mm_sub_epi16(x, centre), size);
        return _mm_castsi128_ps(_mm_madd_epi16(y, y));
    };
    const __m128 lowSquares = squares(low);
    const __m128 highSquares = squares(high);
    const __m128i d = _mm_castps_si128(_mm_shuffle_ps(lowSquares, highSquares, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i m2 = _mm_castps_si128(_mm_shuffle_ps(lowSquares, highSquares, _MM_SHUFFLE(3, 1, 3, 1)));
    const __m128i on = _mm_and_si128(_mm_cmpgt_epi32(reach, d), _mm_cmpgt_epi32(m2, _mm_slli_epi32(d, 2)));
    return static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(on)));
}

// The newest cluster the segment lies on, or -1.
int32_t newestOfAll(const ClusterPlace* places, int32_t count, int32_t column, int32_t row, int32_t a) {
    const __m128i centre = _mm_setr_epi16(static_cast<int16_t>(column), static_cast<int16_t>(row), 0, 0,
                                          static_cast<int16_t>(column), static_cast<int16_t>(row), 0, 0);
    const __m128i size = _mm_setr_epi16(INT16_MAX, INT16_MAX, static_cast<int16_t>(a), 0, INT16_MAX, INT16_MAX,
                                        static_cast<int16_t>(a), 0);
    const __m128i reach = _mm_set1_epi32(a * a + 1);
    for (int32_t from = (count - 1) & ~3; from >= 0; from -= 4) {
        uint32_t on = liesOnFour(places + from, centre, size, reach);
        if (from + 4 > count)
            on &= (1u << (count - from)) - 1;
        if (on != 0)
            return from + 31 - __builtin_clz(on);
    }
    return -1;
}
#else
int32_t newestOfAll(const ClusterPlace* places, int32_t count, int32_t column, int32_t row, int32_t a) {
    for (int32_t i = count - 1; i >= 0; --i)
        if (liesOn(places[i], column, row, a))
            return i;
    return -1;
}
#endif

} // namespace

void SegmentCluster::take(const SegmentCluster& other) {
    count += other.count;
    rowSum += other.rowSum;
    columnSum += other.columnSum;
    sizeSum += other.sizeSum;
    takeMeans(*this);
}

// The chain of the square at x, y in squares.
int32_t SegmentList::chainOf(int32_t x, int32_t y) {
    return (y & (kCellsASide - 1)) * kCellsASide + (x & (kCellsASide - 1));
}

int32_t SegmentList::chainAt(int32_t column, int32_t row) {
    return chainOf(column >> kCellShift, row >> kCellShift);
}

void SegmentList::clear() {
    count = 0;
    relinkAll();
}

void SegmentList::link(int32_t i) {
    const int32_t key = chainAt(places[i].column, places[i].row);
    chainOfEntry[i] = static_cast<int16_t>(key);
    previousInChain[i] = -1;
    nextInChain[i] = chainHeads[key];
    if (nextInChain[i] >= 0)
        previousInChain[nextInChain[i]] = static_cast<int16_t>(i);
    chainHeads[key] = static_cast<int16_t>(i);
}

void SegmentList::unlink(int32_t i) {
    if (previousInChain[i] >= 0)
        nextInChain[previousInChain[i]] = nextInChain[i];
    else
        chainHeads[chainOfEntry[i]] = nextInChain[i];
    if (nextInChain[i] >= 0)
        previousInChain[nextInChain[i]] = previousInChain[i];
}

void SegmentList::relinkAll() {
    std::fill(std::begin(chainHeads), std::end(chainHeads), static_cast<int16_t>(-1));
    for (int32_t i = 0; i < count; ++i)
        link(i);
}

// Centres lie within the image, so a cluster the segment lies on is in a
// square that its reach on either side covers.
int32_t SegmentList::newestUnder(int32_t column, int32_t row, int32_t a) const {
    const int32_t left = std::max(0, column - a) >> kCellShift;
    const int32_t right = (column + a) >> kCellShift;
    const int32_t top = std::max(0, row - a) >> kCellShift;
    const int32_t bottom = (row + a) >> kCellShift;
    if (right - left >= kMostCellsAcross || bottom - top >= kMostCellsAcross)
        return newestOfAll(places, count, column, row, a);
    int32_t newest = -1;
    for (int32_t y = top; y <= bottom; ++y)
        for (int32_t x = left; x <= right; ++x)
            for (int32_t i = chainHeads[chainOf(x, y)]; i >= 0; i = nextInChain[i])
                if (i > newest && liesOn(places[i], column, row, a))
                    newest = i;
    return newest;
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
    const int32_t on = newestUnder(column, row, a);
    if (on >= 0) {
        SegmentCluster& cluster = entries[on];
        ++cluster.count;
        cluster.rowSum += row;
        cluster.columnSum += column;
        cluster.sizeSum += a;
        takeMeans(cluster);
        places[on] = placeOf(cluster);
        if (chainAt(cluster.column, cluster.row) != chainOfEntry[on]) {
            unlink(on);
            link(on);
        }
        return;
    }
    SegmentCluster& fresh = entries[count];
    fresh = SegmentCluster{};
    fresh.count = 1;
    fresh.rowSum = row;
    fresh.columnSum = column;
    fresh.sizeSum = a;
    takeMeans(fresh);
    places[count] = placeOf(fresh);
    link(count++);
}

void SegmentList::removeSingles() {
    SegmentCluster* end = std::remove_if(entries, entries + count,
                                         [](const SegmentCluster& c) { return c.count <= 1; });
    count = static_cast<int32_t>(end - entries);
    for (int32_t i = 0; i < count; ++i) {
        takeMeans(entries[i]);
        places[i] = placeOf(entries[i]);
    }
    relinkAll();
}

void SegmentList::removeEmptied() {
    SegmentCluster* end = std::remove_if(entries, entries + count,
                                         [](const SegmentCluster& c) { return c.count == 0; });
    count = static_cast<int32_t>(end - entries);
    for (int32_t i = 0; i < count; ++i)
        places[i] = placeOf(entries[i]);
    relinkAll();
}

} // namespace Qr
