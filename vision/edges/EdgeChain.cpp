/*
 * Traces connected edge pixels that share the same curvature bits into chains of points, then
 * filters, reorders and merges such chains. traceEdgeChains starts from streak pixels that still
 * match, follows each twice with followEdgeChain and joins the two halves. Tracing consumes the
 * gradient image: a pixel taken is set to 0 so that it is not taken again, and filterShortChains
 * writes the pixels of rejected chains back. EdgeChainList keeps its chains end to end in one
 * point array, with a second array holding where each begins.
 */
#include "vision/edges/EdgeChain.h"

#include "vision/base/BlockHeap.h"
#include "vision/geometry/EdgeWord.h"
#include "vision/images/Image.h"
#include "vision/regions/StreakWalk.h"

namespace VC {

namespace {

constexpr int32_t kTraceCapacity = 1000;
// Pixels a dead end may be backed over to find a branch.
constexpr int32_t kLongestBacktrack = 2;

using Trace = HeapArray<GradientPoint>;

struct Step {
    int32_t dx;
    int32_t dy;
};
// Where a trace looks for its next pixel, in this order.
constexpr Step kFollowOrder[] = {{0, 1},  {1, 0}, {0, -1}, {-1, 0},
                                 {-1, 1}, {1, 1}, {1, -1}, {-1, -1}};

// The masked bits must equal curvatureBits as a whole; sharing some of them is not enough. Tracing
// relies on a cleared word failing this test.
bool hasCurvature(uint16_t word, uint16_t curvatureBits) {
    return isEdgePixel(word) && (word & kCurvatureMask) == curvatureBits;
}

// Keeps the edge word with the position, since the caller clears the pixel next. Coordinates are
// narrowed to 16 bits and must fit them.
GradientPoint pointAtPixel(const GradientImage& gradient, int32_t x, int32_t y) {
    return GradientPoint(static_cast<int16_t>(x), static_cast<int16_t>(y), gradient.row(y)[x]);
}

// Moves x and y only when a neighbour matches, so after a failure the caller still stands on the
// same pixel. Straight neighbours come before diagonal ones: from (5, 5), (5, 6) is tried first
// and (4, 4) last.
bool findNextPixel(const GradientImage& gradient, int32_t& x, int32_t& y, uint16_t curvatureBits) {
    for (const Step& step : kFollowOrder) {
        const int32_t nx = x + step.dx;
        const int32_t ny = y + step.dy;
        if (gradient.isInside(nx, ny) && hasCurvature(gradient.row(ny)[nx], curvatureBits)) {
            x = nx;
            y = ny;
            return true;
        }
    }
    return false;
}

GradientPoint popLast(Trace& trace) {
    return trace[--trace.count];
}

// Both halves begin with the same start pixel, so the second is added backwards and the first from
// index 1. Halves S a b and S c d give d c S a b. The second half must hold at least one point.
void joinTraces(const Trace& firstHalf, const Trace& secondHalf, EdgeChainList& chains) {
    chains.startChain(secondHalf[secondHalf.count - 1]);
    for (int32_t i = secondHalf.count - 2; i >= 0; --i)
        chains.append(secondHalf[i]);
    for (int32_t i = 1; i < firstHalf.count; ++i)
        chains.append(firstHalf[i]);
}

} // namespace

EdgeChainList::EdgeChainList(BlockHeap* heap, int32_t pointCapacity, int32_t chainCapacity)
    : points(pointCapacity, heap), starts(chainCapacity, heap) {}

void EdgeChainList::clear() {
    points.count = 0;
    starts.count = 0;
    truncated = false;
    takingPoints = false;
}

int32_t EdgeChainList::chainLength(int32_t chain) const {
    // A chain ends where the next begins, and the last at the end of the points: starts 0 and 4
    // with 9 points give lengths 4 and 5.
    const int32_t end = chain + 1 < starts.count ? chainStart(chain + 1) : points.count;
    return end - chainStart(chain);
}

void EdgeChainList::append(const GradientPoint& point) {
    if (!takingPoints)
        return;
    if (points.isFull()) {
        truncated = true;
        // The points already stored stay as a shortened chain; the rest are dropped until
        // startChain succeeds again.
        takingPoints = false;
        return;
    }
    points.append(point);
}

void EdgeChainList::startChain(const GradientPoint& point) {
    // Room is needed in both arrays: a start without its point would make an empty chain, and a
    // point without a start would lengthen the chain before.
    takingPoints = !points.isFull() && !starts.isFull();
    if (!takingPoints) {
        truncated = true;
        return;
    }
    starts.append(static_cast<uint32_t>(points.count));
    points.append(point);
}

void EdgeChainList::appendChain(const EdgeChainList& other, int32_t chain) {
    const int32_t first = other.chainStart(chain);
    const int32_t length = other.chainLength(chain);
    startChain(other.pointAt(first));
    for (int32_t i = 1; i < length; ++i)
        append(other.pointAt(first + i));
}

void EdgeChainList::copyFrom(const EdgeChainList& other) {
    clear();
    for (int32_t chain = 0; chain < other.chainCount(); ++chain)
        appendChain(other, chain);
    // clear has reset the flag, so a loss in the source is carried over even when everything
    // copied fits.
    truncated = truncated || other.truncated;
}

// Extends trace from (x, y), clearing pixels as it goes. At a dead end it steps back along the
// trace to look for another branch. If one is found, the pixels stepped over are dropped from the
// trace but stay cleared in the image; if none is found, they are put back.
void followEdgeChain(GradientImage& gradient, Trace& trace, int32_t x, int32_t y,
                     uint16_t curvatureBits, Trace& backtrack, LimitFlags* limits) {
    int32_t backedOver = 0;
    backtrack.count = 0;
    for (;;) {
        // While backing up, (x, y) is a pixel already in the trace and must not be appended again.
        if (backedOver == 0) {
            if (trace.isFull()) {
                // The pixel stays in the image and starts a chain of its own later.
                if (limits)
                    limits->overflow = true;
                return;
            }
            trace.append(pointAtPixel(gradient, x, y));
            gradient.row(y)[x] = 0;
        }
        if (findNextPixel(gradient, x, y, curvatureBits)) {
            backtrack.count = 0;
            backedOver = 0;
            continue;
        }
        // At least one point must remain, because the step back reads the new last point after
        // popping.
        if (trace.count < 2 || backedOver >= kLongestBacktrack) {
            // backtrack is emptied from its end, which restores the order: with S a b c, c and
            // then b are moved out, and b and then c return.
            while (backtrack.count > 0)
                trace.append(popLast(backtrack));
            return;
        }
        backtrack.append(popLast(trace));
        x = trace[trace.count - 1].x;
        y = trace[trace.count - 1].y;
        ++backedOver;
    }
}

int traceEdgeChains(GradientImage& gradient, const StreakList& streaks, uint16_t curvatureBits,
                    EdgeChainList& chains, BlockHeap* heap, LimitFlags* limits) {
    if (streaks.count == 0)
        return kChainsNoStreaks;
    Trace firstHalf(kTraceCapacity, heap);
    Trace secondHalf(kTraceCapacity, heap);
    Trace backtrack(kTraceCapacity, heap);
    if (firstHalf.allocationFailed || secondHalf.allocationFailed || backtrack.allocationFailed)
        return kChainsNoMemory;
    const PixelLimits tracedArea{0, 0, gradient.width - 2, gradient.height - 2};
    forEachStreakPixel(streaks, tracedArea, [&](int32_t x, int32_t y) {
        uint16_t& word = gradient.row(y)[x];
        if (!hasCurvature(word, curvatureBits))
            return;
        const uint16_t startWord = word;
        firstHalf.count = 0;
        followEdgeChain(gradient, firstHalf, x, y, curvatureBits, backtrack, limits);
        // The first pass cleared the start pixel. Putting its word back lets the second pass
        // record it unchanged, while the pixels already taken stay 0 and send that pass another
        // way.
        word = startWord;
        secondHalf.count = 0;
        followEdgeChain(gradient, secondHalf, x, y, curvatureBits, backtrack, limits);
        joinTraces(firstHalf, secondHalf, chains);
    });
    if (limits && chains.truncated)
        limits->truncated = true;
    return kChainsDone;
}

// Gathers the chains of at least minLength points in scratch and copies them back, which rebuilds
// the start indices without gaps. The pixels of shorter chains return to the image under
// lowerCurvatureBits, so a trace for those bits can pick them up. The previous contents of scratch
// are lost.
int filterShortChains(EdgeChainList& chains, GradientImage& gradient, int32_t minLength,
                      uint16_t lowerCurvatureBits, EdgeChainList& scratch) {
    scratch.clear();
    for (int32_t chain = 0; chain < chains.chainCount(); ++chain) {
        const int32_t length = chains.chainLength(chain);
        if (length >= minLength) {
            scratch.appendChain(chains, chain);
            continue;
        }
        const int32_t first = chains.chainStart(chain);
        for (int32_t i = first; i < first + length; ++i) {
            const GradientPoint& p = chains.pointAt(i);
            // Only the curvature bits change; the other bits come from the word saved when the
            // pixel was traced.
            gradient.row(p.y)[p.x] =
                static_cast<uint16_t>((p.edge & ~kCurvatureMask) | lowerCurvatureBits);
        }
    }
    // Saved first because copyFrom overwrites the flag with scratch's state.
    const bool wasTruncated = chains.truncated;
    chains.copyFrom(scratch);
    chains.truncated = chains.truncated || wasTruncated;
    return kChainsDone;
}

// Puts the middle point first, then the middles of the two parts, and so on, so that a leading
// part of the chain is already spread along its length. Five points come out in the order 2, 1, 4,
// 0, 3. On failure the chain is left as it was.
bool reorderChainForSampling(EdgeChainList& chains, int32_t chain, BlockHeap* heap) {
    const int32_t length = chains.chainLength(chain);
    HeapArray<GradientPoint> reordered(length, heap);
    // Pending index ranges of the halving, first in first out.
    HeapArray<int32_t> ranges(2 * length, heap);
    if (length > 0 && (reordered.allocationFailed || ranges.allocationFailed))
        return false;
    const int32_t first = chains.chainStart(chain);
    if (length == 0)
        return true;
    ranges.append(0);
    ranges.append(length - 1);
    // Ranges are read by index and never removed, while the loop appends new ones behind. Each
    // point is the middle of exactly one range, so 2 * length entries suffice and append never
    // overwrites one.
    for (int32_t next = 0; next < ranges.count; next += 2) {
        const int32_t lo = ranges[next];
        const int32_t hi = ranges[next + 1];
        const int32_t middle = lo + (hi - lo + 1) / 2;
        reordered.append(chains.pointAt(first + middle));
        if (lo <= middle - 1) {
            ranges.append(lo);
            ranges.append(middle - 1);
        }
        if (middle + 1 <= hi) {
            ranges.append(middle + 1);
            ranges.append(hi);
        }
    }
    for (int32_t i = 0; i < length; ++i)
        chains.pointAt(first + i) = reordered[i];
    return true;
}

// Takes the first point of every chain, then the second of every chain, and so on, with low before
// medium in each round. Low chains ABC and D with medium chain EF give A D E B F C. Points are
// added behind whatever edges already holds.
void interleaveChains(const EdgeChainList& low, const EdgeChainList& medium,
                      HeapArray<GradientPoint>& edges) {
    const EdgeChainList* const passes[] = {&low, &medium};
    for (int32_t k = 0;; ++k) {
        bool appended = false;
        for (const EdgeChainList* list : passes) {
            for (int32_t chain = 0; chain < list->chainCount(); ++chain) {
                if (list->chainLength(chain) <= k)
                    continue;
                // Checked before appending, because append on a full array would overwrite its
                // last point.
                if (edges.isFull())
                    return;
                edges.append(list->pointAt(list->chainStart(chain) + k));
                appended = true;
            }
        }
        // A round that adds nothing means every chain is used up, which ends the otherwise
        // unbounded loop.
        if (!appended)
            return;
    }
}

} // namespace VC
