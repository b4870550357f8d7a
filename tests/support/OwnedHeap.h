#pragma once

#include "vision/base/BlockHeap.h"

#include <cstdint>
#include <vector>

// The heap sizes the program gives its vision run contexts.
constexpr uint32_t kFirstHeapBytes = 3145728;
constexpr uint32_t kSecondHeapBytes = 9437184;

// A block heap on a buffer of its own, for tests.
using OwnedHeap = OwnedBlockHeap;
