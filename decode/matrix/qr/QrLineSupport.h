#pragma once

#include "decode/matrix/qr/QrLineGeometry.h"

#include <cstdint>

// Edge points met on one side's lines across a symbol.
constexpr int32_t kQrEdgePointCapacity = 4000;

namespace Qr {

// The stored points of a side's point groups, in the order a line's
// support counts them, four at a time, so that the lines tried through the
// groups are each measured against them quickly.
class SupportPoints {
public:
    static constexpr int32_t kChunk = 4;

    void clear() { count_ = 0; }
    // Groups are added in the order they are counted; a group of no points
    // changes nothing.
    void addGroup(const QrPoint* points, int32_t n);
    int32_t count() const { return count_; }

    // Points within tolerance of the line count for it, points beyond it
    // (on its positive side) against it; points farther inside count
    // neither way. Before each group the count stops, at the score so far,
    // once the points beyond are more than the outlier limit and the points
    // on it, or once the points still to count could not lift the score
    // above toBeat.
    int32_t support(const QrLine& line, float tolerance, float outlierLimit, int32_t toBeat) const;

private:
    static_assert(kQrEdgePointCapacity % kChunk == 0, "whole chunks");
    // Of the chunk's points, those beyond the line and those on it.
    struct Sides {
        int32_t beyond;
        int32_t on;
    };
    Sides classify(int32_t chunk, const QrLine& line, float tolerance) const;

    alignas(16) float x_[kQrEdgePointCapacity] = {};
    alignas(16) float y_[kQrEdgePointCapacity] = {};
    // Bit i of a chunk's entry: its point i is the last of its group.
    uint8_t groupEnds_[kQrEdgePointCapacity / kChunk] = {};
    int32_t count_ = 0;
};

} // namespace Qr
