#pragma once

#include "decode/matrix/qr/QrLaneEdgeDetector.h"
#include "decode/matrix/qr/QrLineGeometry.h"

#include <cstdint>

namespace Qr {

// Up to eight scan lines of one direction, each within the image: rows
// (dx, dy of 1, 0), or lines down the image (0, 1; 1, 1; -1, 1).
struct ScanStrip {
    int32_t dx = 1;
    int32_t dy = 0;
    int32_t lines = 0;
    QrPixel start[kEdgeLanes];
    int32_t length[kEdgeLanes] = {};

    bool full() const { return lines == kEdgeLanes; }
    void add(QrPixel from, int32_t n) {
        start[lines] = from;
        length[lines++] = n;
    }
};

// The strip's lines in lanes, line j in lane j: rows step along the row,
// the other lines a row at a time from the strip's top row, each from the
// step of its first row. levels holds kEdgeLanes entries a step, as many
// steps as the image has rows or columns.
EdgeLanes readStrip(const uint8_t* const* rows, int32_t width, const ScanStrip& strip, int16_t* levels);

} // namespace Qr
