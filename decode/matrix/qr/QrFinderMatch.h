#pragma once

#include <cstdint>

namespace Qr {

// The patterns a scan line's edges offer, thirty-two at a time: bit i is
// set where the five runs from edge 2 i, up to edge 2 i + 5, are each
// within half a module of their share of a finder's 1:1:3:1:1 (seven
// modules over at least seven pixels). Only patterns whose last edge is
// among the count are tried, and only those edges read; e holds count
// edges, in order, from 0 to kFinderEdgeLimit.
uint32_t matchFinderPatterns(const int16_t* e, int32_t count);

// Patterns matchFinderPatterns tries at once.
constexpr int32_t kFinderPatternsAtOnce = 32;

// The instructions the patterns are matched with: SSE2 (or plain C++
// without it), eight patterns at a time, or AVX-512 with its word forms
// where the processor has them. Every form marks the very same.
enum class FinderMatchForm { kSse2, kAvx512 };
bool processorRuns(FinderMatchForm form);
uint32_t matchFinderPatternsIn(FinderMatchForm form, const int16_t* e, int32_t count);
// The AVX-512 form, for QrFinderMatch.cpp, only where the processor has it.
uint32_t matchFinderPatternsInAvx512(const int16_t* e, int32_t count);

// The furthest edge matchFinderPatterns takes: seven times a run, and three
// times a pattern, fit in 16 bits.
constexpr int32_t kFinderEdgeLimit = 32767 / 7;

} // namespace Qr
