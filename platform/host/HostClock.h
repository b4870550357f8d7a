#pragma once

// Milliseconds of a steady clock, for the tick and for timing.

#include <cstdint>

uint64_t HostMilliseconds();
