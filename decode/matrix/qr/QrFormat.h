#pragma once

#include "decode/matrix/qr/QrFormatBch.h"

#include <cstdint>

namespace Qr {

struct ModulePosition {
    int32_t row;
    int32_t column;
};

// The modules of a format information copy in reading order, bit 14 first
// (ISO/IEC 18004): QR Code copy 0 round the top-left finder, copy 1 up
// column 8 from the bottom and then along row 8 on the right; the one
// Micro QR copy along row 8 and up column 8.
void formatPositions(int32_t size, bool micro, int32_t copy, ModulePosition positions[kFormatBits]);

} // namespace Qr
