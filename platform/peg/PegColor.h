#pragma once

// The kit's colour record: what lines and outlines are drawn in, and what a
// rectangle is filled with when the fill flag is set.

#include "platform/peg/PegTypes.h"

#include <cstdint>

constexpr uint8_t kColorFill = 1;

struct PegColor {
    COLORVAL foreground = 0;
    COLORVAL background = 0;
    uint8_t flags = 0;
};
