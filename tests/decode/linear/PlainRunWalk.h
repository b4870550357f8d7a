#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

// The plain form of a segment's activity: the monotone runs walked one step
// at a time, each run adding its rise or fall.
struct PlainRuns {
    int32_t steps = 0;
    int32_t runs = 0;
};

inline PlainRuns plainRunWalk(const std::vector<uint8_t>& v) {
    PlainRuns m;
    if (v.empty())
        return m;
    int32_t runStart = v[0];
    int32_t previous = v[0];
    int32_t direction = 0;
    for (size_t i = 1; i < v.size(); ++i) {
        const int32_t value = v[i];
        const int32_t turn = (value > previous) - (value < previous);
        if (turn != 0 && direction != 0 && turn != direction) {
            m.steps += std::abs(previous - runStart);
            ++m.runs;
            runStart = previous;
        }
        if (turn != 0)
            direction = turn;
        previous = value;
    }
    if (direction != 0) {
        m.steps += std::abs(previous - runStart);
        ++m.runs;
    }
    return m;
}
