#pragma once

#include <cstdint>

// Millisecond stopwatch on the monotonic high-resolution counter. It runs
// from the moment it is made.
class StopwatchTimer {
public:
    StopwatchTimer();

    // A time-out of 0 or more replaces timeOutMs; a negative one keeps it.
    void start(double newTimeOutMs = -1.0);
    // Freezes the watch; returns elapsedMs.
    double stop();
    // Milliseconds from the last start to now (running) or to the last stop.
    double elapsedMs() const;

    static int64_t readCounter();
    static int64_t counterFrequency();

    bool running = true;
    double timeOutMs = 0.0;
    int64_t startCount = 0;
    int64_t stopCount = 0;
};
