/*
 * Measures one decode against its limit: start clears the state and takes the first reading, and
 * each later checkpoint compares the time since then with the limit. Once a checkpoint finds the
 * limit reached, expired stays set and further checkpoints answer 1 without reading the counter,
 * until the next start.
 */
#include "decode/matrix/qr/QrDecodeTimer.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

int64_t QrDecodeTimer::readMonotonicCounter() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

void QrDecodeTimer::start(int32_t limit) {
    limitMs = limit > 0 ? limit : 0;
    lastCheckMs = 0;
    elapsedMs = 0;
    longestIntervalMs = 0;
    longestIntervalId = 0;
    lastId = 0;
    idBeforeLongest = 0;
    checks = 0;
    workCount = 0;
    expired = 0;
    startCounter = readCounter();
}

int32_t QrDecodeTimer::checkpoint(int32_t id) {
    // Without a limit nothing is measured, so the statistics stay at the zeroes start left.
    if (limitMs == 0)
        return 0;
    if (expired)
        return 1;
    // Times are taken from the start, not summed from rounded intervals, so
    // frequent checks cannot lose the fractions of a millisecond between them.
    const int64_t sinceStart = (readCounter() - startCounter) * 1000 / frequency;
    const int32_t nowMs = static_cast<int32_t>(std::min<int64_t>(sinceStart, INT32_MAX));
    const int32_t interval = nowMs - lastCheckMs;
    elapsedMs = nowMs;
    if (interval > longestIntervalMs) {
        longestIntervalMs = interval;
        longestIntervalId = id;
        idBeforeLongest = lastId;
    }
    ++checks;
    lastId = id;
    if (elapsedMs >= limitMs) {
        expired = 1;
        return 1;
    }
    lastCheckMs = nowMs;
    return 0;
}

int32_t QrDecodeTimer::checkpointEvery(int32_t units, int32_t id) {
    constexpr int32_t kWorkPerCheck = 4096;
    workCount += units;
    if (workCount < kWorkPerCheck)
        return 0;
    // The remainder carries over: 4000 units held plus 256 make 4256, which runs one check and
    // leaves 160.
    workCount %= kWorkPerCheck;
    return checkpoint(id);
}
