#pragma once

// Compares one of our operations with a yardstick (OpenCV, the system heap)
// in the same run: both are timed in turn, round after round, and the least
// time of each is kept, so a busy machine slows both alike.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace bench {

template <class Work> double secondsOf(Work& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sets the counter "x_<name>": our least time over the yardstick's.
template <class Ours, class Theirs>
void reportRatio(benchmark::State& state, const std::string& name, Ours ours, Theirs theirs,
                 int rounds = 40) {
    double oursBest = 1e30;
    double theirsBest = 1e30;
    for (int r = 0; r < rounds; ++r) {
        oursBest = std::min(oursBest, secondsOf(ours));
        theirsBest = std::min(theirsBest, secondsOf(theirs));
    }
    state.counters["x_" + name] = oursBest / theirsBest;
}

} // namespace bench
