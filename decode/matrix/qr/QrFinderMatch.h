#pragma once

#include <cstdint>

namespace Qr {

// The patterns a scan line's edges offer, eight at a time: bit i is set
// where the five runs from edge 2 i, up to edge 2 i + 5, are each within
// half a module of their share of a finder's 1:1:3:1:1 (seven modules over
// at least seven pixels). Only patterns whose last edge is among the count
// are tried; e holds count edges, in order, from 0 to kFinderEdgeLimit.
int32_t matchFinderPatterns(const int16_t* e, int32_t count);

// Patterns matchFinderPatterns tries at once.
constexpr int32_t kFinderPatternsAtOnce = 8;

// The furthest edge matchFinderPatterns takes: seven times a run, and three
// times a pattern, fit in 16 bits.
constexpr int32_t kFinderEdgeLimit = 32767 / 7;

} // namespace Qr
