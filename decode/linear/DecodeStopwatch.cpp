/*
 * Sums elapsed ticks from one reading to the next; setUp comes first, because restart and read
 * both call the tick source it stores.
 */
#include "decode/linear/DecodeStopwatch.h"

#include <chrono>
#include <limits>

uint32_t readMicrosecondTicks() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

void DecodeStopwatch::setUp(TickSource source) {
    readTicks = source;
    ticksPerMicrosecond = kTicksPerSecond * 1e-6;
    ticksPerMillisecond = kTicksPerSecond * 1e-3;
    ticksPerSecond = kTicksPerSecond;
    running = 0;
    accumulatedTicks = 0;
    startTick = lastTick = currentTick = readTicks();
    ticksBetween = 0;
}

void DecodeStopwatch::restart() {
    accumulatedTicks = 0;
    ticksBetween = 0;
    startTick = lastTick = currentTick = readTicks();
    running = 1;
}

void DecodeStopwatch::read() {
    currentTick = readTicks();
    // Unsigned subtraction survives one counter wrap: from 4294967290 to 10 gives 16.
    ticksBetween = currentTick - lastTick;
    lastTick = currentTick;
    // Added in 64 bits, since a 32-bit sum would already have wrapped to a small value before the
    // comparison.
    const uint64_t sum = static_cast<uint64_t>(accumulatedTicks) + ticksBetween;
    constexpr uint64_t kMostTicks = std::numeric_limits<uint32_t>::max();
    accumulatedTicks = static_cast<uint32_t>(sum < kMostTicks ? sum : kMostTicks);
}
