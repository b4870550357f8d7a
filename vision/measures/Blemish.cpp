#include "vision/measures/Blemish.h"

#include "vision/base/WorkBuffer.h"
#include "vision/geometry/EdgeWord.h"
#include "vision/images/Gradient.h"
#include "vision/images/Image.h"
#include "vision/regions/MeasureRegion.h"
#include "vision/regions/StreakOps.h"

#include <algorithm>

namespace VC {

namespace {

constexpr int32_t kFillStackCapacity = 500;
// Growth reaches two pixels each way (a 5 x 5 block), bridging one-pixel gaps.
constexpr int32_t kFillReach = 2;
// Seeds must be this many times the edge threshold; growth needs only an edge.
constexpr int64_t kSeedFactor = 4;
constexpr int64_t kEdgeFactor = 2;
constexpr int64_t kLeastEdgeThreshold = 10;
constexpr int64_t kLargestThreshold = UINT16_MAX;

struct Thresholds {
    uint16_t edge;
    int64_t seed;
};

Thresholds thresholdsFor(int32_t edgeThreshold) {
    const int64_t t = std::max(edgeThreshold, 0);
    const int64_t edge = std::min(std::max(kEdgeFactor * t, kLeastEdgeThreshold), kSeedFactor * t);
    return {static_cast<uint16_t>(std::min(edge, kLargestThreshold)), kSeedFactor * t};
}

int32_t doubled(int32_t capacity) {
    return static_cast<int32_t>(std::min<int64_t>(2 * static_cast<int64_t>(capacity), INT32_MAX));
}

// The magnitude and edge-word images, on the scratch heap.
struct EdgeImages {
    EdgeImages(BlockHeap* heap, const GrayImage& image)
        : magnitudeBuffer(heap, image.pixelCount() * 2),
          gradientBuffer(heap, image.pixelCount() * 2),
          magnitude(reinterpret_cast<uint16_t*>(magnitudeBuffer.data()), image.width, image.height),
          gradient(reinterpret_cast<uint16_t*>(gradientBuffer.data()), image.width, image.height) {}

    bool had() const {
        return magnitudeBuffer.data() != nullptr && gradientBuffer.data() != nullptr;
    }

    WorkBuffer magnitudeBuffer;
    WorkBuffer gradientBuffer;
    ShortImage magnitude;
    GradientImage gradient;
};

// Segment starts (indices into the points) and the points of all segments.
struct Segments {
    Segments(BlockHeap* heap, const BlemishResults& results)
        : starts(doubled(results.segmentSizes.capacity), heap),
          points(doubled(results.pixels.capacity), heap), stack(kFillStackCapacity, heap) {}

    bool had() const {
        return !starts.allocationFailed && !points.allocationFailed && !stack.allocationFailed;
    }
    int32_t sizeOf(int32_t i) const {
        return (i + 1 < starts.count ? starts[i + 1] : points.count) - starts[i];
    }

    ::HeapArray<int32_t> starts;
    ::HeapArray<ShortPoint> points;
    ::HeapArray<ShortPoint> stack;
};

// Grows one segment from a seed over the edge pixels around it, zeroing each
// word it takes so that a pixel joins one segment only. The fill stack is
// small: a pixel that finds it full is still taken, and once the stack is
// empty the segment's points are visited again until none has an edge pixel
// left around it, so a full stack costs time, never pixels.
class SegmentGrower {
public:
    SegmentGrower(GradientImage& edgeWords, Segments& lists)
        : gradient(edgeWords), segments(lists) {}

    // False when the lists are full: the segment is cut there.
    bool grow(int32_t x, int32_t y) {
        if (segments.starts.isFull() || segments.points.isFull())
            return false;
        const int32_t first = segments.points.count;
        segments.starts.append(first);
        dropped = false;
        take(x, y);
        if (!drainStack())
            return false;
        return !dropped || revisitFrom(first);
    }

private:
    bool take(int32_t x, int32_t y) {
        if (segments.points.isFull())
            return false;
        const ShortPoint p(static_cast<int16_t>(x), static_cast<int16_t>(y));
        segments.points.append(p);
        gradient.row(y)[x] = 0;
        if (segments.stack.isFull())
            dropped = true;
        else
            segments.stack.append(p);
        return true;
    }

    bool exploreAround(const ShortPoint& p) {
        const int32_t y0 = std::max(p.y - kFillReach, 0);
        const int32_t y1 = std::min(p.y + kFillReach, gradient.height - 1);
        const int32_t x0 = std::max(p.x - kFillReach, 0);
        const int32_t x1 = std::min(p.x + kFillReach, gradient.width - 1);
        for (int32_t y = y0; y <= y1; ++y) {
            const uint16_t* words = gradient.row(y);
            for (int32_t x = x0; x <= x1; ++x)
                if (isEdgePixel(words[x]) && !take(x, y))
                    return false;
        }
        return true;
    }

    bool drainStack() {
        while (segments.stack.count > 0) {
            const ShortPoint p = segments.stack[--segments.stack.count];
            if (!exploreAround(p))
                return false;
        }
        return true;
    }

