#pragma once

#include <cstdint>

// Where a line's profile turns, for up to 64 samples from `first`: bit k of
// `maxima` is set when sample first + k is at least the one before it and
// above the one after it, bit k of `minima` when it is at most the one before
// and below the one after. Reads samples first - 1 to first + count.
struct ProfileTurns {
    uint64_t maxima;
    uint64_t minima;
};

ProfileTurns flagTurns(const int32_t* samples, int32_t first, int32_t count);
