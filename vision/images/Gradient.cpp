#include "vision/images/Gradient.h"

#include "vision/base/BlockHeap.h"
#include "vision/geometry/EdgeWord.h"
#include "vision/images/Image.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace VC {
namespace {

constexpr int kScratchRows = 3;
// A Sobel window needs a pixel on each side.
constexpr int32_t kSmallestSide = 3;
constexpr uint16_t kLargestMagnitude = 0xFFFF;

// The three smoothed rows of a 3 x 3 window, taken from the caller's heap
// (null heap: the ordinary allocator) and handed back on destruction.
class ScratchRows {
public:
    ScratchRows(BlockHeap* scratchHeap, int32_t width) : heap(scratchHeap) {
        for (uint8_t*& row : rows)
            row = static_cast<uint8_t*>(heap ? heap->malloc(static_cast<uint32_t>(width))
                                             : std::malloc(static_cast<size_t>(width)));
    }
    ~ScratchRows() {
        for (uint8_t* row : rows) {
            if (row == nullptr)
                continue;
            if (heap)
                heap->free(row);
            else
                std::free(row);
        }
    }
    ScratchRows(const ScratchRows&) = delete;
    ScratchRows& operator=(const ScratchRows&) = delete;

    bool complete() const { return rows[0] && rows[1] && rows[2]; }

    void smoothAround(const GrayImage& image, int32_t row) {
        smoothRow(image, row - 1, top());
        smoothRow(image, row, middle());
        smoothRow(image, row + 1, bottom());
        centre = row;
    }

    // Moves the window one row down, smoothing only the new bottom row.
    void advance(const GrayImage& image) {
        std::swap(rows[0], rows[1]);
        std::swap(rows[1], rows[2]);
        ++centre;
        smoothRow(image, centre + 1, bottom());
    }

    // Brings the window's centre to the row, reusing what it already holds.
    void centreOn(const GrayImage& image, int32_t row) {
        if (row == centre)
            return;
        if (row == centre + 1)
            advance(image);
        else
            smoothAround(image, row);
    }

    uint8_t* top() const { return rows[0]; }
    uint8_t* middle() const { return rows[1]; }
    uint8_t* bottom() const { return rows[2]; }

private:
    BlockHeap* heap;
    uint8_t* rows[kScratchRows] = {};
    int32_t centre = -2;
};

struct Gradient {
    int32_t gx;
    int32_t gy;
};

Gradient sobelAt(const ScratchRows& w, int32_t x) {
    const uint8_t* t = w.top();
    const uint8_t* m = w.middle();
    const uint8_t* b = w.bottom();
    return {(t[x + 1] + 2 * m[x + 1] + b[x + 1]) - (t[x - 1] + 2 * m[x - 1] + b[x - 1]),
            (b[x - 1] + 2 * b[x] + b[x + 1]) - (t[x - 1] + 2 * t[x] + t[x + 1])};
}

// Cheap squared-length test that lets most flat pixels skip the CORDIC.
bool mayReachWeak(const Gradient& g, uint16_t weak) {
    // In 64 bits: the square of a 16-bit threshold does not fit 32 signed bits.
    const int64_t ax = std::abs(g.gx) + 1;
    const int64_t ay = std::abs(g.gy) + 1;
    return ax * ax + ay * ay >= int64_t{weak} * weak;
}

bool sameSize(const Image& a, const Image& b) {
    return a.width == b.width && a.height == b.height;
}

bool hasInterior(const Image& image) {
    return image.width >= kSmallestSide && image.height >= kSmallestSide;
}

// The interior columns of a streak, empty when it lies on a border row or
// outside the image.
struct Columns {
    int32_t first;
    int32_t last;
};

Columns interiorColumns(const Streak& s, const Image& image) {
    if (s.row < 1 || s.row > image.height - 2 || s.end <= 0 || s.start >= image.width - 1)
        return {1, 0};
    return {s.start > 1 ? s.start : 1, s.end < image.width - 2 ? s.end : image.width - 2};
}

// Neighbours across an edge: the pixel offsets (dx, dy) of the side the
// gradient comes from; the other side is the opposite offset.
struct Across {
    int32_t dx;
    int32_t dy;
};

Across acrossEdge(uint16_t word) {
    int32_t degrees = static_cast<int32_t>(edgeDirectionRadians(word) * kDegreesPerRadian);
    if (degrees < 0)
        degrees += 360;
    const int32_t half = degrees % 180;
    if (half <= 22 || half >= 157)
        return {-1, 0};
    if (half <= 66)
        return {-1, -1};
    if (half <= 112)
        return {0, -1};
    return {1, -1};
}

} // namespace

