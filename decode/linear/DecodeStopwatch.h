#pragma once

#include <cstdint>

// Reads the low 32 bits of a monotonic tick counter.
using TickSource = uint32_t (*)();

// A monotonic clock in microseconds. At one tick a microsecond the 32-bit
// limit of 100,000 ms and the ticks accumulated against it stay far below
// 2^32, and the counter itself wraps only every 71 minutes (differences are
// taken modulo 2^32).
uint32_t readMicrosecondTicks();

constexpr double kTicksPerSecond = 1e6;

// The timer of a decode's time limit: the ticks accumulated since restart,
// read whenever a step checks the limit.
struct DecodeStopwatch {
    double ticksPerMicrosecond;
    double ticksPerMillisecond;
    double ticksPerSecond;
    uint8_t running;
    uint32_t accumulatedTicks;
    uint32_t startTick;
    uint32_t lastTick;
    uint32_t currentTick;
    uint32_t ticksBetween; // between the last two readings
    TickSource readTicks;

    void setUp(TickSource source);
    void restart();
    // Adds the ticks since the last reading; the sum stops at 2^32 - 1.
    void read();
};
