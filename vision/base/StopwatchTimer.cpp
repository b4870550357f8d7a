/*
 * Measures intervals as differences of steady-clock nanosecond counts, converted to milliseconds
 * only on request. The running flag decides whether elapsedMs reads the clock again or uses the
 * frozen stopCount.
 */
#include "vision/base/StopwatchTimer.h"

#include <chrono>

namespace {

constexpr double kMsPerSecond = 1000.0;

} // namespace

int64_t StopwatchTimer::readCounter() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

int64_t StopwatchTimer::counterFrequency() {
    return std::chrono::nanoseconds::period::den / std::chrono::nanoseconds::period::num;
}

StopwatchTimer::StopwatchTimer() : startCount(readCounter()) {
    stopCount = startCount;
}

void StopwatchTimer::start(double newTimeOutMs) {
    if (newTimeOutMs >= 0.0)
        timeOutMs = newTimeOutMs;
    startCount = readCounter();
    stopCount = startCount;
    running = true;
}

double StopwatchTimer::stop() {
    // Calling stop again moves the frozen end to the later moment.
    stopCount = readCounter();
    running = false;
    return elapsedMs();
}

double StopwatchTimer::elapsedMs() const {
    const int64_t end = running ? readCounter() : stopCount;
    // A difference of 2,500,000 counts is divided by 1,000,000,000 and multiplied by 1000, giving
    // 2.5 ms.
    return static_cast<double>(end - startCount) / static_cast<double>(counterFrequency()) *
           kMsPerSecond;
}
