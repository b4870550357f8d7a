#pragma once

#include <cstdint>

// The time limit of one decode in milliseconds, checked at named
// checkpoints. It keeps the longest interval between two checks and where
// it ended, to show which step holds the decoder up.
struct QrDecodeTimer {
    // The monotonic counter, replaceable so tests can drive time.
    using CounterReader = int64_t (*)();
    static int64_t readMonotonicCounter();
    static constexpr int64_t kMonotonicFrequency = 1000000000;

    // Zeroes the statistics; a limit of 0 or less means none.
    void start(int32_t limit);
    // Returns 1 once the limit is reached (and from then on), else 0.
    int32_t checkpoint(int32_t id);
    // For loops over many small items: counts units of work (256 an item,
    // say, or the row width a row) and checks each time they pass 4095.
    int32_t checkpointEvery(int32_t units, int32_t id);

    CounterReader readCounter = readMonotonicCounter;
    int64_t frequency = kMonotonicFrequency;

    int32_t limitMs = 0;
    int32_t lastCheckMs = 0; // since start
    int32_t elapsedMs = 0;
    int64_t startCounter = 0;
    int32_t longestIntervalMs = 0;
    int32_t longestIntervalId = 0; // checkpoint that ended the longest interval
    int32_t lastId = 0;
    int32_t idBeforeLongest = 0;
    int32_t checks = 0;
    int32_t workCount = 0;
    int32_t expired = 0;
};
