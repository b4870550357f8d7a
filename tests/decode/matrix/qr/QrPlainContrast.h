#pragma once

// The plain contrast estimate of a line, by sorting its levels, for the
// tests of the line contrast and of the edge collection that uses it.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace qrtest {

inline int32_t plainContrastEstimate(const std::vector<uint8_t>& pixels) {
    const int32_t n = static_cast<int32_t>(pixels.size());
    std::vector<uint8_t> sorted = pixels;
    std::sort(sorted.begin(), sorted.end());
    // The least level with at least an eighth at or below it, and the
    // greatest with an eighth at or above it.
    const int32_t low = sorted[(n + 7) / 8 - 1];
    const int32_t high = sorted[n - (n + 7) / 8];
    return high - low <= 12 ? 6 : (high - low) / 2;
}

} // namespace qrtest
