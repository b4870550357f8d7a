/*
 * Reads the steady clock; only differences between readings mean anything.
 */
#include "platform/host/HostClock.h"

#include <chrono>

uint64_t HostMilliseconds() {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
