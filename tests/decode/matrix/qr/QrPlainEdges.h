#pragma once

// The plain edge detector's findings on a line, and the test that a fast
// detector's findings agree with them, for the tests of the lane detectors.
#include "decode/matrix/qr/QrEdgeDetector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace qrtest {

using Line = std::vector<uint8_t>;

struct Edges {
    std::vector<int16_t> positions;
    int32_t contrast = 0;
    int32_t lowest = 0;
    int32_t highest = 0;

    bool sameEdges(const Edges& other) const { return positions == other.positions && contrast == other.contrast; }
};

inline Edges edgesOf(const int16_t* positions, const Qr::LineEdges& found) {
    return {std::vector<int16_t>(positions, positions + found.count), found.contrast, found.alike.lowest,
            found.alike.highest};
}

inline Edges plainEdges(const Line& line, int32_t threshold) {
    std::vector<int16_t> positions(line.size() + 1);
    const Qr::LineEdges found = Qr::detectEdges(line.data(), static_cast<int32_t>(line.size()), threshold,
                                                positions.data(), static_cast<int32_t>(positions.size()));
    return edgesOf(positions.data(), found);
}

// The lanes pass over flat stretches, whose tests they do not make one by
// one: their span may start higher than the plain one, never lower.
inline ::testing::AssertionResult alike(const Edges& lane, const Edges& plain, int32_t threshold) {
    if (!lane.sameEdges(plain))
        return ::testing::AssertionFailure() << "other edges";
    if (lane.highest != plain.highest || lane.lowest < plain.lowest || lane.lowest > threshold)
        return ::testing::AssertionFailure() << "span " << lane.lowest << ".." << lane.highest << ", plain "
                                             << plain.lowest << ".." << plain.highest;
    return ::testing::AssertionSuccess();
}

} // namespace qrtest
