#include "vision/images/Gradient.h"

#include "vision/base/BlockHeap.h"
#include "vision/geometry/EdgeWord.h"
#include "vision/images/GradientKernels.h"
#include "vision/images/Image.h"

#include <algorithm>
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

// The work of one stretch of a row, on the stack: the heap gives only the
// three smoothed rows. A sensor row is one stretch, so the CORDIC takes a
// whole row's edge pixels at once.
constexpr int32_t kStretchColumns = 1024;
constexpr int32_t kMarksAtOnce = 8;
// A stretch with marks on at least one pixel in this many goes whole
// through the CORDIC.
constexpr int32_t kDenseShare = 4;

struct Stretch {
    int16_t gx[kStretchColumns];
    int16_t gy[kStretchColumns];
    uint8_t marks[kStretchColumns + kMarksAtOnce];
    // The pixels that go through the CORDIC: column in the stretch, vector;
    // a group of marks writes all its slots before counting the taken ones.
    int32_t columns[kStretchColumns + kMarksAtOnce];
    int32_t vectorX[kStretchColumns + kMarksAtOnce];
    int32_t vectorY[kStretchColumns + kMarksAtOnce];
    int32_t magnitude[kStretchColumns];
    int32_t angle[kStretchColumns];
    uint16_t words[kStretchColumns];
};

void takeVector(Stretch& s, int32_t slot, int32_t column) {
    s.columns[slot] = column;
    s.vectorX[slot] = s.gx[column];
    s.vectorY[slot] = s.gy[column];
}

// The columns of the set bits of each group of eight marks, lowest first
// (the rest 0), and how many there are.
struct MarkedColumns {
    constexpr MarkedColumns() : at(), count() {
        for (int32_t group = 0; group < kMarkGroups; ++group) {
            int32_t n = 0;
            for (int32_t bit = 0; bit < kMarksAtOnce; ++bit) {
                if (((group >> bit) & 1) != 0)
                    at[group][n++] = static_cast<uint8_t>(bit);
            }
            count[group] = static_cast<uint8_t>(n);
        }
    }

    static constexpr int32_t kMarkGroups = 1 << kMarksAtOnce;
    uint8_t at[kMarkGroups][kMarksAtOnce];
    uint8_t count[kMarkGroups];
};

constexpr MarkedColumns kMarkedColumns;

// The marked pixels, in column order; answers how many. Most pixels are flat,
// so eight marks are tested at once; a group with marks is taken without a
// branch a pixel (marks follow the image, not a pattern) and without each
// slot waiting for the count before it.
int32_t takeMarkedVectors(Stretch& s, int32_t count) {
    std::memset(s.marks + count, 0, kMarksAtOnce);
    int32_t taken = 0;
    for (int32_t first = 0; first < count; first += kMarksAtOnce) {
        uint32_t group = 0;
        for (int32_t bit = 0; bit < kMarksAtOnce; ++bit)
            group |= uint32_t{s.marks[first + bit]} << bit;
        if (group == 0)
            continue;
        const uint8_t* at = kMarkedColumns.at[group];
        for (int32_t slot = 0; slot < kMarksAtOnce; ++slot)
            takeVector(s, taken + slot, first + at[slot]);
        taken += kMarkedColumns.count[group];
    }
    return taken;
}

// Every pixel, in place: the words go back by position, not by column.
void takeAllVectors(Stretch& s, int32_t count) {
    for (int32_t column = 0; column < count; ++column) {
        s.vectorX[column] = s.gx[column];
        s.vectorY[column] = s.gy[column];
    }
}

// Gradients of the window's middle row at columns first to first + count - 1.
void sobelStretch(const GradientKernels& kernels, const ScratchRows& w, int32_t first,
                  int32_t count, Stretch& s) {
    kernels.sobelRow(w.top() + first, w.middle() + first, w.bottom() + first, count, s.gx, s.gy);
}

// The squared weak threshold for the quick test, clamped to 32 bits: no
// gradient of 8-bit pixels comes near the clamp.
int32_t quickTestBound(uint16_t weak) {
    return static_cast<int32_t>(std::min<int64_t>(int64_t{weak} * weak, INT32_MAX));
}

void edgeWordsOfRow(const GradientKernels& kernels, const ScratchRows& w, int32_t width,
                    uint16_t weak, EdgeThresholds thresholds, uint16_t* out, Stretch& s) {
    for (int32_t first = 1; first < width - 1; first += kStretchColumns) {
        const int32_t count = std::min(kStretchColumns, width - 1 - first);
        sobelStretch(kernels, w, first, count, s);
        const int32_t marked =
            kernels.weakCandidates(s.gx, s.gy, count, quickTestBound(weak), s.marks);
        if (marked >= count / kDenseShare) {
            // Taking the marked pixels one by one costs more than the CORDIC
            // of the unmarked ones beside them.
            kernels.markedVectorWords(s.gx, s.gy, s.marks, count, thresholds, out + first);
            continue;
        }
        const int32_t taken = takeMarkedVectors(s, count);
        kernels.cordicPolar(s.vectorX, s.vectorY, taken, s.magnitude, s.angle);
        kernels.edgeWords(s.magnitude, s.angle, taken, thresholds, s.words);
        for (int32_t i = 0; i < taken; ++i)
            out[first + s.columns[i]] = s.words[i];
    }
}

// Magnitudes and words of the columns first to last of the window's middle
// row; below weak a word keeps its direction with strength 0.
void edgeWordsOfStreak(const GradientKernels& kernels, const ScratchRows& w, int32_t first,
                       int32_t last, uint16_t weak, uint16_t medium, uint16_t strong,
                       uint16_t* lengths, uint16_t* words, Stretch& s) {
    for (int32_t start = first; start <= last; start += kStretchColumns) {
        const int32_t count = std::min(kStretchColumns, last + 1 - start);
        sobelStretch(kernels, w, start, count, s);
        takeAllVectors(s, count);
        kernels.cordicPolar(s.vectorX, s.vectorY, count, s.magnitude, s.angle);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t m = s.magnitude[i];
            lengths[start + i] = static_cast<uint16_t>(std::min<int32_t>(m, kLargestMagnitude));
            words[start + i] = withEdgeDirection(strengthBits(m, weak, medium, strong), s.angle[i]);
        }
    }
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
    out[0] = mid[0];
    gradientKernels().smoothedRow(image.row(row - 1) + 1, mid + 1, image.row(row + 1) + 1,
                                  width - 2, out + 1);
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
    const GradientKernels& kernels = gradientKernels();
    const EdgeThresholds thresholds{weak, medium, strong};
    Stretch stretch;
    for (int32_t row = 1; row < gray.height - 1; ++row) {
        window.centreOn(gray, row);
        edgeWordsOfRow(kernels, window, gray.width, weak, thresholds, gradient.row(row), stretch);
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
    const GradientKernels& kernels = gradientKernels();
    Stretch stretch;
    for (int32_t i = 0; i < streaks.count; ++i) {
        const Streak& s = streaks[i];
        const Columns columns = interiorColumns(s, gray);
        if (columns.first > columns.last)
            continue;
        window.centreOn(gray, s.row);
        edgeWordsOfStreak(kernels, window, columns.first, columns.last, weak, medium, strong,
                          magnitude.row(s.row), gradient.row(s.row), stretch);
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
