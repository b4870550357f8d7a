#pragma once

#include <cstdint>

namespace DataMatrix {

// Milliseconds of a monotonic wall clock, from any start.
using Clock = int64_t (*)();
int64_t monotonicMilliseconds();

// Work units a clock read is worth: the work checkpoint reads the clock once
// its accumulated work exceeds this.
constexpr int32_t kWorkPerClockRead = 4096;

// The time limit of one decode, tested at checkpoints throughout the engine.
// Once it has expired every later check reports expiry again.
struct DecodeTimer {
    Clock clock;
    int32_t limitMs;
    int64_t lastCheckMs;
    int32_t elapsedMs;
    int64_t work;
    bool expired;

    // limitMs 0 or less gives kDataMatrixDefaultTimeLimitMs.
    void start(int32_t limitMs);
    // True when the limit has been reached.
    bool checkpoint();
    // For inner loops: adds units of work, each worth kWorkPerClockRead /
    // divisor, and reads the clock only when enough work has gathered.
    bool workCheckpoint(int32_t units, int32_t divisor);

private:
    bool checkClock();
};

} // namespace DataMatrix
