#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// The plain form of a segment's edges, one pixel at a time as described:
// the running extremes since the last edge and the largest steps up and
// down; an edge of the kind looked for is taken where the largest step was
// once the profile stops climbing (or falling) past it with more than the
// threshold between the extremes. Before the first edge the kind is the one
// whose largest step is the larger.
struct PlainSegmentEdges {
    std::vector<int32_t> positions;
    std::vector<int32_t> widths;
    bool firstRising = false;
};

inline PlainSegmentEdges plainSegmentEdges(const std::vector<uint8_t>& pixels, int32_t first, int32_t last,
                                           int32_t threshold) {
    PlainSegmentEdges found;
    if (last <= first)
        return found;
    int32_t looking = 0;
    int32_t low = pixels[first];
    int32_t high = low;
    int32_t rise = 0;
    int32_t risePosition = first;
    int32_t fall = 0;
    int32_t fallPosition = first;
    for (int32_t i = first + 1; i <= last; ++i) {
        const int32_t value = pixels[i];
        const int32_t step = value - pixels[i - 1];
        const bool newLow = value < low;
        const bool newHigh = value > high;
        if (newLow) {
            low = value;
            rise = 0;
        }
        if (newHigh) {
            high = value;
            fall = 0;
        }
        if (step > rise) {
            rise = step;
            risePosition = i;
        }
        if (-step > fall) {
            fall = -step;
            fallPosition = i;
        }
        const int32_t kind = looking != 0 ? looking : rise >= fall ? 1 : -1;
        const bool risen = kind > 0 && !newHigh && high - low > threshold && rise > 0;
        const bool fallen = kind < 0 && !newLow && high - low > threshold && fall > 0;
        if (!risen && !fallen)
            continue;
        if (found.positions.empty())
            found.firstRising = risen;
        found.positions.push_back(risen ? risePosition : fallPosition);
        if (risen)
            low = value;
        else
            high = value;
        rise = std::max(step, 0);
        risePosition = i;
        fall = std::max(-step, 0);
        fallPosition = i;
        looking = -kind;
    }
    for (size_t k = 0; k < found.positions.size(); ++k)
        found.widths.push_back((k + 1 < found.positions.size() ? found.positions[k + 1] : last) - found.positions[k]);
    return found;
}
