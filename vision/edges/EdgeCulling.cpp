/*
 * Keeps weak edges only where they connect to strong ones, by flooding outwards from seeds. A
 * first walk over the streaks gathers the edge pixels at or above the strong magnitude, a
 * depth-first flood from each marks the edge pixels joined to it, and a second walk zeroes what
 * stayed unmarked. All floods share one byte image of marks, so zeroing has to wait for the last
 * seed. With a threshold of 100, touching edge pixels of 120, 40 and 30 all stay, while an
 * isolated 90 goes.
 */
#include "vision/edges/EdgeCulling.h"

#include "vision/base/BlockHeap.h"
#include "vision/base/HeapArray.h"
#include "vision/base/WorkBuffer.h"
#include "vision/geometry/EdgeWord.h"
#include "vision/geometry/Point.h"
#include "vision/images/Image.h"
#include "vision/regions/StreakWalk.h"

#include <cstdio>
#include <cstring>

namespace VC {

namespace {

constexpr int32_t kStackCapacity = 20000;
constexpr int32_t kSeedCapacity = 10000;

using PixelStack = HeapArray<GradientPoint>;

// The byte image of pixels already reached, on the caller's heap.
class MarkedImage {
public:
    MarkedImage(BlockHeap* heap, int32_t width, int32_t height)
        : buffer_(heap, static_cast<int64_t>(width) * height), width_(width) {
        // Zero means not reached. A failed allocation skips the clear, so exists() must be tested
        // before at() is used.
        if (exists())
            std::memset(buffer_.data(), 0, static_cast<size_t>(width) * height);
    }

    bool exists() const { return buffer_.data() != nullptr; }
    uint8_t& at(int32_t x, int32_t y) {
        return buffer_.data()[static_cast<int64_t>(y) * width_ + x];
    }

private:
    WorkBuffer buffer_;
    int32_t width_;
};

struct CullWork {
    GradientImage& gradient;
    MarkedImage& marked;
    PixelStack& stack;
    LimitFlags& limits;
};

// Pixels are marked when pushed, so each is pushed at most once: the pixels
// reached are those of marking on pop, with a smaller stack.
void pushIfUnreached(CullWork& work, int32_t x, int32_t y) {
    if (!work.gradient.isInside(x, y) || work.marked.at(x, y) != 0)
        return;
    const uint16_t word = work.gradient.row(y)[x];
    if (!isEdgePixel(word))
        return;
    // Tested before the mark is set: a pixel dropped here stays unreached and can still be pushed
    // later from another neighbour or seed.
    if (work.stack.isFull()) {
        work.limits.overflow = true;
        return;
    }
    work.marked.at(x, y) = 1;
    work.stack.append(GradientPoint(static_cast<int16_t>(x), static_cast<int16_t>(y), word));
}

void floodFromSeed(CullWork& work, const GradientPoint& seed) {
    // A seed already covered by an earlier flood is marked, so nothing is pushed and the loop ends
    // at once. The stack is empty again on return, which leaves its whole capacity to the next
    // seed.
    pushIfUnreached(work, seed.x, seed.y);
    while (work.stack.count > 0) {
        // Taken by value, since the pushes below reuse the slot just freed.
        const GradientPoint p = work.stack[--work.stack.count];
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != 0)
                    pushIfUnreached(work, p.x + dx, p.y + dy);
    }
}

void collectSeeds(const ShortImage& magnitude, const GradientImage& gradient,
                  const StreakList& streaks, const PixelLimits& inner, int32_t strongMagnitude,
                  PixelStack& seeds, LimitFlags& limits) {
    forEachStreakPixel(streaks, inner, [&](int32_t x, int32_t y) {
        const uint16_t word = gradient.row(y)[x];
        if (!isEdgePixel(word) || magnitude.row(y)[x] < strongMagnitude)
            return;
        // The walk runs on past a full list; a pixel skipped here is still kept if the flood from
        // a stored seed gets to it.
        if (seeds.isFull()) {
            limits.truncated = true;
            return;
        }
        seeds.append(GradientPoint(static_cast<int16_t>(x), static_cast<int16_t>(y), word));
    });
}

int reportAllocationFailure(const char* what) {
    std::printf("ERROR: cullStrayWeakEdges: unable to allocate %s\n", what);
    return kChainsNoMemory;
}

} // namespace

int cullStrayWeakEdges(const ShortImage& magnitude, GradientImage& gradient,
                       const StreakList& streaks, int32_t strongMagnitude, BlockHeap* heap,
                       LimitFlags* limits) {
    if (magnitude.width != gradient.width || magnitude.height != gradient.height)
        return kChainsSizesDiffer;
    if (streaks.count == 0)
        return kChainsNoStreaks;
    PixelStack stack(kStackCapacity, heap);
    if (stack.allocationFailed)
        return reportAllocationFailure("stack");
    PixelStack seeds(kSeedCapacity, heap);
    if (seeds.allocationFailed)
        return reportAllocationFailure("edges");
    MarkedImage marked(heap, gradient.width, gradient.height);
    if (!marked.exists())
        return reportAllocationFailure("marked image");

    LimitFlags ownLimits;
    LimitFlags& raised = limits ? *limits : ownLimits;
    // Bounds both walks but not the flood, which goes by isInside() instead.
    const PixelLimits inner{1, 1, gradient.width - 2, gradient.height - 2};
    collectSeeds(magnitude, gradient, streaks, inner, strongMagnitude, seeds, raised);
    CullWork work{gradient, marked, stack, raised};
    for (int32_t i = 0; i < seeds.count; ++i)
        floodFromSeed(work, seeds[i]);
    forEachStreakPixel(streaks, inner, [&](int32_t x, int32_t y) {
        // Words below the edge range are never marked, so they are cleared here as well.
        if (marked.at(x, y) == 0)
            gradient.row(y)[x] = 0;
    });
    return kChainsDone;
}

} // namespace VC
