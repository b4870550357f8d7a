/*
 * Holds one decode to its time limit: start sets the limit and the zero point, and both
 * checkpoints end in checkClock, which adds the time since the last read and latches expiry. The
 * clock pointer must be set before start, which already reads it.
 */
#include "decode/matrix/datamatrix/DataMatrixTimer.h"

#include "decode/matrix/datamatrix/DataMatrixDecoder.h"

#include <ctime>

namespace DataMatrix {

namespace {

constexpr int32_t kWorkUnitMask = 0xFFFFF;

} // namespace

int64_t monotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void DecodeTimer::start(int32_t limit) {
    limitMs = limit > 0 ? limit : kDataMatrixDefaultTimeLimitMs;
    lastCheckMs = clock();
    elapsedMs = 0;
    work = 0;
    expired = false;
}

bool DecodeTimer::checkpoint() {
    work = 0;
    return checkClock();
}

bool DecodeTimer::workCheckpoint(int32_t units, int32_t divisor) {
    if (expired)
        return true;
    // With units 10 and divisor 100 a call adds 409, so the eleventh reaches 4499, reads the clock
    // and carries 403 over; divisor must not be 0.
    work += static_cast<int64_t>(units & kWorkUnitMask) * kWorkPerClockRead / divisor;
    if (work < kWorkPerClockRead)
        return false;
    work %= kWorkPerClockRead;
    return checkClock();
}

bool DecodeTimer::checkClock() {
    if (expired)
        return true;
    const int64_t now = clock();
    const int64_t total = elapsedMs + (now - lastCheckMs);
    lastCheckMs = now;
    if (total < limitMs) {
        elapsedMs = static_cast<int32_t>(total);
        return false;
    }
    elapsedMs = limitMs;
    expired = true;
    return true;
}

} // namespace DataMatrix
