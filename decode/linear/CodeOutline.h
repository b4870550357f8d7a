#pragma once

#include "decode/linear/LinearResultSlot.h"
#include "decode/linear/ScanLine.h"

#include <cstdint>

constexpr int32_t kOutlineCorners = 4;

// The four corners of a code, (row, column), in winding order: corners 0 and
// 1 are the ends of its first edge (the start character's side), corners 3
// and 2 the ends of its last edge; 0 and 3 lie on one side of the scan line,
// 1 and 2 on the other.
struct CodeOutline {
    ImagePoint corners[kOutlineCorners];
};

// Codes of another symbology than the one selected, met in one decode.
constexpr int32_t kMaxForeignOutlines = 100;

// A traced side passes when the point it was traced from lies near it: twice
// the triangle's area at most a hundredth of the side's length to the fourth.
bool outlineSidePlausible(ImagePoint from, ImagePoint to, ImagePoint point);

// A result's corners as an outline, and back.
inline CodeOutline outlineOfSlot(const LinearResultSlot& slot) {
    CodeOutline outline;
    for (int32_t c = 0; c < kOutlineCorners; ++c)
        outline.corners[c] = {slot.corners[2 * c], slot.corners[2 * c + 1]};
    return outline;
}

inline void writeOutline(LinearResultSlot& slot, const CodeOutline& outline) {
    for (int32_t c = 0; c < kOutlineCorners; ++c) {
        slot.corners[2 * c] = outline.corners[c].row;
        slot.corners[2 * c + 1] = outline.corners[c].column;
    }
}
