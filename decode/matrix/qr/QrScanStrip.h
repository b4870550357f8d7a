#pragma once

#include "decode/matrix/qr/QrByteLaneEdgeDetector.h"
#include "decode/matrix/qr/QrLineGeometry.h"

#include <cstdint>

namespace Qr {

// Lines of a strip: each goes in a byte lane beside its neighbour.
constexpr int32_t kStripLines = kByteLanes / 2;

// Up to sixteen scan lines of one direction, each within the image: rows
// (dx, dy of 1, 0), or lines down the image (0, 1; 1, 1; -1, 1).
struct ScanStrip {
    int32_t dx = 1;
    int32_t dy = 0;
    int32_t lines = 0;
    QrPixel start[kStripLines];
    int32_t length[kStripLines] = {};

    bool full() const { return lines == kStripLines; }
    void add(QrPixel from, int32_t n) {
        start[lines] = from;
        length[lines++] = n;
    }
};

// Up to thirty-two lines of one direction side by side in byte lanes: lane k
// is the line from start[k], length[k] pixels long, or not used when 0.
struct ByteStrip {
    int32_t dx = 1;
    int32_t dy = 0;
    QrPixel start[kByteLanes];
    int32_t length[kByteLanes] = {};
};

// The strip's lines in byte lanes: rows step along the row, the other lines
// a row at a time from the strip's top row, each from the step of its first
// row. levels holds kByteLanes bytes a step and steps a pointer a step, as
// many steps as the image has rows or columns. Lines down the image whose
// pixels lie in each row a column right of the lane before are taken where
// they lie in the image, a row's pixels a step.
ByteLanes readByteStrip(const uint8_t* const* rows, int32_t width, const ByteStrip& strip, uint8_t* levels,
                        const uint8_t** steps);

// Step s of lines[k] to levels[s * kByteLanes + k], for steps a multiple of
// sixteen: lines read whole, then turned into byte lanes.
void interleaveLines(const uint8_t* const lines[kByteLanes], int32_t steps, uint8_t* levels);

} // namespace Qr
