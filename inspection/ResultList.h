#pragma once

#include "inspection/Tool.h"
#include "vision/base/HeapArray.h"
#include "vision/geometry/Point.h"

#include <algorithm>
#include <cstdio>

// The lists of results a tool keeps on the inspection's heap: taken from a
// measure's results, copied between tools and compared.
namespace Insp {

// The first `limit` entries of the measure's list, in a list of just their
// number. A cut raises the tool's truncation flag; a list that cannot be had
// its allocation-failure flag, and nothing is kept. False when nothing could
// be kept for want of memory.
template <class Kept, class Found>
bool keepFirst(const HeapArray<Found>& found, int32_t limit, HeapArray<Kept>& kept, Tool& tool) {
    const int32_t n = std::max(0, std::min(limit, found.count));
    if (n < found.count)
        tool.resultTruncated = 1;
    if (!kept.reset(n)) {
        tool.resultAllocationFailed = 1;
        return false;
    }
    for (int32_t i = 0; i < n; ++i)
        kept.append(static_cast<Kept>(found[i]));
    return true;
}

// The source's entries in a list of their number; false when it cannot be had.
template <class T> bool copyList(const HeapArray<T>& source, HeapArray<T>& target) {
    if (!target.reset(source.count))
        return false;
    for (int32_t i = 0; i < source.count; ++i)
        target.append(source[i]);
    return true;
}

// Entries of the kinds several tools keep, for listsDiffer.
inline bool sameInt(int32_t a, int32_t b) {
    return a == b;
}

inline bool sameShortPoint(const VC::ShortPoint& a, const VC::ShortPoint& b) {
    return a.x == b.x && a.y == b.y;
}

// Prints the first difference: the sizes, else "[%d]" of the first entry
// that `same` does not accept.
template <class T, class Same>
bool listsDiffer(const HeapArray<T>& a, const HeapArray<T>& b, Same same, const char* sizesText,
                 const char* entryFormat) {
    if (printDifference(a.count != b.count, sizesText))
        return true;
    for (int32_t i = 0; i < a.count; ++i) {
        if (!same(a[i], b[i])) {
            std::printf(entryFormat, i);
            return true;
        }
    }
    return false;
}

} // namespace Insp