void smoothRow(const GrayImage& image, int32_t row, uint8_t* out) {
    const int32_t width = image.width;
    const uint8_t* mid = image.row(row);
    if (row == 0 || row == image.height - 1 || width < kSmallestSide) {
        std::memcpy(out, mid, static_cast<size_t>(width));
        return;
    }
    const uint8_t* up = image.row(row - 1);
    const uint8_t* down = image.row(row + 1);
    out[0] = mid[0];
    for (int32_t x = 1; x < width - 1; ++x) {
        const int32_t sum = up[x - 1] + 2 * up[x] + up[x + 1] + 2 * mid[x - 1] + 4 * mid[x] +
                            2 * mid[x + 1] + down[x - 1] + 2 * down[x] + down[x + 1];
        out[x] = static_cast<uint8_t>(sum >> 4);
    }
    out[width - 1] = mid[width - 1];
}

int computeGradientImage(const GrayImage& gray, uint16_t weak, uint16_t medium, uint16_t strong,
                         GradientImage& gradient, BlockHeap* heap) {
    if (!sameSize(gray, gradient))
        return kGradientSizeMismatch;
    gradient.fill(0);
    if (!hasInterior(gray))
        return kGradientOk;
    ScratchRows window(heap, gray.width);
    if (!window.complete())
        return kGradientNoScratch;
    for (int32_t row = 1; row < gray.height - 1; ++row) {
        window.centreOn(gray, row);
        uint16_t* out = gradient.row(row);
        for (int32_t x = 1; x < gray.width - 1; ++x) {
            const Gradient g = sobelAt(window, x);
            if (mayReachWeak(g, weak))
                out[x] = makeEdgeWord(g.gx, g.gy, weak, medium, strong);
        }
    }
    return kGradientOk;
}

int computeGradientInRegion(const GrayImage& gray, const StreakList& streaks, uint16_t weak,
                            uint16_t medium, uint16_t strong, ShortImage& magnitude,
                            GradientImage& gradient, BlockHeap* heap) {
    if (!sameSize(gray, magnitude) || !sameSize(gray, gradient))
        return kGradientSizeMismatch;
    if (streaks.count <= 0)
        return kGradientNoStreaks;
    if (!hasInterior(gray)) {
        magnitude.fill(0);
        gradient.fill(0);
        return kGradientOk;
    }
    ScratchRows window(heap, gray.width);
    if (!window.complete())
        return kGradientNoScratch;
    magnitude.fill(0);
    gradient.fill(0);
    for (int32_t i = 0; i < streaks.count; ++i) {
        const Streak& s = streaks[i];
        const Columns columns = interiorColumns(s, gray);
        if (columns.first > columns.last)
            continue;
        window.centreOn(gray, s.row);
        uint16_t* lengths = magnitude.row(s.row);
        uint16_t* words = gradient.row(s.row);
        for (int32_t x = columns.first; x <= columns.last; ++x) {
            const Gradient g = sobelAt(window, x);
            const PolarVector polar = cordicMagnitudeAngle(g.gx, g.gy);
            lengths[x] = static_cast<uint16_t>(
                polar.magnitude > kLargestMagnitude ? kLargestMagnitude : polar.magnitude);
            words[x] =
                withEdgeDirection(strengthBits(polar.magnitude, weak, medium, strong), polar.angle);
        }
    }
    return kGradientOk;
}

int suppressNonMaxima(const ShortImage& magnitude, GradientImage& gradient,
                      const StreakList& streaks) {
    if (!sameSize(magnitude, gradient))
        return kGradientSizeMismatch;
    if (streaks.count <= 0)
        return kGradientNoStreaks;
    for (int32_t i = 0; i < streaks.count; ++i) {
        const Streak& s = streaks[i];
        const Columns columns = interiorColumns(s, gradient);
        uint16_t* words = columns.first <= columns.last ? gradient.row(s.row) : nullptr;
        for (int32_t x = columns.first; x <= columns.last; ++x) {
            if (!isEdgePixel(words[x]))
                continue;
            const Across a = acrossEdge(words[x]);
            const uint16_t m = magnitude.row(s.row)[x];
            const uint16_t before = magnitude.row(s.row + a.dy)[x + a.dx];
            const uint16_t after = magnitude.row(s.row - a.dy)[x - a.dx];
            if (!(m >= before && m > after))
                words[x] &= static_cast<uint16_t>(~kStrengthMask);
        }
    }
    return kGradientOk;
}

} // namespace VC
