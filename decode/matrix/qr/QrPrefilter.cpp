/*
 * Judges from grey-level steps in the middle half of the image whether its edges are soft, and if
 * so overwrites the engine's copy with sharpened levels. One sampling pass fills three histograms,
 * prefilterImage reduces each to a single level, and comparing the three either leaves the image
 * alone or picks the kernel. Sampling must be finished before filtering starts, as the filter
 * replaces the levels it measured.
 */
#include "decode/matrix/qr/QrPrefilter.h"

#include "decode/matrix/qr/QrDecoder.h"

#include <algorithm>
#include <cstdlib>

namespace Qr {

namespace {

constexpr int32_t kHistogramBins = 257;
constexpr int32_t kSpanReach = 5;    // pixels either side of the wide step measure
constexpr int32_t kFewSamples = 5;
constexpr int32_t kFewPeaks = 10;
constexpr int32_t kLowestSpan = 12;
constexpr int32_t kFilterShift = 2;
constexpr int32_t kHighestFiltered = 249;

struct StepHistograms {
    int32_t peaks[kHistogramBins] = {}; // steps at local peaks and valleys
    int32_t steps[kHistogramBins] = {}; // steps to the next pixel
    int32_t spans[kHistogramBins] = {}; // steps over ten pixels
};

// Both differences run the same way along the line, so opposite signs mean a peak or a valley at
// the centre. Levels 90, 100, 95 give -10 and 5: one count at 10 in both histograms.
void countPair(StepHistograms& h, int32_t before, int32_t after) {
    const int32_t larger = std::max(std::abs(before), std::abs(after));
    ++h.steps[larger];
    if ((before < 0 && after > 0) || (before > 0 && after < 0))
        ++h.peaks[larger];
}

int32_t gatherSteps(QrDecoder& engine, StepHistograms& h) {
    const int32_t width = engine.width;
    const int32_t height = engine.height;
    // Keeps the ten-pixel span inside the row; the caller's size check does the same down the
    // columns.
    const int32_t firstColumn = std::max(width / 4, kSpanReach);
    const int32_t endColumn = std::min(3 * width / 4, width - kSpanReach);
    for (int32_t r = height / 4; r < 3 * height / 4; r += 2) {
        const uint8_t* row = engine.rows[r];
        for (int32_t c = firstColumn; c < endColumn; c += 2) {
            const int32_t centre = row[c];
            countPair(h, engine.rows[r - 1][c] - centre, centre - engine.rows[r + 1][c]);
            countPair(h, row[c - 1] - centre, centre - row[c + 1]);
            const int32_t vertical = std::abs(engine.rows[r - kSpanReach][c] - engine.rows[r + kSpanReach][c]);
            const int32_t horizontal = std::abs(row[c - kSpanReach] - row[c + kSpanReach]);
            ++h.spans[std::max(vertical, horizontal)];
        }
        if (engine.timer->checkpointEvery(width, 207))
            return kQrTimedOut;
    }
    return 0;
}

// The lowest level at or below top at which fewer than limit counts lie
// above it, up to top.
int32_t levelBelowFew(const int32_t* histogram, int32_t top, int32_t limit) {
    int32_t above = 0;
    int32_t level = top;
    while (level > 0 && above + histogram[level] < limit)
        above += histogram[level--];
    return level;
}

// The weights of either kernel sum to 8, so the division keeps a flat area at its level, up to the
// cap of 249.
int32_t filtered(int32_t sum) { return std::clamp(sum / 8, 0, kHighestFiltered); }

int32_t sharpen3(const QrDecoder& e, int32_t r, int32_t c) {
    const uint8_t* up = e.rows[r - 1];
    const uint8_t* row = e.rows[r];
    const uint8_t* down = e.rows[r + 1];
    const int32_t ring = up[c - 1] + up[c] + up[c + 1] + row[c - 1] + row[c + 1] + down[c - 1] +
                         down[c] + down[c + 1];
    return filtered(16 * row[c] - ring);
}

int32_t sharpen5(const QrDecoder& e, int32_t r, int32_t c) {
    auto at = [&](int32_t dr, int32_t dc) { return static_cast<int32_t>(e.rows[r + dr][c + dc]); };
    const int32_t outer = at(1, -2) + at(1, 2) + at(2, -1) + at(2, 1) + at(-2, -1) + at(-2, 1) +
                          at(0, -2) + at(0, 2) + at(-1, -2) + at(-1, 2) + at(-2, 0) + at(2, 0);
    const int32_t corners = at(1, 1) + at(1, -1) + at(-1, 1) + at(-1, -1);
    return filtered(2 * (18 * at(0, 0) - outer) - corners);
}

// In place: every pixel a kernel reads lies at or after the one being
// written, two rows up and two columns left.
int32_t applyKernel(QrDecoder& engine, bool wide) {
    const int32_t width = engine.width;
    // Rows and columns must ascend, or levels still to be read would be overwritten. The last four
    // rows and columns are not written.
    for (int32_t r = 2; r < engine.height - 2; ++r) {
        uint8_t* target = engine.imageCopy + static_cast<int64_t>(r - kFilterShift) * width;
        for (int32_t c = 2; c < width - 2; ++c)
            target[c - kFilterShift] =
                static_cast<uint8_t>(wide ? sharpen5(engine, r, c) : sharpen3(engine, r, c));
        if (engine.timer->checkpointEvery(width, 207))
            return kQrTimedOut;
    }
    return 0;
}

} // namespace

int32_t prefilterImage(QrDecoder& engine) {
    engine.imageShift = 0;
    if (engine.height / 4 < kSpanReach || engine.width <= 2 * kSpanReach)
        return 0;
    StepHistograms h;
    if (gatherSteps(engine, h) == kQrTimedOut)
        return kQrTimedOut;
    int32_t total = 0;
    int32_t b = -1;
    // b becomes the highest level that at least five spans reach, while total goes on to count
    // every span.
    for (int32_t level = 255; level >= 0; --level) {
        total += h.spans[level];
        if (b < 0 && total >= kFewSamples)
            b = level;
    }
    if (total < kFewSamples || b < kLowestSpan)
        return 0;
    const int32_t c = levelBelowFew(h.steps, b, kFewSamples);
    const int32_t d = levelBelowFew(h.peaks, b, kFewPeaks);
    if (d >= b / 3)
        return 0;
    // c cannot be below d, as each peak is also counted as a step and has the higher limit. With b
    // = 90 and d = 10, c = 40 takes the 3 x 3 kernel and c = 25, under a third of b, the 5 x 5.
    const bool wide = 1.44 * d > c || c < b / 3;
    if (applyKernel(engine, wide) == kQrTimedOut)
        return kQrTimedOut;
    // Set only after the last row: a timeout in applyKernel returns with the shift still 0 and the
    // copy partly overwritten.
    engine.imageShift = kFilterShift;
    return 0;
}

} // namespace Qr