    // Points taken while the stack was full lie after those already visited,
    // so one walk to the (growing) end of the segment reaches them all.
    bool revisitFrom(int32_t first) {
        for (int32_t i = first; i < segments.points.count; ++i) {
            const ShortPoint p = segments.points[i];
            if (!exploreAround(p) || !drainStack())
                return false;
        }
        return true;
    }

    GradientImage& gradient;
    Segments& segments;
    bool dropped = false;
};

// False when the lists filled up before the whole image was searched.
bool growSegments(EdgeImages& images, int64_t seedThreshold, Segments& segments) {
    SegmentGrower grower(images.gradient, segments);
    for (int32_t y = 0; y < images.gradient.height; ++y) {
        const uint16_t* words = images.gradient.row(y);
        const uint16_t* magnitudes = images.magnitude.row(y);
        for (int32_t x = 0; x < images.gradient.width; ++x)
            if (isEdgePixel(words[x]) && magnitudes[x] > seedThreshold && !grower.grow(x, y))
                return false;
    }
    return true;
}

void appendSegment(const Segments& segments, int32_t i, BlemishResults& results) {
    const int32_t size = segments.sizeOf(i);
    if (results.segmentSizes.isFull())
        results.truncated = true;
    else
        results.segmentSizes.append(size);
    for (int32_t k = segments.starts[i]; k < segments.starts[i] + size; ++k) {
        if (results.pixels.isFull()) {
            results.truncated = true;
            return;
        }
        results.pixels.append(segments.points[k]);
    }
}

bool isValid(int32_t size, const BlemishSettings& settings) {
    const uint32_t length = static_cast<uint32_t>(size);
    return settings.minEdgeLength <= length && length <= settings.maxEdgeLength;
}

void listSegments(const Segments& segments, const BlemishSettings& settings,
                  BlemishResults& results) {
    for (int32_t i = 0; i < segments.starts.count; ++i) {
        const int32_t size = segments.sizeOf(i);
        if (!isValid(size, settings))
            continue;
        appendSegment(segments, i, results);
        results.pixelCount += size;
        if (results.smallestValid == 0 || size < results.smallestValid)
            results.smallestValid = size;
        results.largestValid = std::max(results.largestValid, size);
    }
    for (int32_t i = 0; i < segments.starts.count; ++i)
        if (!isValid(segments.sizeOf(i), settings))
            appendSegment(segments, i, results);
}

constexpr RegionStatuses kBlemishRegionStatuses{
    kBlemishDone, kBlemishRegionFailed, kBlemishNoRegion, kBlemishMostlyOutside, kBlemishNoMemory};

} // namespace

int32_t blemishPixelCapacity(const MaskedGenericShape& region) {
    return interpolateCapacity(kBlemishPixelCapacityLow, kBlemishPixelCapacityHigh, region);
}

int32_t blemishSegmentCapacity(const MaskedGenericShape& region) {
    return interpolateCapacity(kBlemishSegmentCapacityLow, kBlemishSegmentCapacityHigh, region);
}

bool BlemishResults::init(BlockHeap* heap, const MaskedGenericShape& region) {
    clear();
    pixels.heap = heap;
    segmentSizes.heap = heap;
    const bool pixelsHad = pixels.reset(blemishPixelCapacity(region));
    const bool sizesHad = segmentSizes.reset(blemishSegmentCapacity(region));
    return pixelsHad && sizesHad;
}

void BlemishResults::clear() {
    status = kBlemishNotRun;
    pixelCount = 0;
    pixels.count = 0;
    segmentSizes.count = 0;
    smallestValid = 0;
    largestValid = 0;
    overflow = false;
    truncated = false;
}

int BlemishWorkArea::findBlemishEdges(const GrayImage& image, const BlemishSettings& settings,
                                      BlemishResults& results) const {
    results.clear();
    const bool resultsHad =
        !results.pixels.allocationFailed && !results.segmentSizes.allocationFailed;
    results.status = resultsHad ? measure(image, settings, results) : kBlemishNoMemory;
    return results.status;
}

int BlemishWorkArea::measure(const GrayImage& image, const BlemishSettings& settings,
                             BlemishResults& results) const {
    StreakList streaks(kStreakWorkListCapacity, scratchHeap);
    if (streaks.allocationFailed)
        return kBlemishNoMemory;
    const int regionCode = statusOf(rasterizeInImage(settings.region, image, streaks, scratchHeap),
                                    kBlemishRegionStatuses);
    if (regionCode != kBlemishDone)
        return regionCode;
    EdgeImages images(scratchHeap, image);
    if (!images.had())
        return kBlemishNoMemory;
    const Thresholds thresholds = thresholdsFor(settings.edgeThreshold);
    // Any failure of the gradient step, its scratch rows included, is its own.
    if (computeGradientInRegion(image, streaks, thresholds.edge, thresholds.edge, thresholds.edge,
                                images.magnitude, images.gradient, scratchHeap) != kGradientOk)
        return kBlemishGradientFailed;
    if (suppressNonMaxima(images.magnitude, images.gradient, streaks) != kGradientOk)
        return kBlemishSuppressionFailed;
    Segments segments(scratchHeap, results);
    if (!segments.had())
        return kBlemishNoMemory;
    if (!growSegments(images, thresholds.seed, segments))
        results.overflow = true;
    listSegments(segments, settings, results);
    return kBlemishDone;
}

} // namespace VC
